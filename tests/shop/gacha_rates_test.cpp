// The gacha rate pop-up of the shipped lobby over the shipped rate table: every pool number
// fills one row per entry in list order and hides the rest, whatever the previous pool showed;
// the numbers without a pool open it empty; a row's stars, brand line and rate text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/tables/resource_manager.h"
#include "shop/gacha_probability_pop.h"
#include "shop/rate_frame.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

const std::string kPop = "Lobby/Popups/GachaProbabilityPop";
const std::string kRows = kPop + "/Panel/Content/List/Rows";

// Each test opens the pop-up through pop and then reads the result back from the scene by object
// path, so a row counts as right only if its own texts and stars on screen are right.
class GachaRatesTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
    pop = h->Find(kPop)->GetComponent<GachaProbabilityPop>();
    ASSERT_NE(pop, nullptr);
    pop->Init();
  }
  ResourceManager& Rss() { return *services.rss; }
  std::string Row(int i) const { return kRows + "/Row_" + std::to_string(i); }
  // Counts the taken rows by each row object's own active flag, at whatever index they sit, so a
  // leftover row past the end of a short list raises the number.
  int ShownRows() const {
    int shown = 0;
    for (const auto& row : pop->rateFrames) shown += row->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  }
  /// "Y" for a shown yellow star, "P" for a purple one, "." for neither, per place 0..4.
  std::string Stars(int i) const {
    std::string out;
    for (int k = 0; k < 5; ++k) {
      const bool y = Shown(Row(i) + "/Stars/Yellow_" + std::to_string(k));
      const bool p = Shown(Row(i) + "/Stars/Purple_" + std::to_string(k));
      // B marks a place where both colours show at once. No expected string contains it, so an
      // overlap fails the comparison instead of passing as one of the two.
      out += y && p ? 'B' : (y ? 'Y' : (p ? 'P' : '.'));
    }
    return out;
  }
  /// The first-language name a code's row reads.
  std::string NameOf(const std::string& code) {
    // General codes are tried first because they need no kind prefix; the other codes go by their
    // first two characters. Whatever is not TO, WP or WH is read as a body, and that lookup is
    // dereferenced, so the code must exist there.
    if (const GeneralData* general = Rss().GetGeneralInfo(code)) return general->generalName[0];
    const std::string kind = code.substr(0, 2);
    const ItemInfo& row = kind == "TO"   ? Rss().GetToolInfo(code)
                          : kind == "WP" ? Rss().GetWeaponInfo(code)
                          : kind == "WH" ? Rss().GetWheelInfo(code)
                                         : *Rss().GetBodyInfo(code);
    return row.itemTexts[0].itemName;
  }

  GachaProbabilityPop* pop = nullptr;
};

TEST_F(GachaRatesTest, InitTakesAsManyRowsAsTheLargestPoolInHierarchyOrder) {
  std::size_t largest = 0;
  // Walks the pool types by value, 0 to 9. A type added after 9 would need this bound raised to
  // count towards the largest.
  for (int t = 0; t < 10; ++t)
    largest = std::max(largest, Rss().gachaRateInfo.GetPool(static_cast<EGachaType>(t))->size());
  // Fatal on a mismatch, because the loop below indexes rateFrames up to largest.
  ASSERT_EQ(pop->rateFrames.size(), largest);
  for (std::size_t i = 0; i < largest; ++i)
    EXPECT_EQ(pop->rateFrames[i]->gameObject(), h->Find(Row(static_cast<int>(i)))) << i;
  EXPECT_FALSE(Shown(kPop));
}

TEST_F(GachaRatesTest, EveryPoolNumberListsItsEntriesInOrderAndHidesTheOtherRows) {
  struct Case {
    int num;
    EGachaType type;
  };
  // Each pool after the largest one and after its neighbour: no row of an earlier pool stays.
  const Case cases[] = {
      {3, EGachaType::Star_Tool}, {1, EGachaType::Star_General}, {6, EGachaType::Nut_KMD},
      {7, EGachaType::Star_KMD},  {8, EGachaType::Nut_IMT},      {9, EGachaType::Star_IMT},
      {10, EGachaType::Nut_288},  {11, EGachaType::Star_288},    {12, EGachaType::Nut_SVH},
      {13, EGachaType::Star_SVH}, {1, EGachaType::Star_General}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    // Emptied each time, so the title checked below must have been written by this opening and not
    // left by the one before.
    pop->titleText->text = "";
    pop->OpenGachaRatePop(c.num);
    EXPECT_TRUE(Shown(kPop));
    EXPECT_EQ(TextAt(kPop + "/Panel/Title"), "확률");
    const auto& list = *Rss().gachaRateInfo.GetPool(c.type);
    ASSERT_FALSE(list.empty());
    // Together with the loop below this proves the rest hidden: with 3 entries, 3 rows shown in
    // all and rows 0 to 2 shown leave none for row 3.
    EXPECT_EQ(ShownRows(), static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int row = static_cast<int>(i);
      ASSERT_TRUE(Shown(Row(row))) << i;
      EXPECT_EQ(TextAt(Row(row) + "/Name"), NameOf(list[i].itemCode)) << list[i].itemCode;
      EXPECT_EQ(TextAt(Row(row) + "/Rate"), RateFrame::RateText(list[i].percent));
    }
    pop->CloseGachaRatePop();
    EXPECT_FALSE(Shown(kPop));
  }
}

TEST_F(GachaRatesTest, NumbersWithoutAPoolOpenItEmptyWithTheTitleUnchanged) {
  for (int num : {2, 4, 5, 0, 14, -1}) {
    SCOPED_TRACE(num);
    // Fills rows first, so that the count of 0 below shows them being hidden again. The marker
    // title goes in after this call, which sets the title itself.
    pop->OpenGachaRatePop(3);
    pop->titleText->text = "before";
    pop->OpenGachaRatePop(num);
    EXPECT_TRUE(Shown(kPop));
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(TextAt(kPop + "/Panel/Title"), "before");
  }
}

TEST_F(GachaRatesTest, ARowShowsStarsAndBrandByKindAfterWhateverItShowedBefore) {
  // The first entry of the tool pool made grade 6, a KMD weapon and a general, each on row 0
  // after the others.
  const std::string tool = Rss().gachaRateInfo.gacha_Tool_Star.at(0).itemCode;
  // Edits the loaded table in place, so the pop-up reads grade 6 when it next fills this row; the
  // expected stars are then one purple and four yellow.
  for (ToolData& row : Rss().toolDataInfo.toolDataList)
    if (row.itemCode == tool) row.toolGrade = 6;
  // The pool's first entry may be a weapon, body or wheel, so all three lists are searched for its
  // grade. It stays 0 when none has the code, which the assertion below catches.
  const std::string weapon = Rss().gachaRateInfo.gacha_KMD_Star.at(0).itemCode;
  int weaponGrade = 0;
  for (const ItemInfo& row : Rss().weaponInfo.weaponList)
    if (row.itemCode == weapon) weaponGrade = row.itemGrade;
  for (const ItemInfo& row : Rss().bodyInfo.bodyList)
    if (row.itemCode == weapon) weaponGrade = row.itemGrade;
  for (const ItemInfo& row : Rss().wheelInfo.wheelList)
    if (row.itemCode == weapon) weaponGrade = row.itemGrade;
  ASSERT_GE(weaponGrade, 1);
  // Grade 3 gives "YYY..". The grade must lie in 1 to 5, since the second count would go negative
  // above that.
  const std::string yellows = std::string(weaponGrade, 'Y') + std::string(5 - weaponGrade, '.');

  struct Case {
    int num;
    std::string stars;
    std::string brand;  // "" hidden
  };
  // The order matters: the tool must clear the brand left by the weapon, the general must clear
  // the tool's stars, and the last case must bring both back.
  const Case cases[] = {{7, yellows, "코모도 드래곤"},
                        {3, "PYYYY", ""},
                        {1, ".....", ""},
                        {7, yellows, "코모도 드래곤"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    pop->OpenGachaRatePop(c.num);
    EXPECT_EQ(Stars(0), c.stars);
    EXPECT_EQ(Shown(Row(0) + "/Brand"), !c.brand.empty());
    if (!c.brand.empty()) {
      EXPECT_EQ(TextAt(Row(0) + "/Brand"), c.brand);
    }
  }
}

TEST_F(GachaRatesTest, TheRateIsAPlainDecimalAndTheBrandLineKnowsOnlyTheFourBrands) {
  struct RateCase {
    float percent;
    const char* text;
  };
  // Whole numbers lose their decimal point and fractions keep no trailing zeros: 12.0 reads "12%"
  // and 3.75 reads "3.75%".
  const RateCase rates[] = {{0.5f, "0.5%"},   {12.0f, "12%"},   {3.75f, "3.75%"},
                            {0.01f, "0.01%"}, {100.0f, "100%"}, {33.333f, "33.333%"}};
  auto& pool = Rss().gachaRateInfo.gacha_General_Star;
  for (const RateCase& c : rates) {
    pool.at(0).percent = c.percent;  // the pool's dictionary points at this entry
    pop->OpenGachaRatePop(1);
    EXPECT_EQ(TextAt(Row(0) + "/Rate"), c.text) << c.percent;
  }

  // The pop-up is still open from the last rate, so the brand line can be set directly on row 0
  // without refilling it.
  RateFrame* row = pop->rateFrames.at(0).Get();
  // An empty name means the line must be hidden. "kmd" shows that the match is case-sensitive, and
  // it follows a known brand, so the line has to go from shown to hidden.
  const std::pair<const char*, const char*> brands[] = {
      {"KMD", "코모도 드래곤"}, {"IMT", "임모탄"}, {"288", "288 버켓"},
      {"SVH", "실버혼 클래식"}, {"kmd", ""},       {"", ""}};
  for (const auto& [brand, name] : brands) {
    row->SetBrandText(brand);
    EXPECT_EQ(Shown(Row(0) + "/Brand"), *name != '\0') << brand;
    if (*name != '\0') {
      EXPECT_EQ(TextAt(Row(0) + "/Brand"), name);
    }
  }
}

}  // namespace

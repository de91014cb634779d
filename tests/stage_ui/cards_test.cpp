// The reward card and the small stage panels that fill it: what each fill sets and keeps, the
// grade marks, pictures that do not resolve, the option and treasure panels' rows and cards,
// the boss-item pop-up with the over-time countdown, and the digit-image number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/in_game_core.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/box_item.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/get_boss_item_pop.h"
#include "stage_ui/image_number.h"
#include "stage_ui/in_game_option_pop.h"
#include "stage_ui/treasure_open_pop.h"
#include "tests/foundation/boot_fixture.h"
#include "tests/support/harness.h"

namespace {

using kx::GameObject;

// Marks that MakeCard hangs on a card, one per grade from 1 up. Grade 6 is therefore the first
// without a mark, and OneGradeMarkOnlyForGradesThatHaveOne expects that number in its log line as
// plain text, so a change here must be made there too. The BoxItem prefab that CardPictures loads
// has six marks.
constexpr int kGradeMarks = 5;

// Hangs a new object under `parent` and returns the component added to it, where ChildObject
// returns the object itself. `parent` must not be null. Names need not be unique: a card's grade
// marks are all called "Grade" and are told apart by their place in objGrade.
template <class T>
T* Child(GameObject* parent, const std::string& name) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->SetParent(parent->transform(), false);
  return obj->AddComponent<T>();
}

GameObject* ChildObject(GameObject* parent, const std::string& name) {
  GameObject* obj = GameObject::Create(name);
  obj->transform()->SetParent(parent->transform(), false);
  return obj;
}

/// A card as the template lays it out: frame, icon, name, count, level mark and grade marks.
BoxItem* MakeCard(const std::string& name, GameObject* parent = nullptr) {
  // The frame image sits on the card's own object and the icon on a child, so the icon can be
  // hidden without hiding the card. Every frame field set below gets a different path, which lets
  // a test tell from frame->sprite which one a fill chose; itemFrame is left as it is.
  GameObject* obj = GameObject::Create(name);
  if (parent != nullptr) obj->transform()->SetParent(parent->transform(), false);
  auto* card = obj->AddComponent<BoxItem>();
  card->frame = obj->AddComponent<kx::Image>();
  card->uiImage = Child<kx::Image>(obj, "Icon");
  card->uiName = Child<kx::Text>(obj, "Name");
  card->uiCount = Child<kx::Text>(obj, "Count");
  card->objLevel = ChildObject(obj, "Level");
  card->objMulti = ChildObject(obj, "Multi");
  // The order of this list carries the grade: index 0 is grade 1, index 4 is grade 5. ShownGrades
  // relies on it.
  for (int i = 0; i < kGradeMarks; ++i) card->objGrade.emplace_back(ChildObject(obj, "Grade"));
  card->bossFrame = "UI/Card/Frame_Boss";
  card->pieceFrame = "UI/Card/Frame_Piece";
  card->toolFrame = "UI/Card/Frame_Tool";
  card->megiFrame = "UI/Card/Frame_Megi";
  card->redeemerFrame = "UI/Card/Frame_Redeemer";
  card->amberFrame = "UI/Card/Frame_Amber";
  card->dukeFrame = "UI/Card/Frame_Duke";
  card->stellaFrame = "UI/Card/Frame_Stella";
  card->markFrame = "UI/Card/Frame_Mark";
  return card;
}

/// The grades whose marks show, as numbers 1 to the mark count.
std::vector<int> ShownGrades(const BoxItem& card) {
  // Returns a list rather than one number so that a mark left on from an earlier fill shows up as
  // an extra entry. With marks 2 and 3 both on, the result is {2, 3} and a comparison with {3}
  // fails.
  std::vector<int> out;
  for (std::size_t i = 0; i < card.objGrade.size(); ++i)
    if (card.objGrade[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
  return out;
}

// Looks at the icon's object and not at its sprite, because the two change separately: a fill can
// give a hidden icon a new picture.
bool IconShown(const BoxItem& card) {
  return card.uiImage->gameObject()->activeSelf();
}

class Cards : public ::testing::Test {
 protected:
  kx::test::Harness harness;
};

}  // namespace

TEST_F(Cards, EachTypeSetsItsFrameIconAndCount) {
  struct Case {
    int type;
    std::string image;
    std::string frame;
    std::string icon;
  };
  // Types 1 to 3 build the icon path from a bare picture name: the kind's folder, then a brand
  // folder taken from the start of the name, then the name, as in Body, BD_KMD, BD_KMD_01_001.
  // Type 5 has no brand folder, and type 4 passes a full path that is used unchanged.
  const Case cases[] = {
      {1, "BD_KMD_01_001", "UI/Card/Frame_Piece", "ItemImage/Body/BD_KMD/BD_KMD_01_001"},
      {2, "WH_KMD_001", "UI/Card/Frame_Piece", "ItemImage/Wheel/WH_KMD/WH_KMD_001"},
      {3, "WP_288_001", "UI/Card/Frame_Piece", "ItemImage/Weapon/WP_288/WP_288_001"},
      // A currency keeps the frame it had.
      {4, "ItemImage/RewardItem/IT_GreenStone_001", "old",
       "ItemImage/RewardItem/IT_GreenStone_001"},
      {5, "TO_01_1", "UI/Card/Frame_Tool", "ItemImage/ToolItem/TO_01_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BoxItem* card = MakeCard("Card");
    // Both of these are set to what a fill must not leave by accident. "old" shows whether the
    // frame was written, which the currency row needs in order to prove that it was not, and the
    // active level mark shows that the fill turns it off.
    card->frame->sprite = "old";
    card->objLevel->SetActive(true);
    card->SetBoxItem("name", "x3", c.type, c.image, 0);
    EXPECT_EQ(card->uiName->text, "name");
    EXPECT_EQ(card->uiCount->text, "x3");
    EXPECT_EQ(card->frame->sprite, c.frame);
    EXPECT_EQ(card->uiImage->sprite, c.icon);
    EXPECT_TRUE(IconShown(*card));
    EXPECT_FALSE(card->objLevel->activeSelf());
  }
}

TEST_F(Cards, AGeneralCardHidesTheIconAndTakesItsFrameOnlyForTheSixGenerals) {
  BoxItem* card = MakeCard("Card");
  card->SetBoxItem("Amber", "x30", 6, "Amber", 0);
  EXPECT_FALSE(IconShown(*card));
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Amber");
  EXPECT_EQ(card->uiCount->text, "x30");

  // "Nino" has no frame: the name changes, the frame and count of the last fill stay.
  card->SetBoxItem("Nino", "x5", 6, "Nino", 0);
  EXPECT_EQ(card->uiName->text, "Nino");
  EXPECT_FALSE(IconShown(*card));
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Amber");
  EXPECT_EQ(card->uiCount->text, "x30");

  // Only a general card changes whether the icon shows.
  card->SetBoxItem("nuts", "x9", 4, "ItemImage/RewardItem/IT_Nut_001", 0);
  // The picture is written to an icon that stays hidden, so a card that once showed a general
  // needs its icon turned on by someone else before a currency can be seen on it.
  EXPECT_FALSE(IconShown(*card));
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/RewardItem/IT_Nut_001");
}

TEST_F(Cards, AReusedCardKeepsWhatTheNewFillDoesNotSet) {
  BoxItem* card = MakeCard("Card");
  // The starting point for all that follows: the same card goes through four fills, and each
  // expectation depends on what the earlier ones left. The "x1", the tool frame and the tool icon
  // checked after the body fill all come from here.
  card->SetBoxItem("tool", "x1", 5, "TO_01_1", 2);
  // A body piece without a picture name sets only the name.
  card->SetBoxItem("body", "x7", 1, "", 0);
  EXPECT_EQ(card->uiName->text, "body");
  EXPECT_EQ(card->uiCount->text, "x1");
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Tool");
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/ToolItem/TO_01_1");
  // A treasure row filled as a tool and then as star candy keeps the tool frame.
  card->SetBoxItem("별사탕", "x20", 4, "ItemImage/RewardItem/IT_StarCandy_001", 0);
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Tool");
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/RewardItem/IT_StarCandy_001");
  EXPECT_EQ(card->uiCount->text, "x20");
  // An unknown type sets the name alone.
  card->SetBoxItem("odd", "x2", 9, "ItemImage/RewardItem/IT_Nut_001", 0);
  EXPECT_EQ(card->uiName->text, "odd");
  EXPECT_EQ(card->uiCount->text, "x20");
}

TEST_F(Cards, OneGradeMarkOnlyForGradesThatHaveOne) {
  struct Case {
    int grade;
    std::vector<int> shown;
  };
  const Case cases[] = {{0, {}},
                        {1, {1}},
                        {3, {3}},
                        {kGradeMarks, {kGradeMarks}},
                        // A grade beyond the marks (a table fault) or below 0 shows none.
                        {kGradeMarks + 1, {}},
                        {-1, {}}};
  BoxItem* card = MakeCard("Card");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    // Puts on a mark that no case expects. An empty result then proves that the fill cleared it,
    // and a result such as {3} proves that mark 2 went off as well as mark 3 coming on.
    card->ShowGrade(2);
    card->SetBoxItem("x", "x1", 4, "ItemImage/RewardItem/IT_Nut_001", c.grade);
    EXPECT_EQ(ShownGrades(*card), c.shown);
  }
  // A grade above the marks is reported as well as ignored; for the case of -1 the test asks for
  // no log line.
  EXPECT_TRUE(harness.HasLine("BoxItem: no mark for grade 6"));
}

TEST_F(Cards, PicturesThatDoNotResolveGiveAnEmptyImage) {
  // Ways a path can fail: climbing out of the resource root with either kind of slash, an absolute
  // path, a picture that does not exist, and a folder instead of a file. All must end the same
  // way, with an empty sprite rather than the previous picture.
  const std::string paths[] = {"../../tables/body_info", "..\\..\\tables\\body_info", "/etc/passwd",
                               "ItemImage/RewardItem/IT_NoSuchItem_001", "ItemImage/RewardItem"};
  BoxItem* card = MakeCard("Card");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // A good picture goes in first, so the empty sprite below must come from the second fill.
    // Without it, every path after the first would find the sprite already empty.
    card->SetBoxItem("x", "x1", 4, "ItemImage/RewardItem/IT_Nut_001", 0);
    ASSERT_FALSE(card->uiImage->sprite.empty());
    card->SetBoxItem("x", "x1", 4, path, 0);
    EXPECT_EQ(card->uiImage->sprite, "");
  }
  // Built paths too: a piece name climbing out of its brand folder.
  card->SetBoxItem("x", "x1", 1, "BD_../../../../tables/body_info", 0);
  EXPECT_EQ(card->uiImage->sprite, "");
}

TEST_F(Cards, ADamageRowShowsTheWeaponAndItsDamageInTheGeneralForm) {
  struct Case {
    float damage;
    const char* text;
  };
  // Damage is written with up to seven significant digits and no trailing zeros. One third stops
  // at 0.3333333, while 12345678 has eight digits, so it is rounded to 1.234568 and takes the
  // exponent form with a signed two-digit exponent.
  const Case cases[] = {
      {0.0f, "0"}, {1234.5f, "1234.5"}, {1.0f / 3.0f, "0.3333333"}, {12345678.0f, "1.234568E+07"}};
  BoxItem* card = MakeCard("Row");
  for (const Case& c : cases) {
    card->SetDamageView("기관총", c.damage, "WP_288_001");
    EXPECT_EQ(card->uiCount->text, c.text);
  }
  EXPECT_EQ(card->uiName->text, "기관총");
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/Weapon/WP_288/WP_288_001");
}

TEST_F(Cards, TreasureRowsFillInOrder) {
  GameObject* panel = GameObject::Create("TreasureOpen");
  auto* pop = panel->AddComponent<TreasureOpenPop>();
  // Rows exist beforehand and start hidden; AddBoxItem fills the row at the given index and shows
  // it. Row 2 is left unfilled to check that filling the first two does not reveal it.
  for (int i = 0; i < 3; ++i) {
    BoxItem* row = MakeCard("Row_" + std::to_string(i), panel);
    row->gameObject()->SetActive(false);
    pop->objBoxItem.emplace_back(row->gameObject());
  }
  pop->AddBoxItem(0, "너트", "x500", 4, "ItemImage/RewardItem/IT_Nut_001", 0);
  pop->AddBoxItem(1, "공구", "x1", 5, "TO_01_1", 3);
  const BoxItem* row0 = pop->objBoxItem[0]->GetComponent<BoxItem>();
  const BoxItem* row1 = pop->objBoxItem[1]->GetComponent<BoxItem>();
  EXPECT_TRUE(pop->objBoxItem[0]->activeSelf());
  EXPECT_TRUE(pop->objBoxItem[1]->activeSelf());
  EXPECT_FALSE(pop->objBoxItem[2]->activeSelf());
  EXPECT_EQ(row0->uiCount->text, "x500");
  EXPECT_EQ(row1->frame->sprite, "UI/Card/Frame_Tool");
  EXPECT_EQ(ShownGrades(*row1), std::vector<int>{3});

  // Three rows take indexes 0 to 2, so 3 is the first one out of range. It must log this error and
  // change no row.
  harness.ExpectError("TreasureOpenPop: no row 3");
  pop->AddBoxItem(3, "x", "x1", 4, "ItemImage/RewardItem/IT_Nut_001", 0);
  EXPECT_FALSE(pop->objBoxItem[2]->activeSelf());
}

namespace {

/// A booted game with a stage controller and a hub, for the panels that pause the stage.
class StagePanels : public boot_test::BootTest {
 protected:
  // The base set-up and the boot come first because the panels and tests read the tables through
  // Core. The hub check matters since no test hands the hub to a panel: InGameOptionPop, for one,
  // is given no pointer to it, yet its cards must arrive in ui->boxitems. A failed assertion here
  // keeps the test body from running.
  void SetUp() override {
    BootTest::SetUp();
    ASSERT_TRUE(BootToTitle());
    core = GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    ui = GameObject::Create("GameUI")->AddComponent<GameUI>();
    ASSERT_EQ(GameUI::instance.Get(), ui);
  }

  /// The hub's over-time countdown: frame and number with its tween.
  void MakeOverTime() {
    // The text and the tween share one object, so number->gameObject() in the countdown test
    // stands for both. Call this before OverTimeOn, which needs the frame and the tween in place.
    ui->objOverTimeFrame = GameObject::Create("OverTimeFrame");
    GameObject* number = GameObject::Create("OverTimeText");
    number->AddComponent<kx::Text>();
    auto* tween = number->AddComponent<kx::TweenAnimation>();
    tween->animationType = kx::TweenAnimationType::Scale;
    tween->duration = 1.0f;
    tween->loops = -1;
    ui->overTimeText = tween;
  }

  // The component lives on the holder and the visible part is a child that starts hidden. Opening
  // and closing switch the child, and the holder stays active throughout. The card is inside the
  // child, so it appears and disappears with it.
  GetBossItemPop* MakeBossPop() {
    GameObject* holder = GameObject::Create("GetBossItemPop");
    auto* pop = holder->AddComponent<GetBossItemPop>();
    pop->objGetBossPop = ChildObject(holder, "Pop");
    pop->objGetBossPop->SetActive(false);
    pop->boxItem = MakeCard("Card", pop->objGetBossPop.Get());
    ui->getBossItemPop = pop;
    return pop;
  }

  InGameCore* core = nullptr;
  GameUI* ui = nullptr;
};

// Sets just the two fields these tests depend on: the code chooses the kind of card, and `parts`
// becomes the count, so 4 is shown as "x4".
InvenItem Drop(const std::string& code, int parts) {
  InvenItem item;
  item.itemcode = code;
  item.parts = parts;
  return item;
}

}  // namespace

TEST_F(StagePanels, TheBossItemPopUpSuspendsTheOverTimeCountdownAndResumesIt) {
  MakeOverTime();
  GetBossItemPop* pop = MakeBossPop();
  ui->overTimeCounting = true;  // a clear's countdown runs
  ui->OverTimeOn();
  harness->Step(3);
  kx::TweenAnimation* number = ui->overTimeText.Get();
  // A premise for the rest: the checks on stopping and restarting the tween mean nothing unless it
  // was running before the pop-up opened.
  ASSERT_TRUE(number->tween.IsPlaying());

  pop->OpenGetBossItemPop(Drop("Mark", 30));
  EXPECT_TRUE(pop->objGetBossPop->activeSelf());
  EXPECT_FALSE(number->gameObject()->activeSelf());
  EXPECT_FALSE(ui->objOverTimeFrame->activeSelf());
  // The tween is ended and not merely paused, so closing has to start it afresh. overtimeCheck
  // carries the fact that a countdown was interrupted from the opening to the closing.
  EXPECT_FALSE(number->tween.IsActive());
  EXPECT_TRUE(pop->overtimeCheck);
  EXPECT_TRUE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 0.0f);

  pop->ClosePop();
  EXPECT_FALSE(pop->objGetBossPop->activeSelf());
  EXPECT_TRUE(number->gameObject()->activeSelf());
  EXPECT_TRUE(ui->objOverTimeFrame->activeSelf());
  // Checked without a step in between, so ClosePop itself must restart the tween. The time scale
  // has to be back at 1 as well, or the resumed countdown would stand still.
  EXPECT_TRUE(number->tween.IsPlaying());
  EXPECT_FALSE(pop->overtimeCheck);
  EXPECT_FALSE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  // Outside the countdown neither happens.
  number->DOKill();
  // With the tween killed and both objects hidden, the countdown counts as over, although the test
  // leaves overTimeCounting untouched. The pop-up must then record nothing to resume, or ClosePop
  // would bring back a countdown that had ended.
  number->gameObject()->SetActive(false);
  ui->objOverTimeFrame->SetActive(false);
  pop->OpenGetBossItemPop(Drop("Mark", 30));
  EXPECT_FALSE(pop->overtimeCheck);
  pop->ClosePop();
  EXPECT_FALSE(number->gameObject()->activeSelf());
  EXPECT_FALSE(ui->objOverTimeFrame->activeSelf());
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(StagePanels, TheBossItemCardShowsABodyWheelOrGeneral) {
  GetBossItemPop* pop = MakeBossPop();
  BoxItem* card = pop->boxItem.Get();
  // Expected name, picture and grade are read from the display row, so edits to the table do not
  // break the test. The row is asserted first because it is dereferenced below.
  const ItemInfo* body = Core::RSS()->GetBodyInfo("BD_KMD_03_001");
  ASSERT_NE(body, nullptr);

  pop->OpenGetBossItemPop(Drop("BD_KMD_03_001", 4));
  EXPECT_EQ(card->uiName->text, body->itemTexts[0].itemName);
  EXPECT_EQ(card->uiCount->text, "x4");
  // A boss drop gets the boss frame, whereas the same body filled through SetBoxItem as type 1
  // gets the piece frame.
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Boss");
  EXPECT_TRUE(IconShown(*card));
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/Body/BD_KMD/" + body->itemImage);
  EXPECT_EQ(ShownGrades(*card), std::vector<int>{body->itemGrade});
  pop->ClosePop();

  pop->OpenGetBossItemPop(Drop("Stella", 30));
  EXPECT_EQ(card->uiName->text, "Stella");
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Stella");
  EXPECT_EQ(card->uiCount->text, "x30");
  EXPECT_FALSE(IconShown(*card));
  // The same card still carried the body's grade mark from the previous drop, so this also checks
  // that a general's fill clears it.
  EXPECT_TRUE(ShownGrades(*card).empty());
  pop->ClosePop();

  const ItemInfo& wheel = Core::RSS()->GetWheelInfo("WH_KMD_002");
  pop->OpenGetBossItemPop(Drop("WH_KMD_002", 1));
  // A plain currency fill leaves the icon hidden after a general. The boss fill cannot do that,
  // because the next drop on the same card may be a wheel or a body that needs its picture.
  EXPECT_TRUE(IconShown(*card));  // shown again after the general
  EXPECT_EQ(card->uiImage->sprite, "ItemImage/Wheel/WH_KMD/" + wheel.itemImage);
  EXPECT_EQ(card->frame->sprite, "UI/Card/Frame_Boss");
  pop->ClosePop();
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(StagePanels, ABossDropWithoutADisplayRowOpensNothing) {
  GetBossItemPop* pop = MakeBossPop();
  ui->playingGetItem.dicGetItemsCode["BD_XXX_99_001"] = 2;
  // The codes cover two ways a lookup can miss: GetBodyInfo returns null, while the wheel lookup
  // returns a reference and has to throw. The pop-up must survive both.
  for (const char* code : {"BD_XXX_99_001", "WH_XXX_999"}) {
    SCOPED_TRACE(code);
    pop->OpenGetBossItemPop(Drop(code, 2));
    EXPECT_FALSE(pop->objGetBossPop->activeSelf());
    // A pause taken before the row was found would freeze the stage with no panel on screen to
    // close and end it.
    EXPECT_FALSE(ui->gamePause);
    EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  }
  EXPECT_EQ(ui->playingGetItem.dicGetItemsCode["BD_XXX_99_001"], 2);  // the loot stays
}

TEST_F(StagePanels, TheOptionPanelFillsItsDamageRowsAndMakesCardsTheHubDestroys) {
  GameObject* panel = GameObject::Create("Option");
  auto* pop = panel->AddComponent<InGameOptionPop>();
  GameObject* rows = ChildObject(panel, "Damage");
  // The panel has two areas with different life cycles. Damage rows are made in advance and reused
  // by index, while reward cards are created from the prefab under contentsLayout2 as they are
  // added.
  pop->contentsLayout = rows->AddComponent<kx::GridLayoutGroup>();
  for (int i = 0; i < 2; ++i) {
    BoxItem* row = MakeCard("Row_" + std::to_string(i), rows);
    row->gameObject()->SetActive(false);
    pop->objBoxItem.emplace_back(row->gameObject());
  }
  GameObject* cards = ChildObject(panel, "Rewards");
  pop->contentsLayout2 = cards->AddComponent<kx::GridLayoutGroup>();
  pop->objBoxPrefab = kx::Object::LoadTemplate("Prefabs/UI/Stage/BoxItem");
  ASSERT_TRUE(pop->objBoxPrefab);

  // Row 1 is filled while row 0 stays hidden, which shows that the index picks the row and not the
  // next free one. With two rows, index 2 is already out of range.
  pop->AddDamageItem(1, "기관총", 250.5f, "WP_288_001");
  EXPECT_FALSE(pop->objBoxItem[0]->activeSelf());
  ASSERT_TRUE(pop->objBoxItem[1]->activeSelf());
  EXPECT_EQ(pop->objBoxItem[1]->GetComponent<BoxItem>()->uiCount->text, "250.5");
  harness->ExpectError("InGameOptionPop: no damage row 2");
  pop->AddDamageItem(2, "x", 1.0f, "WP_288_001");

  pop->AddBoxItem("너트", "x120", 4, "ItemImage/RewardItem/DropItem_Nut", 0);
  pop->AddBoxItem("Mark", "x30", 6, "Mark", 0);
  // Each added card must be in two places: under the rewards layout to be displayed, and in the
  // hub's list, through which it can be found again for clean-up.
  ASSERT_EQ(ui->boxitems.size(), 2u);
  ASSERT_EQ(cards->transform()->childCount(), 2u);
  const BoxItem* nut = ui->boxitems[0]->GetComponent<BoxItem>();
  ASSERT_NE(nut, nullptr);
  EXPECT_EQ(ui->boxitems[0]->transform()->parent(), cards->transform());
  EXPECT_EQ(nut->uiCount->text, "x120");
  EXPECT_EQ(nut->uiImage->sprite, "ItemImage/RewardItem/DropItem_Nut");
  EXPECT_FALSE(nut->objMulti->activeSelf());

  // Nothing above gives the panel its buttons and no expectation follows, so these two lines check
  // that the calls get through without them.
  pop->SetActiveRetryBtn(false);
  pop->SetActiveNextBtn(true);
}

TEST_F(StagePanels, AnImageNumberDrawsEachCharacterOrLeavesAShortListAlone) {
  const std::string digitFive = Core::RSS()->GetImageNumber("5")->path;
  auto make = [](int places) {
    auto* number = GameObject::Create("Number")->AddComponent<ImageNumber>();
    for (int i = 0; i < places; ++i)
      number->numberList.emplace_back(Child<kx::Image>(number->gameObject(), "Place"));
    // "old" marks a place that SetText did not write, which is different from the empty sprite it
    // writes for a character without an image.
    for (const kx::Ref<kx::Image>& place : number->numberList) place->sprite = "old";
    return number;
  };
  ImageNumber* two = make(2);
  // -5 is two characters, so it exactly fills two places. The minus sign has no image but still
  // takes up its place, which stays active, and the 5 goes into the second.
  two->SetText(-5);
  EXPECT_EQ(two->numberList[0]->sprite, "");  // no image for "-"
  EXPECT_TRUE(two->numberList[0]->gameObject()->activeSelf());
  EXPECT_EQ(two->numberList[1]->sprite, digitFive);

  ImageNumber* one = make(1);
  // Two characters do not fit in one place, and then nothing is drawn at all. Showing just part of
  // the number would be misleading.
  one->SetText(-5);
  EXPECT_EQ(one->numberList[0]->sprite, "old");

  ImageNumber* three = make(3);
  // Characters fill the list from the front and the places left over are hidden: "5" uses place 0
  // and switches off places 1 and 2.
  three->SetText(5);
  EXPECT_EQ(three->numberList[0]->sprite, digitFive);
  EXPECT_FALSE(three->numberList[1]->gameObject()->activeSelf());
  EXPECT_FALSE(three->numberList[2]->gameObject()->activeSelf());
}

namespace {

/// What a reward card of `code` shows, as the end panels and the treasure panel fill it: the
/// type and picture name from the code's display row, or a general card. False when the
/// tables give the code no card.
bool FillLikeTheRewards(const ResourceManager& rss, BoxItem& card, const std::string& code) {
  // The part before the first underscore gives the kind: "BD_KMD_01_001" yields "BD". A general's
  // code such as "Mark" has no underscore, so find returns npos, substr returns the whole code,
  // and it falls through to the general branch.
  const std::string prefix = code.substr(0, code.find('_'));
  try {
    if (prefix == "BD") {
      // A missing body comes back as null, while the wheel, weapon and tool lookups return
      // references and report a missing code by throwing KeyNotFound. Both end as false, so the
      // caller has one answer to check.
      const ItemInfo* row = rss.GetBodyInfo(code);
      if (row == nullptr) return false;
      card.SetBoxItem(code, "x1", 1, row->itemImage, row->itemGrade);
    } else if (prefix == "WH" || prefix == "WP" || prefix == "TO") {
      const ItemInfo& row = prefix == "WH"   ? rss.GetWheelInfo(code)
                            : prefix == "WP" ? rss.GetWeaponInfo(code)
                                             : rss.GetToolInfo(code);
      card.SetBoxItem(code, "x1",
                      prefix == "WH"   ? 2
                      : prefix == "WP" ? 3
                                       : 5,
                      row.itemImage, row.itemGrade);
    } else if (rss.GetGeneralInfo(code) != nullptr) {
      card.SetBoxItem(code, "x1", 6, code, 0);
    } else {
      return false;
    }
  } catch (const KeyNotFound&) {
    return false;
  }
  return true;
}

class CardPictures : public boot_test::BootTest {};

}  // namespace

TEST_F(CardPictures, EveryPictureTheCardsAndIconsBuildResolves) {
  ASSERT_TRUE(BootToTitle());
  const ResourceManager& rss = *Core::RSS();
  // The real prefab is used here instead of MakeCard, because the point is whether the paths
  // stored in it lead to actual pictures.
  GameObject* made = kx::Object::Instantiate("Prefabs/UI/Stage/BoxItem");
  ASSERT_NE(made, nullptr);
  BoxItem* card = made->GetComponent<BoxItem>();
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->objGrade.size(), 6u);  // the highest grade of the item tables
  auto resolves = [](const std::string& path) { return Sprite::Load(path).has_value(); };

  // The template's frames and marks.
  for (const std::string* frame :
       {&card->bossFrame, &card->itemFrame, &card->pieceFrame, &card->toolFrame, &card->megiFrame,
        &card->redeemerFrame, &card->amberFrame, &card->dukeFrame, &card->stellaFrame,
        &card->markFrame})
    EXPECT_TRUE(resolves(*frame)) << *frame;
  for (kx::Image* image : made->GetComponentsInChildren<kx::Image>(true))
    if (!image->sprite.empty()) {
      EXPECT_TRUE(resolves(image->sprite)) << image->sprite;
    }

  // Currencies and stones, as the end panels and the treasure tile pass them.
  for (const char* path :
       {"ItemImage/RewardItem/DropItem_Nut", "ItemImage/RewardItem/DropItem_StarCandy",
        "ItemImage/RewardItem/IT_Nut_001", "ItemImage/RewardItem/IT_StarCandy_001",
        "ItemImage/RewardItem/IT_GreenStone_001", "ItemImage/RewardItem/IT_RedStone_001",
        "ItemImage/RewardItem/IT_YellowStone_001", "ItemImage/RewardItem/IT_PurpleStone_001"})
    EXPECT_TRUE(resolves(path)) << path;

  // Every item a card can show: every display row (drops and boss drops come from them), and
  // every code a stage reward row or a treasure box names.
  std::vector<std::string> codes;
  // Codes may end up in the list more than once, since stage rewards and boxes also name items
  // that have display rows. Filling a card twice with the same code does no harm.
  for (const ItemInfo& row : rss.bodyInfo.bodyList) codes.push_back(row.itemCode);
  for (const ItemInfo& row : rss.wheelInfo.wheelList) codes.push_back(row.itemCode);
  for (const ItemInfo& row : rss.weaponInfo.weaponList) codes.push_back(row.itemCode);
  for (const ItemInfo& row : rss.toolInfo.toolList) codes.push_back(row.itemCode);
  for (const GeneralData& row : rss.generalInfo.generalDataList) codes.push_back(row.key);
  std::vector<std::string> named;
  for (const StageGetItemKeys& row : rss.stageGetItemText.getItemKeys) {
    // The two lists treat an empty entry differently: here it is skipped, in repeatGetKey it ends
    // the list. {"A", "", "B"} gives A and B from this one but A alone from the other.
    for (const std::string& code : row.firstGetkey)
      if (!code.empty()) named.push_back(code);
    for (const std::string& code : row.repeatGetKey) {
      if (code.empty()) break;
      named.push_back(code);
    }
  }
  for (const TreasureItems& box : rss.treasureBoxInfo.boxDataList)
    for (const TreasureBoxItem& item : box.boxItems) named.push_back(item.itemcode);
  for (const std::string& code : named) {
    // Items ("IT") are granted without a card; every other code needs its row.
    if (code.rfind("IT_", 0) == 0) continue;
    codes.push_back(code);
  }
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    // One card serves all codes, so the previous item's picture must be wiped out first. Otherwise
    // a fill that wrote nothing would pass on its predecessor's sprite.
    card->uiImage->sprite = "stale";
    card->frame->sprite = "stale";
    ASSERT_TRUE(FillLikeTheRewards(rss, *card, code)) << "no card for " << code;
    if (rss.GetGeneralInfo(code) != nullptr) {
      // The card knows six generals' frames; "Nino" keeps the frame it had.
      if (card->GeneralFrame(code) != nullptr) {
        EXPECT_NE(card->frame->sprite, "stale");
      }
    } else {
      // An empty sprite means that the path was built but did not resolve; "stale" means that the
      // fill did not write the icon at all.
      EXPECT_FALSE(card->uiImage->sprite.empty());
      EXPECT_NE(card->uiImage->sprite, "stale");
    }
  }

  // The skill buttons' icons, coloured and grey, and the weapon pop-up's pictures.
  for (const GeneralData& row : rss.generalInfo.generalDataList) {
    EXPECT_TRUE(resolves("ItemImage/Skill/Skill_" + row.key)) << row.key;
    EXPECT_TRUE(resolves("ItemImage/Skill/Skill_" + row.key + "_Gray")) << row.key;
  }
  // These keys use backslashes and leave out the ItemImage folder, unlike the card paths. The
  // brand folder is the first six characters of the code, so WP_288_001 is looked up under WP_288.
  for (const ItemInfo& row : rss.weaponInfo.weaponList)
    EXPECT_TRUE(rss.GetUIImage("Weapon\\" + row.itemCode.substr(0, 6) + "\\" + row.itemImage))
        << row.itemCode;
  for (const ItemInfo& row : rss.toolInfo.toolList)
    EXPECT_TRUE(rss.GetUIImage("ToolItem\\" + row.itemImage)) << row.itemCode;
}

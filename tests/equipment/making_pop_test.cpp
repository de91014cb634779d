// The equipment pages' small pop-ups in the shipped lobby: the item-made pop-up's picture, name
// and grade stars for weapons, bodies, wheels and generals (and what an unknown code leaves), the
// illustration pop-up dragged and pinched by scripted touches within its bounds and reset on
// reopening, and the floating numbers of a combat-power change that remove themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/illust_pop.h"
#include "equipment/making_pop.h"
#include "equipment/num_text.h"
#include "foundation/tables/resource_manager.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

const std::string kMaking = "Lobby/Popups/MakingPop";
const std::string kMakingContent = kMaking + "/Panel/Content";
const std::string kIllust = "Lobby/Popups/IllustPop";
const std::string kIllustRect = kIllust + "/Panel/Content/View/Illust";
const std::vector<std::string> kGenerals = {"Megi", "Redeemer", "Amber", "Duke",
                                            "Nino", "Stella",   "Mark"};

class EquipmentPopsTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
  }

  /// "Y" for a shown yellow star, "P" for a purple one, "." for neither, per place 0..4 (a place
  /// showing both reads "B").
  std::string Stars() const {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      const bool y = Shown(kMakingContent + "/Stars/Yellow_" + std::to_string(i));
      const bool p = Shown(kMakingContent + "/Stars/Purple_" + std::to_string(i));
      out += y && p ? 'B' : (y ? 'Y' : (p ? 'P' : '.'));
    }
    return out;
  }
  std::string Picture() const {
    return h->Find(kMakingContent + "/Picture")->GetComponent<kx::Image>()->sprite;
  }
  std::string Name() const { return TextAt(kMakingContent + "/Name"); }
  std::string UiImage(const std::string& name) const {
    const auto sprite = services.rss->GetUIImage(name);
    return sprite ? sprite->path : "<missing " + name + ">";
  }
  /// The shipped display row of a weapon, body or wheel, to change its grade.
  ItemInfo& Row(const std::string& code) {
    ResourceManager& rss = *services.rss;
    for (auto* list :
         {&rss.weaponInfo.weaponList, &rss.bodyInfo.bodyList, &rss.wheelInfo.wheelList})
      for (ItemInfo& row : *list)
        if (row.itemCode == code) return row;
    ADD_FAILURE() << "no row " << code;
    static ItemInfo none;
    return none;
  }
};

// --- the item-made pop-up ------------------------------------------------------------------------

TEST_F(EquipmentPopsTest, TheLobbyRegistersItsItemMadePopUp) {
  ASSERT_NE(MakingPop::instance.Get(), nullptr);
  EXPECT_EQ(MakingPop::instance->gameObject(), h->Find(kMaking));
  EXPECT_EQ(LobbyUI::instance->makingPop.Get(), h->Find(kMaking));
  EXPECT_FALSE(Shown(kMaking));
}

TEST_F(EquipmentPopsTest, StarsFollowTheGradeFiveStandingFromGradeSixTheFirstOnesPurple) {
  // One pop-up opened again and again: each opening hides what the previous one showed.
  struct Case {
    int grade;
    const char* stars;
  };
  const Case cases[] = {{10, "PPPPP"},
                        {5, "YYYYY"},
                        {6, "PYYYY"},
                        {1, "Y...."},
                        {9, "PPPPY"},
                        {0, "....."},
                        {7, "PPYYY"},
                        {-3, "....."},
                        {3, "YYY.."},
                        // Beyond the stars there are: as the highest the two rows show.
                        {14, "PPPPP"},
                        {2, "YY..."}};
  for (const char* code : {"WP_KMD_001", "BD_IMT_06_001", "WH_SVH_006"}) {
    for (const Case& c : cases) {
      Row(code).itemGrade = c.grade;
      MakingPop::instance->OpenMakingPop(code);
      EXPECT_EQ(Stars(), c.stars) << code << " grade " << c.grade;
    }
    EXPECT_TRUE(Shown(kMaking));
  }
}

TEST_F(EquipmentPopsTest, PictureAndFirstLanguageNameOfEachKind) {
  for (const char* code : {"WP_IMT_011", "BD_288_06_001", "WH_KMD_006"}) {
    const ItemInfo& row = Row(code);
    const std::string kind = std::string(code).substr(0, 2);
    const std::string folder = kind == "WP" ? "Weapon" : (kind == "BD" ? "Body" : "Wheel");
    const std::string brand = std::string(code).substr(3, 3);
    MakingPop::instance->OpenMakingPop(code);
    EXPECT_EQ(Picture(), UiImage(folder + "\\" + kind + "_" + brand + "\\" + row.itemImage))
        << code;
    EXPECT_EQ(Name(), row.itemTexts.front().itemName) << code;
    EXPECT_EQ(Stars(), "YYYYY") << code;  // grade 5 in the shipped tables
  }
}

TEST_F(EquipmentPopsTest, AGeneralShowsItsSkillPictureAndFirstNameWithoutStars) {
  Row("WP_KMD_001").itemGrade = 8;
  MakingPop::instance->OpenMakingPop("WP_KMD_001");
  ASSERT_EQ(Stars(), "PPPYY");
  for (const std::string& general : kGenerals) {
    MakingPop::instance->OpenMakingPop(general);
    EXPECT_EQ(Stars(), ".....") << general;
    EXPECT_EQ(Picture(), UiImage("Skill\\Skill_" + general)) << general;
    EXPECT_EQ(Name(), services.rss->GetGeneralInfo(general)->generalName[0]) << general;
  }
}

TEST_F(EquipmentPopsTest, AnUnknownCodeKeepsThePictureAndNameAndShowsNoStars) {
  MakingPop::instance->OpenMakingPop("WP_KMD_011");
  const std::string picture = Picture(), name = Name();
  ASSERT_EQ(Stars(), "YYYYY");
  ASSERT_FALSE(picture.empty());
  // Items and tools are never made here; a general's code is the whole code, in its case; a
  // weapon code the table lacks has no row to show.
  for (const char* code : {"IT_NUT_001", "TO_WP_013", "megi", "Megi_1", "", "_", "WP_KMD_999"}) {
    Tap(kMakingContent + "/OkBtn");
    ASSERT_FALSE(Shown(kMaking));
    MakingPop::instance->OpenMakingPop(code);
    EXPECT_TRUE(Shown(kMaking)) << code;
    EXPECT_EQ(Stars(), ".....") << code;
    EXPECT_EQ(Picture(), picture) << code;
    EXPECT_EQ(Name(), name) << code;
  }
}

TEST_F(EquipmentPopsTest, BothCloseButtonsHideThePopUp) {
  for (const std::string& button : {kMakingContent + "/OkBtn", kMaking + "/Panel/Close"}) {
    MakingPop::instance->OpenMakingPop("Duke");
    h->Step();
    ASSERT_TRUE(Shown(kMaking));
    Tap(button);
    EXPECT_FALSE(Shown(kMaking)) << button;
  }
}

// --- the illustration pop-up ---------------------------------------------------------------------

class IllustPopTest : public EquipmentPopsTest {
 protected:
  void SetUp() override {
    EquipmentPopsTest::SetUp();
    pop = h->Find(kIllust)->GetComponent<IllustPop>();
    ASSERT_NE(pop, nullptr);
    illust = h->Find(kIllustRect)->transform();
  }
  /// Shown as the generals page shows it: the pop-up, then the zoom.
  void Open(const std::string& key) {
    h->Find(kIllust)->SetActive(true);
    pop->StartZoom(key);
  }
  void Close() {
    pop->CancelZoom();
    h->Find(kIllust)->SetActive(false);
  }
  std::string ShownCharacters() const {
    std::string out;
    for (const std::string& g : kGenerals)
      if (Shown(kIllustRect + "/" + g)) out += (out.empty() ? "" : " ") + g;
    return out;
  }
  kx::Vector3 Position() const { return illust->localPosition(); }
  float Scale() const { return illust->localScale().x; }

  IllustPop* pop = nullptr;
  kx::Transform* illust = nullptr;
};

TEST_F(IllustPopTest, ShowsTheIllustrationOfTheKeyInTheTableOrder) {
  for (const std::string& g : kGenerals) {
    Open(g);
    h->Step();
    EXPECT_EQ(ShownCharacters(), g);
    EXPECT_EQ(pop->objCharacters[IllustPop::CharacterIndex(g)].Get(),
              h->Find(kIllustRect + "/" + g));
  }
  for (const char* other : {"Didi", "", "WP_KMD_001", "megi"}) {
    Open(other);
    h->Step();
    EXPECT_EQ(ShownCharacters(), "") << other;
  }
}

TEST_F(IllustPopTest, OneFingerDragsThreeUnitsAPixelWithinFiveHundredByThreeHundredFifty) {
  // A tenth of a second a frame: the illustration goes all the way to its target each frame.
  h->SetFrameSeconds(0.1);
  Open("Amber");
  h->Step();
  struct Case {
    kx::Vector2 move;  // the finger's movement in one frame, pixels
    kx::Vector3 at;    // where the illustration then stands
  };
  const Case cases[] = {
      {{10, -20}, {30, -60, 0}}, {{40, 100}, {150, 240, 0}},        {{200, 50}, {500, 350, 0}},
      {{30, 30}, {500, 350, 0}},  // held at the bounds
      {{-5, 0}, {485, 350, 0}},  {{-2000, -2000}, {-500, -350, 0}}, {{1, 1}, {-497, -347, 0}},
  };
  kx::Vector2 finger{960, 540};
  touch->Down(finger);
  h->Step();
  for (const Case& c : cases) {
    finger = finger + c.move;
    touch->Move(finger);
    h->Step();
    EXPECT_NEAR(Position().x, c.at.x, 1e-3f) << c.move.x << "," << c.move.y;
    EXPECT_NEAR(Position().y, c.at.y, 1e-3f) << c.move.x << "," << c.move.y;
  }
  // A finger that rests moves nothing.
  h->Step(3);
  EXPECT_NEAR(Position().x, -497, 1e-3f);
  touch->Up(finger);
  h->Step();
}

TEST_F(IllustPopTest, AtSixtyFramesASecondALongDragEasesTowardTheBoundAndNeverPassesIt) {
  Open("Nino");
  h->Step();
  kx::Vector2 finger{960, 540};
  touch->Down(finger);
  h->Step();
  // A sixth of the way each frame: after one 100-pixel move, 50 of the 300 units.
  finger = finger + kx::Vector2{100, 0};
  touch->Move(finger);
  h->Step();
  EXPECT_NEAR(Position().x, 50, 1e-3f);
  float most = 0;
  for (int i = 0; i < 120; ++i) {
    finger = finger + kx::Vector2{40, 30};
    touch->Move(finger);
    h->Step();
    most = std::max(most, Position().x);
    ASSERT_LE(Position().x, IllustPop::kPanLimitX);
    ASSERT_LE(Position().y, IllustPop::kPanLimitY);
  }
  EXPECT_NEAR(most, 500, 0.5f);
  EXPECT_NEAR(Position().y, 350, 0.5f);
  EXPECT_EQ(Position().z, 0);
  touch->Up(finger);
  h->Step();
}

TEST_F(IllustPopTest, TwoFingersZoomBetweenOneAndTwoAndAHalf) {
  h->SetFrameSeconds(0.1);
  Open("Stella");
  h->Step();
  kx::Vector2 left{760, 540}, right{1160, 540};  // 400 pixels apart
  touch->Down(left, 0);
  touch->Down(right, 1);
  h->Step();
  struct Case {
    float spread;  // pixels the second finger moves away from the first in one frame
    float scale;
  };
  // scale += spread × 0.1 s × 0.3 per pixel-second, clamped to [1, 2.5].
  const Case cases[] = {{10, 1.3f}, {20, 1.9f},   {-10, 1.6f}, {100, 2.5f},
                        {10, 2.5f}, {-200, 1.0f}, {-30, 1.0f}, {5, 1.15f}};
  for (const Case& c : cases) {
    right = right + kx::Vector2{c.spread, 0};
    touch->Move(right, 1);
    h->Step();
    EXPECT_NEAR(Scale(), c.scale, 1e-4f) << c.spread;
    EXPECT_NEAR(illust->localScale().y, c.scale, 1e-4f) << c.spread;
    // The first finger rested: no pan.
    EXPECT_EQ(Position().x, 0) << c.spread;
  }
  // Both fingers moving: the first one pans while the pair zooms.
  left = left + kx::Vector2{-10, 0};
  right = right + kx::Vector2{10, 0};
  touch->Move(left, 0);
  touch->Move(right, 1);
  h->Step();
  EXPECT_NEAR(Position().x, -30, 1e-3f);
  EXPECT_NEAR(Scale(), 1.15f + 20 * 0.1f * 0.3f, 1e-4f);
  // A third finger stops the zoom; the first still pans.
  kx::Vector2 third{960, 300};
  touch->Down(third, 2);
  h->Step();
  right = right + kx::Vector2{50, 0};
  left = left + kx::Vector2{-10, 0};
  touch->Move(right, 1);
  touch->Move(left, 0);
  h->Step();
  EXPECT_NEAR(Scale(), 1.75f, 1e-4f);
  EXPECT_NEAR(Position().x, -60, 1e-3f);
  for (int f = 0; f < 3; ++f) touch->Up(f == 0 ? left : (f == 1 ? right : third), f);
  h->Step();
}

TEST_F(IllustPopTest, ClosingResetsTheViewAndReopeningStartsAtTheCentre) {
  h->SetFrameSeconds(0.1);
  Open("Duke");
  h->Step();
  kx::Vector2 a{700, 540}, b{1200, 540};
  touch->Down(a, 0);
  touch->Down(b, 1);
  h->Step();
  a = a + kx::Vector2{-20, 10};
  b = b + kx::Vector2{40, 0};
  touch->Move(a, 0);
  touch->Move(b, 1);
  h->Step();
  ASSERT_NE(Position().x, 0);
  ASSERT_GT(Scale(), 1);

  Close();
  EXPECT_EQ(Position(), kx::Vector3(0, 0, 0));
  EXPECT_EQ(illust->localScale(), kx::Vector3(1, 1, 1));
  EXPECT_EQ(ShownCharacters(), "");
  // Stopped: the fingers still down move nothing while it is closed.
  a = a + kx::Vector2{-20, 0};
  touch->Move(a, 0);
  h->Step();
  EXPECT_EQ(Position(), kx::Vector3(0, 0, 0));

  h->Step();  // the fingers rest

  Open("Mark");
  h->Step();
  EXPECT_EQ(ShownCharacters(), "Mark");
  EXPECT_EQ(Position(), kx::Vector3(0, 0, 0));
  EXPECT_EQ(Scale(), 1);
  // The gestures run again after reopening (once, not twice: a drag moves three units a pixel).
  a = a + kx::Vector2{10, 0};
  touch->Move(a, 0);
  h->Step();
  EXPECT_NEAR(Position().x, 30, 1e-3f);
  // Opening again while open restarts the one routine rather than adding a second.
  h->Step();
  pop->StartZoom("Mark");
  a = a + kx::Vector2{10, 0};
  touch->Move(a, 0);
  h->Step();
  EXPECT_NEAR(Position().x, 60, 1e-3f);
  touch->Up(a, 0);
  touch->Up(b, 1);
  h->Step();
}

// --- the floating numbers ------------------------------------------------------------------------

class NumTextTest : public EquipmentPopsTest {
 protected:
  void SetUp() override {
    EquipmentPopsTest::SetUp();
    total = kx::GameObject::Create("TotalCP");
    total->transform()->SetParent(h->Find("Lobby")->transform());
  }
  std::vector<kx::GameObject*> Numbers() const {
    std::vector<kx::GameObject*> out;
    for (std::size_t i = 0; i < total->transform()->childCount(); ++i)
      out.push_back(total->transform()->GetChild(i)->gameObject());
    return out;
  }
  kx::GameObject* total = nullptr;
};

TEST_F(NumTextTest, AChangeShowsItsSignAndSizeFromTheRiseOrFallTemplate) {
  struct Case {
    int change;
    const char* text;
    const char* from;
  };
  const Case cases[] = {{450, "+450", "NumPlus"},
                        {-1200, "-1200", "NumMinus"},  // plain decimal: no separators
                        {1, "+1", "NumPlus"},
                        {-2147483647 - 1, "-2147483648", "NumMinus"}};
  for (const Case& c : cases) {
    NumText* number = NumText::ShowChange(total->transform(), c.change);
    ASSERT_NE(number, nullptr) << c.change;
    EXPECT_EQ(number->transform()->parent(), total->transform());
    EXPECT_EQ(number->uiNum->text, c.text);
    EXPECT_EQ(number->gameObject()->name(), std::string(c.from) + "(Clone)");
    EXPECT_FALSE(number->dOTweenAnimations.empty());
  }
  EXPECT_EQ(NumText::ShowChange(total->transform(), 0), nullptr);
  EXPECT_EQ(NumText::ShowChange(nullptr, 10), nullptr);
  EXPECT_EQ(Numbers().size(), 4u);
}

TEST_F(NumTextTest, ANumberRemovesItselfAtTheEndOfItsLastEffectAndSetTextRestartsThem) {
  NumText* first = NumText::ShowChange(total->transform(), 30);
  ASSERT_NE(first, nullptr);
  kx::Ref<kx::GameObject> rising = first->gameObject();
  h->Step(30);  // half a second: still there, then shown anew
  ASSERT_TRUE(rising);
  first->SetText("+31");
  NumText* second = NumText::ShowChange(total->transform(), -5);
  kx::Ref<kx::GameObject> falling = second->gameObject();
  // The longest effect (0.5 s delay + 0.4 s fade) ends 54 frames after it started.
  h->Step(50);
  EXPECT_TRUE(rising);
  EXPECT_TRUE(falling);
  EXPECT_EQ(rising->GetComponent<NumText>()->uiNum->text, "+31");
  h->Step(10);
  EXPECT_FALSE(rising);
  EXPECT_FALSE(falling);
  EXPECT_TRUE(Numbers().empty());
}

TEST_F(NumTextTest, TheNumberRisesOrFallsAndFadesOut) {
  NumText* up = NumText::ShowChange(total->transform(), 9);
  NumText* down = NumText::ShowChange(total->transform(), -9);
  const float y0 = up->transform()->localPosition().y;
  h->Step(45);
  EXPECT_GT(up->transform()->localPosition().y, y0 + 50);
  EXPECT_LT(down->transform()->localPosition().y, y0 - 50);
  EXPECT_LT(up->uiNum->color.a, 1.0f);
  EXPECT_LT(down->uiNum->color.a, 1.0f);
}

}  // namespace

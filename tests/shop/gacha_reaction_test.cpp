// The gacha result overlay of the shipped lobby, driven as the shop's draw drives it (fill, show,
// mode, start) and then only by taps on its own buttons and cards, frame by frame: the cards
// come after the animation's full length however fast it plays, the end button waits for every
// card in index order, a skip before the flash has faded turns every card by itself, the
// legendary and normal faces and effects, a second start and a new draw, and the lobby under
// the overlay taking no tap.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "shop/gacha_card.h"
#include "shop/gacha_reaction.h"
#include "tests/lobby/lobby_scene_fixture.h"

namespace {

const std::string kR = "Lobby/Popups/GachaReaction";
const std::string kArt = "UI/Gacha/";
constexpr int kFramesPerSecond = 60;

int Frames(float seconds) {
  return static_cast<int>(seconds * kFramesPerSecond + 0.5f);
}

class GachaReactionTest : public lobby_test::LobbySceneTest {
 protected:
  void SetUp() override {
    LobbySceneTest::SetUp();
    LoadLobby();
    reaction = h->Find(kR)->GetComponent<GachaReaction>();
    ASSERT_NE(reaction, nullptr);
    reaction->Init();
  }

  /// As the shop's draw does it: fill, show the overlay, set the mode, start.
  void Draw(const std::vector<std::string>& codes) {
    const bool eleven = codes.size() > 1;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (eleven)
        reaction->CardDrawSequence(codes[i], static_cast<int>(i));
      else
        reaction->CardDrawSingle(codes[i]);
    }
    h->Find(kR)->SetActive(true);
    reaction->SetDrawSequence(eleven);
    reaction->StartGachaAction();
    startFrame = kx::Time::frameCount();
  }
  std::vector<std::string> ElevenOf(const std::string& code) const {
    return std::vector<std::string>(GachaReaction::kSequenceCards, code);
  }

  std::string CardPath(int i) const {
    return i < 0 ? kR + "/Cards_1/Card" : kR + "/Cards_11/Card_" + std::to_string(i);
  }
  GachaCard* Card(int i) const { return h->Find(CardPath(i))->GetComponent<GachaCard>(); }
  bool EndEnabled() const { return reaction->gachaEndBtn->interactable; }
  /// Steps until the cards are up (the animation's length from the start and a frame),
  /// checking they are not up a few frames before.
  void PastAnimation() {
    const auto spent = static_cast<int>(kx::Time::frameCount() - startFrame);
    h->Step(Frames(reaction->originTime) - 3 - spent);
    ASSERT_FALSE(Shown(kR + "/Cards_1") || Shown(kR + "/Cards_11"));
    h->Step(5);
  }
  /// The flash's fade and a frame (0.5 s).
  void PastFlash() { h->Step(Frames(1.0f / GachaReaction::kFlashFade) + 2); }
  /// One card's whole turn.
  void PastTurn() { h->Step(Frames(GachaCard::kFirstEffectSeconds + GachaCard::kFaceSeconds) + 3); }
  std::string FaceOf(int i) const { return Card(i)->imageFrame->sprite; }

  GachaReaction* reaction = nullptr;
  std::int64_t startFrame = 0;
};

TEST_F(GachaReactionTest, InitTakesTheCardsInLayoutOrderAndTheParticlesLength) {
  ASSERT_NE(reaction->card_1.Get(), nullptr);
  EXPECT_EQ(reaction->card_1->gameObject(), h->Find(CardPath(-1)));
  ASSERT_EQ(reaction->card_11.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(reaction->card_11[i]->gameObject(), h->Find(CardPath(i)));
  const float length =
      h->Find(kR + "/Action/Particle")->GetComponent<kx::ParticleSystem>()->main.duration;
  EXPECT_GT(length, 0.0f);
  EXPECT_EQ(reaction->originTime, length);
  EXPECT_EQ(reaction->delayTime, length);
  EXPECT_FALSE(reaction->gachaCheck || reaction->drawSequence || reaction->checkEnd ||
               reaction->skipCheck);
}

TEST_F(GachaReactionTest, SpeedUpTapsStopAtFourAndTheCardsStillWaitForTheFullLength) {
  Draw({"Stella"});
  ASSERT_TRUE(Shown(kR + "/Action"));
  EXPECT_TRUE(reaction->gachaCheck);
  EXPECT_FALSE(EndEnabled());
  kx::Animator* anim = reaction->anim.Get();
  for (int tap = 1; tap <= 25; ++tap) {
    Tap(kR + "/Action");
    if (tap == 20) {
      EXPECT_FLOAT_EQ(anim->speed, 4.0f);
    }
  }
  EXPECT_FLOAT_EQ(anim->speed, 4.0f);
  PastAnimation();
  // The cards are up face down, the flash over them, the animation gone and its speed reset.
  EXPECT_TRUE(Shown(CardPath(-1)));
  EXPECT_FALSE(Shown(kR + "/Action"));
  EXPECT_FLOAT_EQ(anim->speed, 1.0f);
  EXPECT_TRUE(Shown(kR + "/Flash"));
  EXPECT_TRUE(reaction->gachaCheck);
  EXPECT_EQ(FaceOf(-1), kArt + "Card_Back");
  PastFlash();
  EXPECT_FALSE(Shown(kR + "/Flash"));
  EXPECT_FALSE(reaction->gachaCheck);
  EXPECT_FALSE(EndEnabled());  // the card has not been turned
}

TEST_F(GachaReactionTest, TheEndButtonWaitsUntilCardsZeroToNineAreTurnedToo) {
  Draw(ElevenOf("WP_KMD_007"));
  PastAnimation();
  PastFlash();
  Tap(CardPath(10));
  PastTurn();
  EXPECT_TRUE(Card(10)->clickEnd);
  EXPECT_FALSE(EndEnabled());
  for (int i = 0; i < 9; ++i) Tap(CardPath(i));
  PastTurn();
  EXPECT_FALSE(EndEnabled());
  Tap(CardPath(9));
  PastTurn();
  EXPECT_TRUE(EndEnabled());
  for (int i = 0; i < 11; ++i) EXPECT_EQ(FaceOf(i), kArt + "Face_Item") << i;

  // The end button closes the result; the draw's wait ends with it.
  Tap(kR + "/EndBtn");
  EXPECT_TRUE(reaction->checkEnd);
  h->Step();
  EXPECT_FALSE(Shown(kR));
}

TEST_F(GachaReactionTest, ASkipBeforeTheFlashHasFadedTurnsEveryCardAndFreesTheEndButton) {
  struct Case {
    const char* when;
    int frame;  // frames after the start at which skip is tapped
    bool turnsAll;
  };
  const int length = Frames(2.5f);
  const Case cases[] = {{"during the animation", 30, true},
                        {"during the flash", length + 10, true},
                        {"while the cards wait", length + 45, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ASSERT_EQ(Frames(reaction->originTime), length);
    Draw(ElevenOf("TO_WP_013"));
    h->Step(c.frame);
    Tap(kR + "/SkipBtn");
    if (c.frame < length) {
      // The cards appear at the next frame and the flash lasts 0.2 s.
      h->Step();
      EXPECT_TRUE(Shown(kR + "/Cards_11"));
      EXPECT_TRUE(reaction->gachaCheck);
      h->Step(Frames(1.0f / GachaReaction::kFlashFadeSkipped) + 1);
      EXPECT_FALSE(reaction->gachaCheck);
    } else {
      h->Step(Frames(0.5f) + 2);
    }
    EXPECT_FALSE(reaction->gachaCheck);
    int turning = 0;
    for (int i = 0; i < 11; ++i) turning += Card(i)->clickCheck ? 1 : 0;
    EXPECT_EQ(turning, c.turnsAll ? 11 : 0);
    // Enabled without waiting for the turns.
    EXPECT_EQ(EndEnabled(), c.turnsAll);
    if (c.turnsAll) {
      EXPECT_FALSE(Card(0)->clickEnd);
    }
    PastTurn();
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Card(i)->clickEnd, c.turnsAll) << i;
    if (!c.turnsAll) {
      for (int i = 0; i < 11; ++i) Tap(CardPath(i));
      PastTurn();
    }
    Tap(kR + "/EndBtn");
    h->Step();
    ASSERT_FALSE(Shown(kR));
  }
}

// Codes of the shipped tables with the grade a row needs.
std::string ToolOfGrade(const ResourceManager& rss, int grade) {
  for (const ToolData& row : rss.toolDataInfo.toolDataList)
    if (row.toolGrade == grade) return row.itemCode;
  return "<no tool of grade " + std::to_string(grade) + ">";
}
std::string WeaponOfGrade(const ResourceManager& rss, int grade) {
  for (const ItemInfo& row : rss.weaponInfo.weaponList)
    if (row.itemGrade == grade) return row.itemCode;
  return "<no weapon of grade " + std::to_string(grade) + ">";
}

TEST_F(GachaReactionTest, LegendaryCardsGlowAndTurnWithTheirOwnEffectsNormalOnesWithTheirs) {
  const ResourceManager& rss = *services.rss;
  struct Case {
    std::string code;
    bool legend;
    std::string face;
    int badge;  // the one shown badge, 0 none
    std::string name, count;
    bool icon;
  };
  const std::string tool5 = ToolOfGrade(rss, 5), tool6 = ToolOfGrade(rss, 6);
  const std::string weapon3 = WeaponOfGrade(rss, 3);
  const std::vector<Case> cases = {
      {tool5, true, "Face_Tool", 5, rss.GetToolInfo(tool5).itemTexts[0].itemName, "1", true},
      // Past the last badge: the last one.
      {tool6, true, "Face_Tool", 5, rss.GetToolInfo(tool6).itemTexts[0].itemName, "1", true},
      {"Stella", true, "Face_Stella", 0, "스텔라", "x30", false},
      {"Duke", true, "Face_Duke", 0, "플람", "x30", false},
      {weapon3, false, "Face_Item", 3, rss.GetWeaponInfo(weapon3).itemTexts[0].itemName, "x30",
       true},
  };
  const std::string card = CardPath(-1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Draw({c.code});
    PastAnimation();
    EXPECT_EQ(Shown(card + "/LegendBack"), c.legend);
    EXPECT_FALSE(Shown(card + "/Name") || Shown(card + "/Icon"));
    PastFlash();
    Tap(card);
    const std::string first = c.legend ? "/Legend_1" : "/Normal_1";
    const std::string second = c.legend ? "/Legend_2" : "/Normal_2";
    EXPECT_TRUE(Shown(card + first));
    EXPECT_FALSE(Shown(card + "/LegendBack"));
    EXPECT_EQ(FaceOf(-1), kArt + "Card_Back");
    h->Step(Frames(GachaCard::kFirstEffectSeconds) + 1);
    EXPECT_EQ(FaceOf(-1), kArt + c.face);
    for (int g = 1; g <= 5; ++g)
      EXPECT_EQ(Shown(card + "/Grades/Grade_" + std::to_string(g)), g == c.badge) << g;
    EXPECT_EQ(Shown(card + "/Icon"), c.icon);
    EXPECT_EQ(TextAt(card + "/Name"), c.name);
    EXPECT_EQ(TextAt(card + "/Count"), c.count);
    EXPECT_TRUE(Shown(card + "/Name") && Shown(card + "/Count"));
    PastTurn();
    EXPECT_FALSE(Shown(card + first));
    EXPECT_TRUE(Shown(card + second));
    for (const std::string other : {"/Legend_1", "/Legend_2", "/Normal_1", "/Normal_2"}) {
      if (other != second) {
        EXPECT_FALSE(Shown(card + other)) << other;
      }
    }
    EXPECT_TRUE(EndEnabled());
    Tap(kR + "/EndBtn");
    h->Step();
  }
}

TEST_F(GachaReactionTest, ASecondStartIsIgnoredAndANewDrawStartsOverFaceDown) {
  Draw({"WP_KMD_007"});
  h->Step(60);
  reaction->StartGachaAction();  // ignored: the wait is not restarted
  PastAnimation();
  EXPECT_TRUE(Shown(CardPath(-1)));
  PastFlash();
  Tap(CardPath(-1));
  PastTurn();
  Tap(kR + "/EndBtn");
  h->Step();
  ASSERT_FALSE(Shown(kR));

  // The overlay is reused: the next draw's card is face down again, its effects hidden, and it
  // turns again once tapped.
  Draw({"Mark"});
  EXPECT_FALSE(Card(-1)->clickCheck || Card(-1)->clickEnd);
  EXPECT_EQ(Card(-1)->itemCode, "Mark");
  PastAnimation();
  EXPECT_EQ(FaceOf(-1), kArt + "Card_Back");
  EXPECT_FALSE(Shown(CardPath(-1) + "/Normal_2"));
  PastFlash();
  Tap(CardPath(-1));
  PastTurn();
  EXPECT_EQ(FaceOf(-1), kArt + "Face_Mark");
  EXPECT_TRUE(EndEnabled());
}

TEST_F(GachaReactionTest, TheLobbyUnderTheOverlayTakesNoTap) {
  state->user.firstExample.lobby_Tuto3 = true;  // the event tab is open
  LoadLobby();
  reaction = h->Find(kR)->GetComponent<GachaReaction>();
  reaction->Init();
  const std::string page = LobbyUI::instance->CurrentPageName();
  Draw({"Nino"});
  for (const char* path : {"Lobby/LeftSideBar/EventTap", "Lobby/MoneyView/Can"}) {
    touch->TapObject(path);
    h->Step();
    EXPECT_EQ(LobbyUI::instance->CurrentPageName(), page) << path;
  }
  h->Step(Frames(reaction->originTime));
  PastFlash();
  Tap(CardPath(-1));
  PastTurn();
  touch->TapObject("Lobby/LeftSideBar/EventTap");
  h->Step();
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), page);  // still up until closed
  Tap(kR + "/EndBtn");
  h->Step();
  Tap("Lobby/LeftSideBar/EventTap");
  EXPECT_EQ(LobbyUI::instance->CurrentPageName(), "EventPage");
}

}  // namespace

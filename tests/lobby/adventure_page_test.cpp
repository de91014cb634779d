// The weekday dungeon page on a fixture built as the scene has it (three panels, three marks,
// three tab buttons, five stage buttons per difficulty, the shared stage pop-up), on a pinned
// clock: the weekday lock by server day, by device day plus 9 hours or not at all, recomputed
// at each opening; the hard-tab lock decided at creation; the panel slide and its record write;
// then the shipped lobby's dungeon page by touch.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/io/clock.h"
#include "engine/io/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "lobby/adventure_page.h"
#include "lobby/lobby_ui.h"
#include "lobby/stage_select_pop.h"
#include "state/state_server_sync.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/stage_services.h"

namespace {

using lobby_test::Child;

/// A logged-in game server whose clock says `time`.
class ServerClock final : public NullStateServerSync {
 public:
  explicit ServerClock(kx::DateTime time) : time_(time) {}
  bool IsLoggedIn() const override { return true; }
  std::optional<kx::DateTime> GetBackendServerTime() override { return time_; }

 private:
  kx::DateTime time_;
};

kx::DateTime Utc(int day, int hour, int minute = 0) {
  // December 2026: the 7th is a Monday.
  return kx::DateTime(2026, 12, day, hour, minute, 0, 0, kx::DateTimeKind::Utc);
}

class AdventurePageTest : public lobby_test::LobbyPageTest {
 protected:
  void SetUp() override {
    kx::Clock::SetNow(Utc(9, 3));  // Wednesday
    LobbyPageTest::SetUp();
    pop = lobby_test::MakeStagePop();
  }
  void TearDown() override {
    h.reset();
    kx::Clock::UseRealTime();
  }

  /// A tab or stage button: its frame image, an icon, and a hidden badge image.
  static kx::GameObject* MakeButton(kx::GameObject* parent, const std::string& name) {
    kx::GameObject* button = Child(parent, name);
    button->AddComponent<kx::Image>();
    button->AddComponent<kx::Button>();
    Child(button, "Icon")->AddComponent<kx::Image>();
    kx::GameObject* badge = Child(button, "Badge");
    badge->AddComponent<kx::Image>();
    badge->SetActive(false);
    return button;
  }

  /// The page as the scene holds it; created (activated) unless `create` is false. A page made
  /// earlier is destroyed first.
  AdventurePage* MakePage(bool dayOfWeekCheck, bool create = true) {
    if (root != nullptr) {
      kx::Object::Destroy(root);
      h->Step();
    }
    root = kx::GameObject::Create("AdventurePage");
    root->SetActive(false);
    page = root->AddComponent<AdventurePage>();
    page->key = "AdventurePage";
    page->blackMaterial = kx::Material("Black");
    page->dayOfWeekCheck = dayOfWeekCheck;
    page->objStageSelectPop = pop->gameObject();
    for (int d = 0; d < 3; ++d) {
      kx::GameObject* panel = Child(root, "Panel" + std::to_string(d));
      page->difficaltyLists.emplace_back(panel->AddComponent<kx::RectTransform>());
      page->objBtnLevel[d] = Child(root, "Mark" + std::to_string(d));
      page->objBtn[d] = MakeButton(root, "Tab" + std::to_string(d));
      for (int s = 0; d < 2 && s < 5; ++s)
        (d == 0 ? page->objStage_Normal : page->objStage_Hard)[s] =
            MakeButton(panel, "Stage" + std::to_string(s + 1));
    }
    if (create) root->SetActive(true);
    return page;
  }

  static bool Dark(const kx::Ref<kx::GameObject>& button) {
    for (kx::Image* image : button->GetComponentsInChildren<kx::Image>(true))
      if (image->material != "Black") return false;
    return !button->GetComponent<kx::Button>()->interactable;
  }
  static bool Open(const kx::Ref<kx::GameObject>& button) {
    for (kx::Image* image : button->GetComponentsInChildren<kx::Image>(true))
      if (!image->material.empty()) return false;
    return button->GetComponent<kx::Button>()->interactable;
  }
  /// The stages (1 to 5) open on both difficulties; fails on a button half locked or a stage
  /// whose two buttons differ.
  std::vector<int> OpenStages() const {
    std::vector<int> open;
    for (int s = 0; s < 5; ++s) {
      const bool normal = Open(page->objStage_Normal[s]);
      EXPECT_EQ(normal, !Dark(page->objStage_Normal[s])) << "normal " << s + 1;
      EXPECT_EQ(normal, Open(page->objStage_Hard[s])) << "hard " << s + 1;
      EXPECT_EQ(normal, !Dark(page->objStage_Hard[s])) << "hard " << s + 1;
      if (normal) open.push_back(s + 1);
    }
    return open;
  }
  float PanelY(int k) const { return page->difficaltyLists[k]->localPosition().y; }

  StageSelectPop* pop = nullptr;
  kx::GameObject* root = nullptr;
  AdventurePage* page = nullptr;
};

}  // namespace

TEST_F(AdventurePageTest, TheWeekdayLockFollowsTheGamesDay) {
  const std::vector<int> all{1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    bool serverMode;
    std::optional<kx::DateTime> serverTime;  // logged in when set
    bool dayOfWeekCheck;
    kx::DateTime device;
    std::vector<int> open;
  };
  const Case cases[] = {
      // The server's Wednesday, whatever the device says.
      {"server Wednesday", true, Utc(9, 12), false, Utc(10, 12), {3}},
      {"server Saturday", true, Utc(12, 12), false, Utc(9, 12), all},
      {"server Sunday", true, Utc(13, 23), false, Utc(9, 12), all},
      // Not logged in: the device plus 9 hours, even without the scene's check.
      {"server mode offline Friday", true, std::nullopt, false, Utc(11, 3), {5}},
      {"local without check", false, std::nullopt, false, Utc(9, 12), all},
      {"local Monday 16:00 UTC is Tuesday", false, std::nullopt, true, Utc(7, 16), {2}},
      {"local Monday 14:59 UTC is Monday", false, std::nullopt, true, Utc(7, 14, 59), {1}},
      {"local Friday 15:00 UTC is Saturday", false, std::nullopt, true, Utc(11, 15), all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kx::Clock::SetNow(c.device);
    state->SetServerModeWithoutBoot(c.serverMode);
    state->SetServerSync(c.serverTime ? std::make_unique<ServerClock>(*c.serverTime) : nullptr);
    MakePage(c.dayOfWeekCheck);
    EXPECT_EQ(OpenStages(), c.open);
  }
}

TEST_F(AdventurePageTest, EachOpeningOfThePageTakesTheDayAgain) {
  kx::Clock::SetNow(Utc(7, 14));  // Monday 23:00 in game time
  MakePage(/*dayOfWeekCheck=*/true);
  EXPECT_EQ(OpenStages(), (std::vector<int>{1}));

  kx::Clock::Advance(kx::TimeSpan::FromHours(2));  // past midnight: Tuesday
  EXPECT_EQ(OpenStages(), (std::vector<int>{1}));  // shown as it was until the next opening
  page->OpenPage();
  EXPECT_EQ(OpenStages(), (std::vector<int>{2}));

  kx::Clock::SetNow(Utc(11, 16));  // Saturday 01:00: everything opens again
  page->OpenPage();
  EXPECT_EQ(OpenStages(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(AdventurePageTest, TheHardTabWaitsForTheLastStageOfChapterFiveAndKeepsItsLockUntilCreation) {
  MakePage(false);
  EXPECT_TRUE(Dark(page->objBtn[1]));
  EXPECT_TRUE(Open(page->objBtn[0]));
  EXPECT_TRUE(Open(page->objBtn[2]));

  state->user.firstExample.chapter5_Clear[9] = true;
  page->OpenPage();
  EXPECT_TRUE(Dark(page->objBtn[1]));

  MakePage(false);
  EXPECT_TRUE(Open(page->objBtn[1]));
}

TEST_F(AdventurePageTest, TheHardTabStoresItsDifficultyAndSlidesThePanelsUpInThirteenMoves) {
  MakePage(false);
  EXPECT_EQ(PanelY(0), 0.0f);
  EXPECT_EQ(PanelY(1), -1300.0f);
  page->StageLevel(1);  // the chosen tab
  page->StageLevel(3);  // no third dungeon difficulty
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(state->user.nowAdventurePage, 1);

  page->StageLevel(2);
  EXPECT_EQ(state->user.nowAdventurePage, 2);
  EXPECT_TRUE(page->objBtnLevel[1]->activeSelf());
  EXPECT_FALSE(page->objBtnLevel[0]->activeSelf());
  EXPECT_EQ(PanelY(1), -1200.0f);  // the first move, in the frame of the tap
  page->StageLevel(1);             // dropped during the slide
  h->Step(12);
  EXPECT_EQ(PanelY(1), 0.0f);
  EXPECT_TRUE(page->chapterCheck);
  h->Step();
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(page->currentLevel, 2);
  EXPECT_EQ(PanelY(0), 1300.0f);
  EXPECT_EQ(PanelY(2), -1300.0f);
  EXPECT_EQ(state->user.nowAdventurePage, 2);

  // The next creation opens on the stored difficulty.
  MakePage(false);
  EXPECT_EQ(page->selectLevel, 2);
  EXPECT_EQ(PanelY(1), 0.0f);
  EXPECT_TRUE(page->objBtnLevel[1]->activeSelf());
}

TEST_F(AdventurePageTest, LeavingThePageMidSlideLandsTheSlideSoTheTabsStillWork) {
  MakePage(false);
  page->StageLevel(2);
  h->Step(4);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(page->chapterCheck);
  EXPECT_EQ(page->currentLevel, 2);
  EXPECT_EQ(PanelY(1), 0.0f);
  page->StageLevel(1);
  EXPECT_TRUE(page->chapterCheck);
  EXPECT_EQ(state->user.nowAdventurePage, 1);
}

TEST_F(AdventurePageTest, ThePopUpOpensOnlyOnACreatedPage) {
  MakePage(false, /*create=*/false);
  page->OpenStageSelectPopup("Stage_1_3");
  EXPECT_FALSE(pop->gameObject()->activeSelf());
  root->SetActive(true);
  page->OpenStageSelectPopup("Stage_1_3");
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  EXPECT_TRUE(pop->objStageFrame->activeSelf());
  EXPECT_EQ(pop->uiStageNameText->text, services.rss->GetStageSelectData("Stage_1_3").stageName);
}

TEST_F(AdventurePageTest, TheShippedPageOpensTheDaysStageAndKeepsTheHardTabShutByTouch) {
  kx::Clock::SetNow(Utc(9, 3));                 // Wednesday noon in game time
  state->user.firstExample.lobby_Tuto1 = true;  // the first visit's cover is behind us
  ASSERT_TRUE(h->LoadScene("Lobby"));
  h->Step(3);
  ASSERT_TRUE(LobbyUI::instance);
  LobbyUI::instance->OpenPage("AdventurePage");
  h->Step(2);
  const std::string path = "Lobby/Pages/AdventurePage";
  page = h->Find(path)->GetComponent<AdventurePage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(OpenStages(), (std::vector<int>{3}));
  EXPECT_TRUE(Dark(page->objBtn[1]));

  kx::test::TouchDriver touch(*h);
  ASSERT_TRUE(touch.TapObject(path + "/Content/HardTab"));
  h->Step(14);
  EXPECT_EQ(state->user.nowAdventurePage, 1);

  // A shut stage does not react; the day's stage opens the shared pop-up, which closes again.
  const std::string popPath = "Lobby/Popups/StageSelectPop";
  ASSERT_TRUE(touch.TapObject(path + "/Content/Panels/Normal/Stage_1"));
  EXPECT_FALSE(h->Find(popPath)->activeSelf());
  ASSERT_TRUE(touch.TapObject(path + "/Content/Panels/Normal/Stage_3"));
  ASSERT_TRUE(h->Find(popPath)->activeSelf());
  EXPECT_EQ(LobbyUI::instance->selectStage, "Stage_1_3");
  EXPECT_TRUE(h->Find(popPath + "/Panel/Content/StageFrame")->activeSelf());
  ASSERT_TRUE(touch.TapObject(popPath + "/Panel/Close"));
  EXPECT_FALSE(h->Find(popPath)->activeSelf());

  state->user.firstExample.chapter5_Clear[9] = true;
  ASSERT_TRUE(h->LoadScene("Lobby"));
  h->Step(3);
  LobbyUI::instance->OpenPage("AdventurePage");
  h->Step(2);
  page = h->Find(path)->GetComponent<AdventurePage>();
  ASSERT_TRUE(touch.TapObject(path + "/Content/HardTab"));
  h->Step(14);
  EXPECT_EQ(state->user.nowAdventurePage, 2);
  EXPECT_EQ(page->difficaltyLists[1]->localPosition().y, 0.0f);
  EXPECT_TRUE(h->Find(path + "/Content/HardTab/Mark")->activeSelf());
}

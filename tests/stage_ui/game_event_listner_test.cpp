// The game-event listener with the dialogue player on its fixture canvas: once-only events by
// scene, "ControllerTutorial" with and without a hub, record-only events, the zone key before
// the map set-up, the battle world's events without a hub, dialogues raised while one plays, and
// the hub's panels closed under a stage dialogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/game_event_links.h"
#include "battle/in_game_core.h"
#include "battle/zone_data.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/get_boss_item_pop.h"
#include "state/state_manager.h"
#include "tests/stage_ui/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using kx::GameObject;

// Adds a fresh listener to the dialogue fixture, while each test builds its own scene through
// Stage(). What AddEvent did is read in three places: playedDialogues on the listener, the
// stageDatas list, and the dicStageDatas lookup.
class GameEvents : public DialogueUITest {
 protected:
  GameEventListner* events = nullptr;
  InGameCore* core = nullptr;
  GameUI* hub = nullptr;

  void SetUp() override {
    DialogueUITest::SetUp();
    // The static pointer outlives a test's objects, so it is cleared before the new listener is
    // created.
    GameEventListner::instance = nullptr;
    events = GameObject::Create("GameEventListner")->AddComponent<GameEventListner>();
    // A dialogue raised by a test needs its key here. One spoken row each is what lets
    // FinishDialogue end it with a single tap.
    for (const char* key : {"K", "K2", "Lobby_Tuto1", "Prolog_Start"})
      Core::RSS()->dialogueData.dialogueAsset.assetData[key] = {
          Spoken(EDialogueType::Dialogue, Megi, "", {Megi, N, N})};
  }
  void TearDown() override {
    GameEventListner::instance = nullptr;
    GameUI::instance = nullptr;
    InGameCore::instance = nullptr;
    DialogueUITest::TearDown();
  }

  /// A stage scene: the controller, and a hub whose zone data has `zone` ("" for none yet).
  void Stage(const std::string& scene, const std::string& zone, bool withHub = true) {
    Core::STATE()->currentPlayScene = scene;
    core = GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    // This return leaves hub as it was, so a caller that stages repeatedly has to null it first,
    // as the scene loop below does.
    if (!withHub) return;
    hub = GameObject::Create("GameUI")->AddComponent<GameUI>();
    hub->objTutoControl = GameObject::Create("TutoControl");
    // Starts hidden, so an active panel later on proves that an event opened it.
    hub->objTutoControl->SetActive(false);
    // With an empty zone nowZoneData is left alone, which gives a hub whose map set-up has not
    // happened yet.
    if (!zone.empty()) {
      auto* data = GameObject::Create("ZoneData")->AddComponent<ZoneData>();
      data->key = zone;
      hub->nowZoneData = data;
    }
  }
  // Counts rows by key and type but not by zone, so the same key recorded in two zones would give
  // 2.
  int Records(const std::string& key) const {
    const auto& all = Core::STATE()->user.stageDatas;
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const StageData& d) {
      return d.dialogueKey == key && d.eStageDataType == EStageDataType::Dialogue;
    }));
  }
  // The lookup is the composed key, with the zone or scene first and the dialogue key last, such
  // as "Chapter_1_1_3_K".
  bool Recorded(const std::string& lookup) const {
    return Core::STATE()->dicStageDatas.contains(lookup);
  }
  /// Taps the playing dialogue to its end (each one has one spoken row).
  void FinishDialogue() {
    harness->Step(3);
    Tap();
    harness->Step(3);
  }
  // An entry appears when a dialogue starts, not when it is raised: a waiting one is recorded
  // already but still counts 0 here.
  int Played(const std::string& key) const {
    return static_cast<int>(
        std::count(events->playedDialogues.begin(), events->playedDialogues.end(), key));
  }
};

TEST_F(GameEvents, OnceOnlyInStagesEveryTimeInTheLobbyWhateverTheDelay) {
  struct Case {
    const char* scene;
    const char* zone;
    const char* key;
    float delay;
    const char* lookup;  // "" when nothing is recorded
    int plays;
  };
  // In the first row K is raised twice: the first raise plays and records "Chapter_1_1_3_K", the
  // second does neither. The Lobby row plays both times and records nothing. The delays of 7.5 and
  // 3 show that a non-zero delay does not put the start off.
  for (const Case& c : {Case{"Chapter_1_1", "Chapter_1_1", "K", 0.0f, "Chapter_1_1_3_K", 1},
                        Case{"Tutorial_2", "Tutorial_2", "K", 7.5f, "Tutorial_2_3_K", 1},
                        Case{"Prolog", "", "Prolog_Start", 0.0f, "Prolog_3_Prolog_Start", 1},
                        Case{"Lobby", "", "Lobby_Tuto1", 3.0f, "", 2}}) {
    SCOPED_TRACE(c.scene);
    // The rows with an empty zone run without a hub, so the "Prolog" in that row's lookup has to
    // come from the scene name.
    Stage(c.scene, c.zone, std::string(c.zone) != "");
    for (int raise = 0; raise < 2; ++raise) {
      events->AddEvent(EGameEventType::Dialogue, c.key, c.delay);
      if (raise < c.plays) {
        EXPECT_TRUE(ui->playingDialogue) << "started before AddEvent returns";
        FinishDialogue();
      }
      EXPECT_FALSE(ui->playingDialogue);
    }
    EXPECT_EQ(Played(c.key), c.plays);
    EXPECT_EQ(Records(c.key), std::string(c.lookup).empty() ? 0 : 1);
    if (std::string(c.lookup) != "") {
      EXPECT_TRUE(Recorded(c.lookup));
    }
    EXPECT_EQ(kx::Time::timeScale(), 1.0f);
    // The rows share one listener and one player state. K is used by the first two, so without
    // this clearing the second would be blocked by the run-once check or counted on top of the
    // first.
    events->playedDialogues.clear();
    Core::STATE()->user.stageDatas.clear();
    Core::STATE()->dicStageDatas.clear();
    for (kx::Object* obj : std::vector<kx::Object*>{core ? core->gameObject() : nullptr,
                                                    hub ? hub->gameObject() : nullptr})
      if (obj != nullptr) kx::Object::Destroy(obj);
    // Stage() does not reset hub when it builds none, so a stale pointer would have the Prolog row
    // destroy the Tutorial_2 hub again.
    core = nullptr;
    hub = nullptr;
    harness->Step(1);
  }
}

TEST_F(GameEvents, ARecordOnlyEventBlocksALaterDialogueOfTheSameKey) {
  Stage("Chapter_1_2", "Chapter_1_2");
  // An event of type None still writes a record of the Dialogue type, and that record is what
  // stops the real dialogue below.
  events->AddEvent(EGameEventType::None, "K", 0);
  EXPECT_FALSE(ui->playingDialogue);
  EXPECT_TRUE(Recorded("Chapter_1_2_3_K"));
  events->AddEvent(EGameEventType::Dialogue, "K", 0);
  EXPECT_FALSE(ui->playingDialogue);
  EXPECT_EQ(Played("K"), 0);
  EXPECT_EQ(Records("K"), 1);
}

TEST_F(GameEvents, ControllerTutorialOpensThePanelOncePerZoneAndPlaysNothing) {
  Stage("Tutorial_1", "Tutorial_1");
  // The key gets a playable row, so the silence checked below comes from the key's special
  // handling and not from missing data.
  Core::RSS()->dialogueData.dialogueAsset.assetData["ControllerTutorial"] = {
      Spoken(EDialogueType::Dialogue, Megi, "")};
  for (EGameEventType type : {EGameEventType::Dialogue, EGameEventType::None}) {
    events->AddEvent(type, "ControllerTutorial", 0);
    EXPECT_FALSE(ui->playingDialogue);
  }
  EXPECT_TRUE(hub->objTutoControl->activeSelf());
  EXPECT_TRUE(core->gamePopupState);
  EXPECT_EQ(Records("ControllerTutorial"), 1);
  EXPECT_TRUE(Recorded("Tutorial_1_3_ControllerTutorial"));
  // Hidden by hand, so that a second opening in the same zone would show.
  hub->objTutoControl->SetActive(false);
  events->AddEvent(EGameEventType::Dialogue, "ControllerTutorial", 0);
  EXPECT_FALSE(hub->objTutoControl->activeSelf()) << "once per zone";
  // Another zone of the same run opens it again.
  auto* other = GameObject::Create("ZoneData")->AddComponent<ZoneData>();
  // Records are looked up by zone, so "Tutorial_1b" finds none even though the scene is unchanged.
  other->key = "Tutorial_1b";
  hub->nowZoneData = other;
  events->AddEvent(EGameEventType::Dialogue, "ControllerTutorial", 0);
  EXPECT_TRUE(hub->objTutoControl->activeSelf());
  EXPECT_EQ(Played("ControllerTutorial"), 0);
}

TEST_F(GameEvents, WithoutAHubControllerTutorialDoesNothingAndZonesFallBackToTheScene) {
  Stage("Tutorial_3", "", false);
  events->AddEvent(EGameEventType::Dialogue, "ControllerTutorial", 0);
  // With no panel to open, the event is not used up: no record is left that would block it later.
  EXPECT_EQ(Records("ControllerTutorial"), 0);
  EXPECT_FALSE(ui->playingDialogue);
  // A spawner's event before the map set-up: the battle world's links reach the listener, and
  // the record goes under the scene's name.
  GameEventLinks::Current().AddDialogueEvent("K");
  EXPECT_TRUE(ui->playingDialogue);
  EXPECT_TRUE(Recorded("Tutorial_3_3_K"));
  EXPECT_EQ(kx::Time::timeScale(), 0.0f) << "the tutorial stage is paused";
  FinishDialogue();
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  // Once the hub's zone data is set it is the same key by the content rule: still once.
  Stage("Tutorial_3", "Tutorial_3");
  GameEventLinks::Current().AddDialogueEvent("K");
  EXPECT_FALSE(ui->playingDialogue);
  EXPECT_EQ(Played("K"), 1);
}

TEST_F(GameEvents, ADialogueRaisedWhileOnePlaysWaitsAndTheStageStaysPausedBetween) {
  Stage("Chapter_2_1", "Chapter_2_1");
  // Both are raised before a frame runs, so K2 arrives while K is certainly still playing.
  events->AddEvent(EGameEventType::Dialogue, "K", 0);
  events->AddEvent(EGameEventType::Dialogue, "K2", 0);
  EXPECT_TRUE(ui->playingDialogue);
  EXPECT_TRUE(Recorded("Chapter_2_1_3_K2")) << "recorded when raised";
  EXPECT_EQ(events->playedDialogues, std::vector<std::string>{"K"});
  harness->Step(3);
  Tap();
  // Frame by frame until the second one has started: the stage never runs in between.
  for (int frame = 0; frame < 10 && events->playedDialogues.size() < 2; ++frame) {
    harness->Step(1);
    EXPECT_EQ(kx::Time::timeScale(), 0.0f) << "frame " << frame;
    EXPECT_TRUE(ui->playingDialogue);
  }
  EXPECT_EQ(events->playedDialogues, (std::vector<std::string>{"K", "K2"}));
  FinishDialogue();
  EXPECT_FALSE(ui->playingDialogue);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_FALSE(DialogueUI::HoldsStage());
}

TEST_F(GameEvents, PanelsClosedUnderAStageDialogueLeaveTheResumeToIt) {
  Stage("Chapter_3_2", "Chapter_3_2");
  auto* bossPop = GameObject::Create("GetBossItemPop")->AddComponent<GetBossItemPop>();
  events->AddEvent(EGameEventType::Dialogue, "K", 0);
  // The closes below prove something only while the dialogue holds the stage, so the test stops
  // here if it does not.
  ASSERT_TRUE(DialogueUI::HoldsStage());
  // The panels are closed without having been opened, since what matters is whether the close
  // itself would resume the stage.
  const std::vector<std::pair<const char*, std::function<void()>>> closes = {
      {"world map", [&] { hub->MiniMap(); }},
      {"treasure", [&] { hub->TreasureClose(); }},
      {"option", [&] { hub->CloseOptionPop(); }},
      {"repair offer", [&] { hub->CancelHealAdsPop(); }},
      {"weapon pick-up", [&] { hub->CloseGetWeaponPop(); }},
      {"boss item", [&] { bossPop->ClosePop(); }}};
  for (const auto& [panel, close] : closes) {
    close();
    // Checked after each close, so the label names the panel that broke the pause.
    EXPECT_EQ(kx::Time::timeScale(), 0.0f) << panel;
    EXPECT_TRUE(core->gamePause) << panel;
  }
  FinishDialogue();
  EXPECT_EQ(kx::Time::timeScale(), 1.0f) << "the dialogue's end resumes";
  EXPECT_FALSE(core->gamePause);
  // Without a dialogue the first panel to close resumes, as ever.
  hub->WorldMap();
  EXPECT_EQ(kx::Time::timeScale(), 0.0f);
  // The same call left the scale at 0 in the loop above. That it now gives 1 shows the dialogue's
  // hold made the difference.
  hub->MiniMap();
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

}  // namespace

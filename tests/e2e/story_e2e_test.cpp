// A new player's story, as a player runs it: the title's touch opens the prologue, whose
// dialogue is tapped through; the three tutorial stages follow, each opening with its dialogue
// (the first also with the control settings), the first two ending with the machine's
// destruction and the third in the lobby. Once-only dialogue records are left in the player's
// stage records and, in server mode, in "StageData_table"; each key is recorded once.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "foundation/boot/core.h"
#include "services/server_value.h"
#include "stage_ui/dialogue_ui.h"
#include "state/back_end_manager.h"
#include "tests/state/title_fixture.h"

namespace {

class StoryE2E : public TitleTest, public ::testing::WithParamInterface<bool> {
 protected:
  /// Plays on as a player who taps whatever the story waits for: the dialogue's check button
  /// when it awaits a tap, the control settings' confirm button, the tutorial clear's lobby
  /// button. Returns when `scene` is loaded (false after `maxFrames`).
  bool PlayUntilScene(const std::string& scene, int maxFrames) {
    return harness->RunUntil(
        [&] {
          if (kx::SceneManager::IsLoaded(scene)) return true;
          AnswerWhatWaits();
          return false;
        },
        maxFrames);
  }

  void AnswerWhatWaits() {
    const DialogueUI* player = DialogueUI::instance.Get();
    if (player != nullptr && player->checkBtn && player->checkBtn->enabled() &&
        Shown("DialogueUI/CheckBtn")) {
      ++taps;
      touch->TapObject("DialogueUI/CheckBtn");
      return;
    }
    for (const char* button : {"GameUI/TutoControl/SaveBtn", "GameUI/Clear/LobbyBtn"})
      if (Shown(button) && !(player != nullptr && player->playingDialogue)) {
        touch->TapObject(button);
        return;
      }
  }

  int taps = 0;
};

TEST_P(StoryE2E, ANewPlayerGoesFromTheTitleThroughThePrologueAndTheTutorialsToTheLobby) {
  const bool server = GetParam();
  Boot(server);
  if (server) {
    FirstLoginThroughTheTitle("Pilot");
  } else {
    ASSERT_TRUE(WaitShown("Canvas/Touch", 120));
  }
  Tap("Canvas/Touch");
  ASSERT_TRUE(LoadedScene("Prolog"));
  ASSERT_TRUE(harness->RunUntil(
      [] { return DialogueUI::instance && DialogueUI::instance->playingDialogue; }, 120))
      << "the prologue's dialogue starts";
  EXPECT_TRUE(Shown("DialogueUI/Film"));
  EXPECT_FALSE(Shown("DialogueUI/Skip"));

  ASSERT_TRUE(PlayUntilScene("Tutorial_1", 6000));
  EXPECT_GT(taps, 10) << "the prologue waited for the player's taps";
  EXPECT_FALSE(Shown("DialogueUI/Film"));
  ASSERT_TRUE(harness->RunUntil([] { return DialogueUI::instance->playingDialogue; }, 600))
      << "the first tutorial's dialogue starts";
  EXPECT_EQ(kx::Time::timeScale(), 0.0f) << "the stage waits under its dialogue";
  EXPECT_FALSE(Shown("DialogueUI/Skip"));
  ASSERT_TRUE(PlayUntilScene("Tutorial_2", 60 * 60 * 4)) << "the simulator's machine breaks";
  ASSERT_TRUE(PlayUntilScene("Tutorial_3", 60 * 60 * 4));
  ASSERT_TRUE(PlayUntilScene("Lobby", 60 * 60 * 5));
  EXPECT_FALSE(DialogueUI::instance->playingDialogue);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  // The story's keys, each recorded once under its scene's zone (a break of the machine may add
  // its own key there).
  const std::map<std::string, std::vector<std::string>> story = {
      {"Prolog", {"Prolog_Start"}},
      {"Tutorial_1", {"TutorialScene_Start", "ControllerTutorial"}},
      {"Tutorial_2", {"Tutorial_2_Start"}},
      {"Tutorial_3", {"Tutorial_3_Start"}}};
  std::map<std::string, std::multiset<std::string>> recorded;
  for (const StageData& data : Core::STATE()->user.stageDatas)
    if (data.eStageDataType == EStageDataType::Dialogue)
      recorded[data.key].insert(data.dialogueKey);
  for (const auto& [zone, keys] : story)
    for (const std::string& key : keys) EXPECT_EQ(recorded[zone].count(key), 1u) << zone << key;
  for (const auto& [zone, keys] : recorded)
    for (const std::string& key : keys) EXPECT_EQ(keys.count(key), 1u) << zone << key;
  if (!server) return;
  BackEndManager* bm = Core::BM();
  ASSERT_NE(bm, nullptr);
  const kx::svc::Reply reply =
      bm->services()->Server().Tables().Get("StageData_table", kx::svc::Where(), 100, "");
  ASSERT_TRUE(reply.IsSuccess());
  std::map<std::string, std::multiset<std::string>> rows;
  for (const auto& row : reply.Body()["rows"]) {
    EXPECT_EQ(ServerValue::Int32(row, "stageDataType").value_or(-1), 3);
    rows[ServerValue::Text(row, "stageKey").value_or("")].insert(
        ServerValue::Text(row, "dialogueKey").value_or(""));
  }
  EXPECT_EQ(rows, recorded) << "one server row per record";
}

INSTANTIATE_TEST_SUITE_P(BothModes, StoryE2E, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "LocalSave"; });

}  // namespace

// Whole-stage runs: the stand-in player steering through the joystick, the run's end, event log
// and state hash, and every shipped stage scene run from its developer boot copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/battle_event_log.h"
#include "battle/in_game_core.h"
#include "battle/spawn_point.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/resources.h"
#include "foundation/input/input_manager.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/stage_bot.h"
#include "stage_ui/stage_run.h"
#include "tests/battle/stage_fixture.h"
#include "tests/support/harness.h"

namespace {

// --- the bot on the test stage -------------------------------------------------------------

class StageBotTest : public battle_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The finger reaches the joystick through InputManager, as in a stage booted in full.
    input = kx::GameObject::Find("Boot")->AddComponent<InputManager>();
    input->leftHalfRect = {0, 0, 640, 720};
    input->rightHalfRect = {640, 0, 640, 720};
    input->halfRect = input->leftHalfRect;
    core->managerDic[std::type_index(typeid(InputManager))] = input;
  }

  kx::GameObject* Point(const std::string& name, kx::Vector2 at) {
    kx::GameObject* obj = kx::GameObject::Create(name);
    obj->transform()->SetPosition(at);
    obj->AddComponent<SpawnPoint>();
    return obj;
  }

  kx::Vector2 WheelAt() const {
    const kx::Vector3 p = player()->objMovingMecha->transform()->position();
    return {p.x, p.y};
  }

  InputManager* input = nullptr;
};

TEST_F(StageBotTest, TheBotDrivesThroughTheJoystickToEachSpawnPointInTurn) {
  ASSERT_TRUE(StartStage());
  const kx::Vector2 start = WheelAt();
  Point("Near", start + kx::Vector2{6, 0});
  Point("Far", start + kx::Vector2{6, 6});
  kx::GameObject::Create("Bot")->AddComponent<StageBot>();

  ASSERT_TRUE(h->RunUntil(
      [&] {
        return (WheelAt() - (start + kx::Vector2{6, 0})).magnitude() < StageBot::kVisitReach;
      },
      600))
      << "the machine never reached the nearer point";
  EXPECT_TRUE(stick->IsPressed);  // steered by a held stick, not moved by hand
  EXPECT_TRUE(h->RunUntil(
      [&] {
        return (WheelAt() - (start + kx::Vector2{6, 6})).magnitude() < StageBot::kVisitReach;
      },
      600))
      << "then the farther one";
}

// The bot answers the hub's panels by tapping their buttons, as a finger would.
TEST_F(StageBotTest, TheBotClosesTheHubsPanelsByTheirButtons) {
  ASSERT_TRUE(StartStage());
  kx::GameObject::Create("Bot")->AddComponent<StageBot>();
  kx::GameObject* box = kx::GameObject::Create("Box");
  ui->TreasureOpen(box);
  ASSERT_TRUE(ui->gamePause);
  EXPECT_TRUE(h->RunUntil([&] { return !ui->objTreasureOpen->activeSelf(); }, 10));
  EXPECT_FALSE(box->activeSelf());
  ui->PortalViewWorldMap(1);
  EXPECT_TRUE(h->RunUntil([&] { return !ui->objWorldMap->activeSelf(); }, 10));
  ui->OpenHealAdsPop();  // at full health: no advert, the offer is cancelled
  EXPECT_TRUE(h->RunUntil([&] { return !ui->objHealAds->activeSelf(); }, 10));
  EXPECT_TRUE(ui->adsHealCheck);
  EXPECT_FALSE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(StageBotTest, WithNowhereToGoTheBotLetsGoOfTheStick) {
  ASSERT_TRUE(StartStage());
  kx::GameObject::Create("Bot")->AddComponent<StageBot>();
  FixedSteps(30);
  EXPECT_FALSE(stick->IsPressed);
}

TEST_F(StageBotTest, TheMonitorCountsStepsAndEndsAtTheFirstEndFlow) {
  ASSERT_TRUE(StartStage());
  auto* run = kx::GameObject::Create("Run")->AddComponent<StageRunMonitor>();
  FixedSteps(10);
  EXPECT_EQ(run->fixedSteps, 10);
  EXPECT_FALSE(run->Ended());
  EXPECT_EQ(run->ResultLine().rfind("Stage run: frames, 10 fixed steps, hash ", 0), 0u);

  stage->stageTime = stage->activeTime + 0.1f;
  ASSERT_TRUE(h->RunUntil([&] { return run->Ended(); }, 50));
  EXPECT_EQ(run->outcome, StageOutcome::TimeOver);
  EXPECT_EQ(BattleEventLog::Count("end"), 1);
  EXPECT_EQ(BattleEventLog::Events().back().what, "time-over");
  const std::int64_t steps = run->fixedSteps;
  FixedSteps(20);
  EXPECT_EQ(run->fixedSteps, steps);  // the run's clock stops with the stage
}

TEST_F(StageBotTest, TheHashFollowsPositionsToTheHundredthAndTheCounters) {
  ASSERT_TRUE(StartStage());
  kx::Transform* wheel = player()->objMovingMecha->transform();
  const std::uint64_t before = StageRunMonitor::StateHash();
  wheel->SetPosition(wheel->position() + kx::Vector3{0.001f, 0, 0});
  EXPECT_EQ(StageRunMonitor::StateHash(), before) << "noise below a hundredth";
  wheel->SetPosition(wheel->position() + kx::Vector3{0.02f, 0, 0});
  const std::uint64_t moved = StageRunMonitor::StateHash();
  EXPECT_NE(moved, before);
  ui->questCount.enemyKill += 1;
  EXPECT_NE(StageRunMonitor::StateHash(), moved);
  const std::string text = StageRunMonitor::StateText();
  EXPECT_NE(text.find("questCount "), std::string::npos);
  EXPECT_NE(text.find("playingGetItem "), std::string::npos);
  EXPECT_NE(text.find("gainExp "), std::string::npos);
}

// --- the shipped stage scenes, each from its own developer boot copy ------------------------

struct RunResult {
  StageOutcome outcome = StageOutcome::None;
  std::int64_t steps = 0;
  std::uint64_t hash = 0;
  int endFlows = 0;  // clear, fail and time-over reports together
  std::vector<std::string> errors;
};

/// Loads `scene` as `kxm --scene` does, runs it up to `seconds` of play (or to its end when
/// `toEnd`), then two seconds more to see that no end flow follows the first.
RunResult RunStage(const std::string& scene, std::uint32_t seed, bool bot, float seconds,
                   bool toEnd) {
  kx::test::HarnessOptions options;
  options.frameSeconds = 0.02;  // one fixed step per frame
  options.randomSeed = seed;
  options.failOnUndeclaredErrors = false;  // the caller looks at the error lines itself
  kx::test::Harness h(options);
  RunResult result;
  if (!h.LoadScene(scene)) {
    result.errors.push_back("the scene " + scene + " does not load");
    return result;
  }
  kx::GameObject* runner = kx::GameObject::Create("StageRun");
  auto* run = runner->AddComponent<StageRunMonitor>();
  if (bot) runner->AddComponent<StageBot>();
  const int frames = static_cast<int>(seconds / 0.02f);
  h.RunUntil([&] { return toEnd && run->Ended(); }, frames);
  result.outcome = run->outcome;
  result.steps = run->fixedSteps;
  result.hash = StageRunMonitor::StateHash();
  h.Step(100);
  result.endFlows = BattleEventLog::Count("end");
  result.errors = h.ErrorLines();
  return result;
}

std::vector<std::string> StageScenes() {
  static const std::regex stage(R"((Chapter_\d+_\d+|Stage_\d+_\d+|Tutorial_\d+)\.json)");
  std::vector<std::string> names;
  const std::filesystem::path folder = kx::Resources::Root() / "scenes";
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, stage)) names.push_back(file.substr(0, file.size() - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Ships(const std::string& scene) {
  const std::vector<std::string> all = StageScenes();
  return std::find(all.begin(), all.end(), scene) != all.end();
}

/// Long enough for any stage's time limit.
constexpr float kWholeStage = 900.0f;

// The stage scenes in a few groups, so that each test stays short in the sanitizer build too.
class EveryStage : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryStage, RunsTenSecondsWithTheBotWithoutAnErrorLine) {
  const std::regex group(GetParam());
  std::vector<std::string> scenes;
  for (const std::string& scene : StageScenes())
    if (std::regex_match(scene, group)) scenes.push_back(scene);
  if (scenes.empty())
    GTEST_SKIP() << "no stage scenes " << GetParam() << " in " << kx::Resources::Root();
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const RunResult r = RunStage(scene, 7, true, 10.0f, false);
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    // Ten seconds ran, or the stage ended before (a strong roster beats the developer machine).
    EXPECT_TRUE(r.steps >= 400 || r.outcome != StageOutcome::None) << "the stage never ran";
  }
}

INSTANTIATE_TEST_SUITE_P(WholeStage, EveryStage,
                         ::testing::Values(R"(Chapter_[1-2]_\d+)", R"(Chapter_[3-4]_\d+)",
                                           R"(Chapter_[5-6]_\d+)", R"(Chapter_[7-8]_\d+)",
                                           R"(Chapter_(9|10)_\d+)", R"(Stage_\d+_\d+)",
                                           R"(Tutorial_\d+)"));

// The developer machine is the starter (one level-1 pistol): the first chapter stage clears by
// its kill count, the first dungeon stage by its boss, both inside the stage time.
TEST(WholeStage, TheBotClearsTheFirstChapterAndTheFirstDungeonStage) {
  for (const std::string scene : {"Chapter_1_1", "Stage_1_1"}) {
    SCOPED_TRACE(scene);
    if (!Ships(scene)) GTEST_SKIP() << scene << " is not shipped";
    const RunResult r = RunStage(scene, 7, true, kWholeStage, true);
    EXPECT_EQ(r.outcome, StageOutcome::Clear);
    EXPECT_EQ(r.endFlows, 1);
    EXPECT_GE(BattleEventLog::Count("kill"), 1);
    EXPECT_GE(BattleEventLog::Count("hit"), 1);
  }
}

// The tutorial machine has a general on the left only: its right skill button charges at once
// and is tapped as soon as an enemy is in sight, and must do nothing.
TEST(WholeStage, ATutorialsEmptyGeneralSlotNeverFires) {
  if (!Ships("Tutorial_1")) GTEST_SKIP() << "Tutorial_1 is not shipped";
  const RunResult r = RunStage("Tutorial_1", 2, true, 18.0f, false);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
}

TEST(WholeStage, StandingStillEndsInFailOrTimeOverOnce) {
  if (!Ships("Chapter_1_1")) GTEST_SKIP() << "Chapter_1_1 is not shipped";
  const RunResult r = RunStage("Chapter_1_1", 7, false, kWholeStage, true);
  EXPECT_TRUE(r.outcome == StageOutcome::Fail || r.outcome == StageOutcome::TimeOver)
      << StageRunMonitor::OutcomeName(r.outcome);
  EXPECT_EQ(r.endFlows, 1);
}

TEST(WholeStage, TheSameSeedAndInputGiveTheSameHash) {
  if (!Ships("Chapter_1_1")) GTEST_SKIP() << "Chapter_1_1 is not shipped";
  const RunResult first = RunStage("Chapter_1_1", 11, true, 40.0f, true);
  const std::vector<BattleEvent> events = BattleEventLog::Events();
  const RunResult second = RunStage("Chapter_1_1", 11, true, 40.0f, true);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.steps, second.steps);
  EXPECT_EQ(first.outcome, second.outcome);
  ASSERT_EQ(events.size(), BattleEventLog::Events().size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].step, BattleEventLog::Events()[i].step) << i;
    EXPECT_EQ(events[i].what, BattleEventLog::Events()[i].what) << i;
  }
  EXPECT_GE(BattleEventLog::Count("spawn"), 1) << "a run with no fight proves little";
}

}  // namespace

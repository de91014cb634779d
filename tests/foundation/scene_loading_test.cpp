// Scene loading and the loading screen: the title gauge, the stage gauge holding at the targets
// the stage sets, the cover's masks, where the cover stands, the tip line, and loads asked for
// while one runs.

#include <gtest/gtest.h>
#include <memory>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/loading_ui.h"
#include "foundation/resource_manager.h"
#include "foundation/scene_loading_manager.h"
#include "foundation/tables/table_node.h"
#include "state/state_manager.h"
#include "tests/foundation/boot_fixture.h"

using boot_test::BootTest;

namespace {

// This flag joins the fake parts: ProbeStage sets it when its build ends, TestStageLinks reports
// it to the loading code, and SetUp clears it. Being a global, it would otherwise carry a finished
// stage from one test into the next.
bool g_stageReady = false;

// A stage as the loading screen sees it: ready when the test says, at fixed places.
class TestStageLinks final : public LoadingLinks {
 public:
  bool IsStageReady() override { return g_stageReady; }
  // This place and the camera's differ on each axis, so the cover's position tells a test which of
  // the two was used.
  std::optional<kx::Vector3> StagePosition() override { return kx::Vector3{3, 4, 0}; }
  std::optional<kx::Vector3> PlayerCameraPosition() override { return kx::Vector3{5, 7, -10}; }
};

// A stand-in stage controller: raises the gauge target as it builds, then reports ready.
class ProbeStage final : public kx::Component {
 protected:
  void Start() override { StartRoutine(Build()); }

 private:
  kx::Routine Build() {
    // Each target is written before its wait, so the gauge has a full second to climb to 0.2 and
    // rest there, then another second for 0.4. The frames counted by the stage test come from
    // these waits.
    Core::LOADING()->targetProgress = 0.2f;
    co_await kx::WaitSeconds{1.0f};
    Core::LOADING()->targetProgress = 0.4f;
    co_await kx::WaitSeconds{1.0f};
    Core::LOADING()->targetProgress = 1.0f;
    co_await kx::WaitSeconds{0.5f};
    // Set half a second after the last target, which leaves a stretch where the gauge may already
    // head for 1.0 while the cover still has to stay shut.
    g_stageReady = true;
  }
};
// Registers the class under its name, so that the "type": "ProbeStage" entry in the scene text
// below can create it.
KX_COMPONENT(ProbeStage);

// The local x and y scale at which a mask counts as fully open; z is not looked at.
constexpr float kOpenMask = 0.015f;

bool MaskOpen(const kx::Ref<kx::GameObject>& mask) {
  const kx::Vector3 s = mask->transform()->localScale();
  return std::abs(s.x - kOpenMask) < 1e-6f && std::abs(s.y - kOpenMask) < 1e-6f;
}

class SceneLoading : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    g_stageReady = false;
    // GoogleTest skips the test body after a fatal failure in SetUp, so the tests can use these
    // pointers without checking them again.
    ASSERT_TRUE(BootToTitle());
    loading = Core::LOADING();
    ui = LoadingUI::instance.Get();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(ui, nullptr);
    state = Core::STATE();
    ASSERT_NE(state, nullptr);
  }
  // The scene name that StateManager has recorded, which can differ from the scene that is loaded:
  // a stage load leaves it at "Title".
  const std::string& Current() const { return state->currentPlayScene; }

  SceneLoadingManager* loading = nullptr;
  LoadingUI* ui = nullptr;
  StateManager* state = nullptr;
};

}  // namespace

TEST_F(SceneLoading, TitleGaugeRunsToTheEndBeforeLobbyActivates) {
  // No Step() comes between this call and the two checks after it, so the routine has to run up to
  // its first wait inside StartRoutine().
  loading->StartRoutine(loading->SceneLoadingWithAsyncUITitle("Lobby"));
  EXPECT_EQ(Current(), "Lobby");  // recorded before the load starts
  EXPECT_TRUE(ui->objLoading->activeSelf());

  float last = 0.0f;
  int frames = 0;
  // The limit of 300 frames ends the loop if the load never finishes; the ASSERT after the loop
  // tells the two endings apart.
  while (!kx::SceneManager::IsLoaded("Lobby") && frames < 300) {
    harness->Step();
    ++frames;
    const float gauge = ui->gage();
    // One frame may raise the gauge by at most 0.01, plus a little slack for float rounding.
    // Reaching 0.99 therefore takes at least 99 frames, which is the lower bound checked after the
    // loop.
    EXPECT_LE(gauge - last, 0.0100001f) << "frame " << frames;
    // Asked again because the Step() above may have been the one that activated "Lobby", and from
    // then on the panel may be hidden.
    if (!kx::SceneManager::IsLoaded("Lobby")) {
      EXPECT_TRUE(ui->objLoading->activeSelf());
    }
    last = gauge;
  }
  ASSERT_TRUE(kx::SceneManager::IsLoaded("Lobby"));
  // The loop's last pass read the gauge in the same frame that found "Lobby" loaded, so this is
  // the value at activation.
  EXPECT_GE(last, 0.99f);
  EXPECT_GE(frames, 99);  // 99 steps of at least one frame
  EXPECT_LE(frames, 103);
  EXPECT_FALSE(ui->objLoading->activeSelf());
  EXPECT_TRUE(loading->isLoadingComplete);
}

TEST_F(SceneLoading, StageGaugeHoldsAtEachTargetAndTheCoverOpensAfterReady) {
  kx::test::ScratchContent& edit = EditableContent();
  edit.Write("scenes/TestStage.json", R"({ "scene": "TestStage", "objects": [
      { "name": "InGameCore", "position": [3, 4, 0], "components": [ { "type": "ProbeStage" } ] }
    ] })");
  LoadingLinks::Install(std::make_unique<TestStageLinks>());

  ui->StartBlackSceen();
  // The close must be over before the load starts, because the loop below accepts only Closed, not
  // Closing, for as long as the stage is not ready.
  harness->Step(18);  // 0.3 s
  ASSERT_EQ(ui->cover(), LoadingUI::Cover::Closed);
  EXPECT_EQ(ui->blackScreenMask1->transform()->localScale(), kx::Vector3(0, 0, 0));
  loading->StartRoutine(loading->SceneLoadingWithAsyncUI("TestStage"));

  int at02 = 0, at04 = 0;
  // A negative time means "not seen yet", here and in maskDone. It also makes each time stick to
  // the first frame in which the event was seen.
  double opened = -1.0;
  double maskDone[3] = {-1, -1, -1};
  const kx::Ref<kx::GameObject> masks[3] = {ui->blackScreenMask1, ui->blackScreenMask2,
                                            ui->blackScreenMask3};
  // Ends when the cover is open again, or after 600 frames (10 s), so a cover that stays shut
  // fails the checks below instead of hanging the run.
  for (int frame = 0; frame < 600 && ui->cover() != LoadingUI::Cover::Open; ++frame) {
    harness->Step();
    const float p = loading->currentProgress;
    // Adds one for each frame spent exactly on the target. The plain float comparison works only
    // because the gauge lands on the very value ProbeStage wrote, not close to it.
    at02 += p == 0.2f;
    at04 += p == 0.4f;
    // Read after the step, so the cover is already free to open in the frame where ProbeStage
    // reports ready.
    if (!g_stageReady) {
      EXPECT_EQ(ui->cover(), LoadingUI::Cover::Closed) << "frame " << frame;
    }
    // Entered once, in the first frame seen as Opening; that frame is the zero point for the three
    // mask times.
    if (opened < 0 && ui->cover() == LoadingUI::Cover::Opening) {
      opened = kx::Time::timeAsDouble();
      EXPECT_EQ(ui->blackScreen->transform()->position(), kx::Vector3(3, 4, 0));
      EXPECT_TRUE(ui->blackScreen2->activeSelf());
      EXPECT_FALSE(ui->objTipText->activeSelf());
    }
    for (int m = 0; m < 3; ++m)
      if (opened >= 0 && maskDone[m] < 0 && masks[m] && MaskOpen(masks[m]))
        maskDone[m] = kx::Time::timeAsDouble() - opened;
  }
  // The third mask's end resets the cover in the same frame (EndObject).
  if (maskDone[2] < 0 && ui->cover() == LoadingUI::Cover::Open)
    maskDone[2] = kx::Time::timeAsDouble() - opened;
  // 0.8 s is about 48 frames. A limit of 30 leaves room for the climb, yet a gauge that merely
  // passes through 0.2 cannot reach it.
  EXPECT_GT(at02, 30);  // about 0.8 s held at 0.2
  EXPECT_GT(at04, 30);
  EXPECT_TRUE(loading->isLoadingComplete);
  ASSERT_GE(opened, 0.0);
  const double expected[3] = {1.0, 1.3, 1.6};
  // The times are only sampled once a frame, hence a tolerance of one and a half frames, 0.025 s.
  for (int m = 0; m < 3; ++m) EXPECT_NEAR(maskDone[m], expected[m], 1.5 / 60.0) << "mask " << m;

  // Open again: the cover is hidden, masks 2 and 3 reset, mask 1 keeps its scale.
  EXPECT_EQ(ui->cover(), LoadingUI::Cover::Open);
  EXPECT_FALSE(ui->blackScreen->activeSelf());
  EXPECT_EQ(ui->blackScreenMask2->transform()->localScale(), kx::Vector3(0, 0, 0));
  EXPECT_TRUE(MaskOpen(masks[0]));
  EXPECT_EQ(Current(), "Title");  // the stage load records nothing itself
}

TEST_F(SceneLoading, ARestartPlacesTheCoverAtThePlayerCamera) {
  // With this flag set, the cover takes x and y from PlayerCameraPosition() and not from
  // StagePosition(). Its z is 0, not the camera's -10.
  state->stageRetry = true;
  LoadingLinks::Install(std::make_unique<TestStageLinks>());
  ui->StartBlackSceen();
  EXPECT_EQ(ui->blackScreen->transform()->position(), kx::Vector3(5, 7, 0));
  EXPECT_TRUE(ui->blackScreen->activeSelf());
  EXPECT_TRUE(ui->objTipText->activeSelf());

  ui->EndBlackSceen();  // while still closing: opens at once
  // Two seconds outlast the 1.6 s that the third mask needs, so the next close begins from an open
  // cover.
  harness->Step(120);
  state->stageRetry = false;
  ui->StartBlackSceen();
  // Without the flag a closing cover sits at the origin, even though the links are still
  // installed; the stage test sees it at the stage's place once it opens.
  EXPECT_EQ(ui->blackScreen->transform()->position(), kx::Vector3(0, 0, 0));
}

TEST_F(SceneLoading, AOneRowTipTableAlwaysShowsThatRow) {
  const nlohmann::json tips = nlohmann::json::parse(
      R"({ "tipTextList": [ { "num": 0, "texts": ["하나뿐인 팁", "only", "唯一", "один"] } ] })");
  // Swaps the rows in the live service that the cover takes its tips from, leaving one row to
  // choose.
  Core::RSS()->tipTextInfo.InitData(TableNode(tips, "tips"));
  for (int i = 0; i < 5; ++i) {
    ui->StartBlackSceen();
    // The first of the row's four texts is expected, so the test also depends on the booted
    // language selecting index 0.
    EXPECT_EQ(ui->tip(), "하나뿐인 팁");
    ui->EndBlackSceen();
    // 100 frames are about 1.67 s, just beyond the 1.6 s of the third mask, so each round starts
    // with the cover open.
    harness->Step(100);
  }
}

TEST_F(SceneLoading, ASecondLoadWhileOneRunsIsIgnored) {
  int loads = 0;
  // The listener holds a reference to the local `loads`, so it has to be removed before the test
  // returns.
  const int listener = kx::SceneManager::AddSceneLoadedListener(
      [&loads](kx::Scene&, kx::LoadSceneMode) { ++loads; });
  loading->StartRoutine(loading->SceneLoadingWithAsync("Lobby"));
  // Asked for before any Step(), while the first load cannot have ended yet.
  loading->StartRoutine(loading->SceneLoadingWithAsync("Prolog"));
  EXPECT_TRUE(kx::Debug::HasLine("Scene load of \"Prolog\" ignored: \"Lobby\" is still loading"));
  harness->Step(10);
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Lobby"));
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Prolog"));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Current(), "Lobby");

  // Once it has ended, the next load goes through.
  loading->StartRoutine(loading->SceneLoadingWithAsync("Prolog"));
  harness->Step(10);
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Prolog"));
  kx::SceneManager::RemoveSceneLoadedListener(listener);
}

TEST_F(SceneLoading, ALoadWhoseCallerGoesWithTheOldSceneFreesTheService) {
  kx::GameObject* caller = kx::GameObject::Create("Caller");  // lives in "Title"
  // This component is here only to own the load routine. It is disabled before a step could run
  // its Build(), which would write gauge targets and the ready flag.
  caller->AddComponent<ProbeStage>()->SetEnabled(false);
  caller->GetComponent<ProbeStage>()->StartRoutine(loading->SceneLoadingWithAsync("Lobby"));
  harness->Step(10);
  ASSERT_TRUE(kx::SceneManager::IsLoaded("Lobby"));
  // The routine's owner went away with "Title", so the service must be free again without the
  // routine having run to its end. If it stayed busy, the "Prolog" load below would be ignored, as
  // in the test before this one.
  EXPECT_FALSE(loading->IsLoading());
  loading->StartRoutine(loading->SceneLoadingWithAsync("Prolog"));
  harness->Step(10);
  EXPECT_TRUE(kx::SceneManager::IsLoaded("Prolog"));
}

TEST_F(SceneLoading, TheCoverIgnoresACloseWhileClosingAndAnOpenWhileOpen) {
  ui->EndBlackSceen();
  EXPECT_EQ(ui->cover(), LoadingUI::Cover::Open);
  ui->StartBlackSceen();
  // 6 frames are 0.1 s, a third of the 0.3 s close, so the mask is caught while it shrinks.
  harness->Step(6);
  const kx::Vector3 halfway = ui->blackScreenMask1->transform()->localScale();
  ui->StartBlackSceen();  // a second close must not restart the shrinking mask
  EXPECT_EQ(ui->blackScreenMask1->transform()->localScale(), halfway);
  // Together with the 6 frames above this makes 20, just over the 18 that a close takes. Had the
  // second call restarted the close, only 14 frames would have counted and the cover would still
  // be Closing.
  harness->Step(14);
  EXPECT_EQ(ui->cover(), LoadingUI::Cover::Closed);
}

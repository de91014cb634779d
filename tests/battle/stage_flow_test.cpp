// The stage controller on the test stage: the three start forms, the timer with its gates,
// colours and single time-over, pause and pop-up holds, experience, the zooms and the cameras.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/ui/text.h"
#include "tests/battle/stage_fixture.h"

namespace battle_test {
namespace {

class StageFlow : public StageTest {
 protected:
  kx::Text* TimerText() const { return ui->uiTimer.Get(); }
  kx::Camera* PlayerCam() const { return stage->PlayerCamera(); }
};

TEST(StageTimerText, MinutesAndWholeSecondsOfTheRemainder) {
  const std::pair<float, const char*> cases[] = {
      {94.98f, "01:34"}, {29.9f, "00:29"}, {60.0f, "01:00"},  {59.9996f, "01:00"},
      {0.4f, "00:00"},   {0.0f, "00:00"},  {-0.02f, "00:00"}, {3599.0f, "59:59"},
  };
  for (const auto& [remaining, text] : cases)
    EXPECT_EQ(InGameCore::TimerText(remaining), text) << remaining;
}

TEST_F(StageFlow, DeveloperStartIsReadyAtOnceWithCamerasMusicAndTheMachine) {
  ASSERT_TRUE(StartStage(1.0f));
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_FALSE(stage->gamePause);
  ASSERT_NE(player(), nullptr);
  kx::GameObject* moving = player()->objMovingMecha.Get();
  ASSERT_NE(moving, nullptr);
  for (TrackingCamera* camera :
       std::vector<TrackingCamera*>{stage->playerCamera.Get(), stage->miniMapCamera.Get()}) {
    EXPECT_TRUE(camera->isReady);
    EXPECT_EQ(camera->objTarget.Get(), moving);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, moving->transform()->position().x);
    EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f);  // its own z kept
  }
  ASSERT_NE(sound->bgmAudio->clip, nullptr);
  EXPECT_TRUE(sound->bgmAudio->isPlaying());
  EXPECT_EQ(stage->originColor, TimerText()->color);
  // The developer start reports no loading progress.
  EXPECT_EQ(loading->targetProgress, 0.0f);
}

// A limit of 95 s: 01:34 on the first step, the scene's colour above 30 s, orange from 30,
// red with its pulse once from 10, and at 0 one time-over that ends the stage.
TEST_F(StageFlow, TimerColoursAndASingleTimeOver) {
  stage->stageTime = 95.0f;
  ASSERT_TRUE(StartStage(1.0f));
  TimerText()->color = kx::Color(0.2f, 0.9f, 0.2f, 1.0f);  // a colour the timer must not keep
  stage->originColor = kx::Color(0.1f, 0.2f, 0.3f, 1.0f);
  FixedSteps(1);
  EXPECT_EQ(TimerText()->text, "01:34");
  EXPECT_EQ(TimerText()->color, stage->originColor);

  const kx::Color orange(1.0f, 0.35f, 0.0f, 1.0f);
  ASSERT_TRUE(h->RunUntil([&] { return stage->GetRemainingTime() < 31; }, 5000));
  EXPECT_EQ(TimerText()->color, stage->originColor);
  ASSERT_TRUE(h->RunUntil([&] { return TimerText()->color == orange; }, 100));
  EXPECT_LE(stage->stageTime - stage->activeTime, 30.0f);
  EXPECT_GT(stage->stageTime - stage->activeTime, 29.97f);

  ASSERT_TRUE(h->RunUntil([&] { return stage->gameLimitTime; }, 2000));
  EXPECT_LE(stage->stageTime - stage->activeTime, 10.0f);
  EXPECT_GT(stage->stageTime - stage->activeTime, 9.97f);
  EXPECT_EQ(TimerText()->color, kx::Color::red());
  kx::TweenAnimation* pulse = stage->timeText.Get();
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->tween.IsPlaying());
  // Red and the pulse are set once: a later step neither recolours nor restarts them.
  TimerText()->color = kx::Color::white();
  Seconds(1.2f);
  EXPECT_EQ(TimerText()->color, kx::Color::white());
  EXPECT_EQ(pulse->tween.CompletedLoops(), 2);

  EXPECT_EQ(CountEvents("end", "time-over"), 0);
  ASSERT_TRUE(h->RunUntil([&] { return stage->gameEnd; }, 1000));
  EXPECT_EQ(TimerText()->text, "00:00");
  EXPECT_EQ(CountEvents("end", "time-over"), 1);
  EXPECT_FALSE(player()->objBody->activeSelf());
  EXPECT_FALSE(player()->objWheel->activeSelf());
  const float stopped = stage->activeTime;
  Seconds(2.0f);
  EXPECT_EQ(stage->activeTime, stopped);
  EXPECT_EQ(CountEvents("end", "time-over"), 1);
  EXPECT_EQ(CountEvents("end", "fail"), 0);  // a death after the end would find gameEnd set
}

// Each gate holds the timer; only the pause stops the world with it.
TEST_F(StageFlow, PopUpHoldsTheTimerWhileThePauseStopsTime) {
  ASSERT_TRUE(StartStage(1.0f));
  FixedSteps(5);
  const float before = stage->activeTime;
  const float fixedBefore = kx::Time::fixedTime();
  stage->gamePopupState = true;
  FixedSteps(25);
  EXPECT_EQ(stage->activeTime, before);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_NEAR(kx::Time::fixedTime() - fixedBefore, 0.5f, 1e-3f);  // physics went on
  stage->gamePopupState = false;
  FixedSteps(5);
  EXPECT_NEAR(stage->activeTime, before + 0.1f, 1e-4f);

  stage->GamePause();
  EXPECT_TRUE(stage->gamePause);
  EXPECT_TRUE(stick->GamePause);
  EXPECT_TRUE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 0.0f);
  const float paused = stage->activeTime;
  FixedSteps(25);
  EXPECT_EQ(stage->activeTime, paused);
  stage->GameResume();
  EXPECT_FALSE(stage->gamePause || stick->GamePause || ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  // The interface's pop-ups pause through the controller.
  ui->OpenHealAdsPop();
  EXPECT_TRUE(stage->gamePause && stick->GamePause && ui->gamePause);
  ui->CancelHealAdsPop();
  EXPECT_FALSE(stage->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);

  for (bool InGameCore::*gate : {&InGameCore::gameClear, &InGameCore::gameEnd}) {
    const float held = stage->activeTime;
    stage->*gate = true;
    FixedSteps(10);
    EXPECT_EQ(stage->activeTime, held);
    stage->*gate = false;
  }
}

// A body whose experience factor is 1.5: three kills of 7 add 10 each (10.5 truncated).
TEST_F(StageFlow, ExperienceIsScaledByTheBodyAndTruncatedPerKill) {
  ASSERT_TRUE(StartStage(1.0f));
  body()->levelUpData.getExp = 1.5f;
  for (int kill = 0; kill < 3; ++kill) stage->GainExp(7);
  EXPECT_EQ(stage->GetExp(), 30);
  EXPECT_EQ(ui->uiGetEXP->text, "30");
  // Developer mode keeps the player record out of it.
  const int before = state->user.exp;
  stage->SyncExp();
  EXPECT_EQ(state->user.exp, before);
}

TEST_F(StageFlow, ZoomInEndsAtSixWhateverTheSizeBefore) {
  ASSERT_TRUE(StartStage(1.0f));
  kx::Camera* camera = PlayerCam();
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->orthographicSize, 6.0f);
  stage->StartZoomAction();
  Seconds(0.6f);
  EXPECT_NEAR(camera->orthographicSize, 6.0f + 0.3f * 6.0f, 0.15f);  // time x rate, frame-wise
  stage->EndZoomAction();
  Seconds(0.6f);
  EXPECT_EQ(camera->orthographicSize, 6.0f);

  camera->orthographicSize = 11.37f;
  stage->EndZoomAction();
  Seconds(0.6f);
  EXPECT_EQ(camera->orthographicSize, 6.0f);

  // A dash that ends before its zoom-out has: the zoom-in takes over and still ends at 6.
  stage->zoomInTime = 0.1f;
  stage->StartZoomAction();
  Seconds(0.06f);
  stage->EndZoomAction();
  Seconds(1.0f);
  EXPECT_EQ(camera->orthographicSize, 6.0f);
}

// The cameras trail by an eighth of the distance per frame, whatever the frame time; the
// super-snipe moves the player camera to its target and back.
TEST_F(StageFlow, CamerasTrailByAnEighthPerFrameAndTheSnipeRetargets) {
  ASSERT_TRUE(StartStage(1.0f));
  kx::GameObject* target = kx::GameObject::Create("SnipeTarget");
  target->transform()->SetPosition({8.0f, -4.0f, 0.0f});
  MiniMapCamera* mini = stage->miniMapCamera.Get();
  mini->SetTrackingTarget(target);
  mini->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  h->SetFrameSeconds(0.05);
  h->Step();
  EXPECT_NEAR(mini->transform()->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(mini->transform()->position().y, -0.5f, 1e-5f);
  EXPECT_EQ(mini->transform()->position().z, -10.0f);
  h->SetFrameSeconds(kStep);

  CameraSteering* camera = stage->playerCamera.Get();
  stage->ActiveSuperSniper(target, true);
  EXPECT_EQ(camera->objTarget.Get(), target);
  EXPECT_EQ(camera->transform()->position().x, 8.0f);
  stage->ActiveSuperSniper(target, false);
  kx::GameObject* moving = player()->objMovingMecha.Get();
  EXPECT_EQ(camera->objTarget.Get(), moving);
  EXPECT_EQ(camera->transform()->position().x, moving->transform()->position().x);
}

// The normal start reports 0.2, 0.4 and 1 with its waits between, refreshes the displays,
// builds the player's own machine, and raises the ready flag 2 s after it ends.
TEST_F(StageFlow, NormalStartProgressAndTheReadyFlagTwoSecondsLater) {
  Boot({.form = StartForm::Normal});
  state->user.fillData = true;
  state->user.assembleData = factory->dummyPlayer;
  state->user.assembleData.weaponKeyList[0].weaponData.key = "WP_KMD_002";
  state->user.gold = 1234;
  std::vector<std::pair<float, float>> reports;  // (time, progress)
  float last = loading->targetProgress;
  while (reports.size() < 3 && kx::Time::time() < 10.0f) {
    h->Step();
    if (loading->targetProgress != last) {
      last = loading->targetProgress;
      reports.emplace_back(kx::Time::time(), last);
    }
  }
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].second, 0.2f);
  EXPECT_EQ(reports[1].second, 0.4f);
  EXPECT_EQ(reports[2].second, 1.0f);
  EXPECT_NEAR(reports[1].first - reports[0].first, 1.0f, 0.03f);
  EXPECT_GE(reports[2].first - reports[1].first, 3.0f);  // the assembly and two more seconds
  EXPECT_EQ(ui->uiGold->text, "1,234");
  EXPECT_EQ(factory->inGamePlayer.weaponKeyList[0].weaponData.key, "WP_KMD_002");

  // Running (time scale 1) but not ready until 2 s after the start's end, one frame later.
  const float ended = reports[2].first + kStep;
  ASSERT_TRUE(h->RunUntil([&] { return kx::Time::time() >= ended + 1.9f; }, 200));
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
  EXPECT_FALSE(stage->isInGameCoreReady);
  EXPECT_EQ(stage->activeTime, 0.0f);
  ASSERT_TRUE(h->RunUntil([&] { return kx::Time::time() >= ended + 2.02f; }, 200));
  EXPECT_TRUE(stage->isInGameCoreReady);

  // Outside developer mode the stage's experience reaches the record.
  stage->gainExp = 25;
  const int before = state->user.exp;
  stage->SyncExp();
  EXPECT_EQ(state->user.exp, before + 25);
}

// A tutorial stage: the shorter start, no timer and no experience.
TEST_F(StageFlow, TutorialStagesNeverTimeOrGainExperience) {
  Boot({.form = StartForm::Tutorial});
  ASSERT_TRUE(StartStage(8.0f));
  const std::string shown = TimerText()->text;
  Seconds(3.0f);
  EXPECT_EQ(stage->activeTime, 0.0f);
  EXPECT_EQ(TimerText()->text, shown);
  body()->levelUpData.getExp = 2.0f;
  stage->GainExp(50);
  EXPECT_EQ(stage->GetExp(), 0);
}

}  // namespace
}  // namespace battle_test

/*
 * Runs a stage from loading to time-over. Start picks a start form; each waits for Core, makes the
 * pools, has the factory build the player's machine and only then points the cameras. FixedUpdate
 * counts the stage timer once isInGameCoreReady is set, and holds it while the game is paused,
 * ended, cleared or showing a pop-up. The player is looked up through MechaFactory at each use, so
 * those helpers give null when there is no machine. Experience gathers in gainExp during play and
 * reaches the user's record through SyncExp.
 */
#include "battle/in_game_core.h"

#include <memory>
#include <optional>

#include "battle/mecha_body.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/io/time_span.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/input/joystick.h"
#include "foundation/loading/loading_links.h"
#include "foundation/loading/loading_ui.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

kx::Ref<InGameCore> InGameCore::instance;

KX_COMPONENT(InGameCore, mechaFactory, playerCamera, miniMapCamera, isInGameCoreReady,
             clearDialogueKey, enemyKillType, stageKillCount, stageTime, activeTime, gamePause,
             gameEnd, gameLimitTime, timeText, gainExp, gameClear, gamePopupState, isTutorialScene,
             zoomOutTime, zoomOutRate, zoomInTime, zoomInRate, material, invisibleMat,
             objAreaBombSkill, objFlameRingSkill, objTurretSkill, objDashSkill, objDroneBody,
             objDroneSample, objStealth, objDroneHPBar, StageBGM, ClearBGM, FailBGM);

namespace {

/// The timer's warning colour between 30 and 10 seconds.
constexpr kx::Color kOrange{1.0f, 0.35f, 0.0f, 1.0f};

// The loading screen lives below the battle world; it reads the stage through these.
class StageLoadingLinks final : public LoadingLinks {
 public:
  // The links look the core up on each call instead of keeping a pointer: OnDestroy does not take
  // them down, so they can be asked when no stage exists and then answer false or nothing.
  bool IsStageReady() override {
    const InGameCore* core = InGameCore::instance.Get();
    return core != nullptr && core->isInGameCoreReady;
  }
  std::optional<kx::Vector3> StagePosition() override {
    const InGameCore* core = InGameCore::instance.Get();
    if (core == nullptr) return std::nullopt;
    return core->transform()->position();
  }
  std::optional<kx::Vector3> PlayerCameraPosition() override {
    const InGameCore* core = InGameCore::instance.Get();
    const CameraSteering* camera = core != nullptr ? core->playerCamera.Get() : nullptr;
    if (camera == nullptr) return std::nullopt;
    return camera->transform()->position();
  }
};

bool IsDeveloperMode() {
  const GameEngine* engine = GameEngine::instance.Get();
  return engine != nullptr && engine->isDev;
}

void SetLoadingProgress(float progress) {
  if (SceneLoadingManager* loading = Core::LOADING()) loading->targetProgress = progress;
}

Player* ThePlayer() {
  const MechaFactory* factory = MechaFactory::instance.Get();
  const kx::GameObject* obj = factory != nullptr ? factory->objPlayer.Get() : nullptr;
  return obj != nullptr ? obj->GetComponent<Player>() : nullptr;
}

kx::GameObject* MovingPart() {
  const Player* player = ThePlayer();
  return player != nullptr ? player->objMovingMecha.Get() : nullptr;
}

}  // namespace

void InGameCore::Awake() {
  // A second core in the scene stays passive here: the first one keeps the instance and its
  // loading links.
  if (instance) return;
  instance = this;
  LoadingLinks::Install(std::make_unique<StageLoadingLinks>());
}

void InGameCore::OnDestroy() {
  // Only the registered core clears the instance, so destroying a duplicate leaves the real one in
  // place.
  if (instance.Get() == this) instance.Reset();
}

void InGameCore::Start() {
  // The tutorial flag is tested first, so a tutorial scene uses the tutorial start even in
  // developer mode.
  if (isTutorialScene)
    StartRoutine(TimedStart(true));
  else if (IsDeveloperMode())
    StartRoutine(DeveloperStart());
  else
    StartRoutine(TimedStart(false));
}

// --- the three start forms -----------------------------------------------------------------------

kx::Routine InGameCore::BeginStart(bool moveBlackScreen) {
  // Shared opening of every start form. The cover is moved onto the stage before the wait for
  // Core, so it is in place while the stage is still being built.
  gainExp = 0;
  if (moveBlackScreen)
    if (LoadingUI* loading = LoadingUI::instance.Get())
      if (kx::GameObject* cover = loading->blackScreen.Get())
        cover->transform()->SetPosition(transform()->position());
  co_await kx::WaitUntil{[] { return Core::instance && Core::instance->isCoreReady; }};
  co_await kx::NextFrame{};  // the end of the frame
}

// The fixed waits add up to 4 s in a normal start (four of 1 s) and 1.5 s in a tutorial (three of
// 0.5 s), on top of the assembly and kCoreReadyDelay.
kx::Routine InGameCore::TimedStart(bool tutorial) {
  // The tutorial start is the normal one with shorter waits, its own machine and no refresh
  // of the nut and experience displays.
  const float wait = tutorial ? 0.5f : 1.0f;
  const StateManager* state = Core::STATE();
  const std::string scene = state != nullptr ? state->currentPlayScene : std::string();
  // Without a state manager the scene name is empty, neither test matches and the cover stays
  // where it is.
  const bool coverHere =
      tutorial ? scene == "Tutorial_1" || scene == "Tutorial_2" || scene == "Tutorial_3"
               : scene.starts_with("Stage");
  co_await BeginStart(coverHere);
  SetLoadingProgress(kPoolsBuiltProgress);
  // The pools are made before the machine is assembled, in the developer start too; keep that
  // order, so pooled objects are available to whatever the assembly sets up.
  MakePools();
  co_await kx::WaitSeconds{wait};
  SetLoadingProgress(kWaitedProgress);
  co_await kx::WaitSeconds{wait};
  // Awaited to the end, because the cameras below track the player's moving part, which is looked
  // up through the factory's player object.
  if (MechaFactory* factory = mechaFactory.Get()) {
    if (tutorial)
      co_await factory->AssemblePlayerMechaTutorial();
    else
      co_await factory->AssemblePlayerMecha();
  }
  if (!tutorial) co_await kx::WaitSeconds{1.0f};
  PointCamerasAndPlayMusic();
  co_await kx::WaitSeconds{wait};
  SetLoadingProgress(kBuiltProgress);
  if (!tutorial) {
    StageInterface::UpdateNut();
    StageInterface::UpdateExp();
  }
  // Taken before the timer can run: RunTimer overwrites the label's colour and needs originColor
  // to restore it.
  CaptureOriginColor();
  co_await kx::NextFrame{};
  Invoke(
      "CoreReady", [this] { CoreReady(); }, kCoreReadyDelay);
  GameResume();
}

// Goes straight through without the timed waits, loading progress or display refreshes, and raises
// isInGameCoreReady itself instead of scheduling CoreReady.
kx::Routine InGameCore::DeveloperStart() {
  co_await BeginStart(false);
  MakePools();
  if (MechaFactory* factory = mechaFactory.Get()) co_await factory->AssemblePlayerMechaDev();
  PointCamerasAndPlayMusic();
  CaptureOriginColor();
  co_await kx::NextFrame{};
  isInGameCoreReady = true;
  GameResume();
}

void InGameCore::MakePools() {
  if (KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get()) pools->MakeObjectPool();
  if (KxUIObjectPoolManager* pools = KxUIObjectPoolManager::instance.Get()) pools->MakeObjectPool();
}

void InGameCore::PointCamerasAndPlayMusic() {
  // Null when no machine was built; the cameras are then still marked ready, with no target.
  kx::GameObject* moving = MovingPart();
  if (CameraSteering* camera = playerCamera.Get()) {
    camera->SetTrackingTarget(moving);
    camera->isReady = true;
  }
  if (MiniMapCamera* camera = miniMapCamera.Get()) {
    camera->SetTrackingTarget(moving);
    camera->isReady = true;
  }
  SoundManager* sound = Core::SOUND();
  const ResourceManager* rss = Core::RSS();
  // The cameras are already set by now, so a stage without a music clip loses only its music.
  if (sound == nullptr || rss == nullptr || StageBGM.audioClip.empty()) return;
  sound->PlayBGM(
      rss->LoadAudioClip(SoundManager::kMusicPath, StageBGM.audioClip),
      rss->LoadAudioMixer(SoundManager::kMixerPath, SoundManager::kInGameMixer, StageBGM.mixer),
      false);
}

void InGameCore::CaptureOriginColor() {
  const kx::TweenAnimation* tween = timeText.Get();
  if (const kx::Text* text = tween != nullptr ? tween->GetComponent<kx::Text>() : nullptr)
    originColor = text->color;
}

// --- pause -------------------------------------------------------------------------------------

void InGameCore::GamePause() {
  // Pauses are not counted: one GameResume ends any number of GamePause calls. The flag also holds
  // the stage timer directly, apart from the time scale.
  gamePause = true;
  if (Joystick* stick = Joystick::instance.Get()) stick->SetGamePause(true);
  StageInterface::SetGamePause(true);
  kx::Time::SetTimeScale(0.0f);
}

void InGameCore::GameResume() {
  gamePause = false;
  if (Joystick* stick = Joystick::instance.Get()) stick->SetGamePause(false);
  StageInterface::SetGamePause(false);
  kx::Time::SetTimeScale(1.0f);
}

// --- the stage timer ---------------------------------------------------------------------------

std::string InGameCore::TimerText(float remaining) {
  // Written as a negated test so that NaN also ends up here, along with zero and negative times.
  if (!(remaining > 0.0f)) return "00:00";
  // Only minutes and seconds show; a limit of days would not fit the span's ticks anyway.
  constexpr float kLongest = 86400.0f * 365.0f;
  const kx::TimeSpan span = kx::TimeSpan::FromSeconds(remaining < kLongest ? remaining : kLongest);
  // Holds for 0 to 99 only, which minutes and seconds keep to: 7 gives "07".
  const auto two = [](int v) {
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
  };
  // 125.7 s gives "02:05", the fraction being cut off. Whole hours are dropped, so 3725 s (1 h 2
  // min 5 s) reads "02:05" as well.
  return two(span.Minutes()) + ":" + two(span.Seconds());
}

void InGameCore::SetTimerColor(kx::Color color) {
  const kx::TweenAnimation* tween = timeText.Get();
  if (kx::Text* text = tween != nullptr ? tween->GetComponent<kx::Text>() : nullptr)
    text->color = color;
}

void InGameCore::FixedUpdate() {
  // Time spent in any of these states is not added to activeTime, so loading, pauses and pop-ups
  // cost the player nothing.
  if (gamePause || !isInGameCoreReady || gameEnd || gameClear || gamePopupState || isTutorialScene)
    return;
  RunTimer();
}

void InGameCore::RunTimer() {
  activeTime += kx::Time::fixedDeltaTime();
  const float remaining = stageTime - activeTime;
  StageInterface::SetTimer(TimerText(remaining));
  // Red is tested before orange because a time this short would pass the orange test too.
  // gameLimitTime makes the switch happen once; restarting the tween at every fixed step would
  // keep it at its beginning.
  if (remaining <= kRedSeconds) {
    if (!gameLimitTime) {
      gameLimitTime = true;
      SetTimerColor(kx::Color::red());
      if (kx::TweenAnimation* tween = timeText.Get()) tween->DORestart();
    }
  } else if (remaining <= kOrangeSeconds) {
    SetTimerColor(kOrange);
  } else {
    SetTimerColor(originColor);
  }
  if (remaining <= 0.0f) {
    // Set before the player is destroyed: from the next fixed step on FixedUpdate returns early,
    // so the time-over runs once.
    gameEnd = true;
    if (Player* player = ThePlayer()) player->TimeOverDestroyPlayer();
    StageInterface::GameTimeOver();
  }
}

int InGameCore::GetRemainingTime() const {
  // The cast cuts toward zero: 9.7 s left gives 9, and the slight overshoot at time-over, such as
  // -0.01, gives 0.
  return static_cast<int>(stageTime - activeTime);
}

// --- experience --------------------------------------------------------------------------------

void InGameCore::GainExp(int exp) {
  if (isTutorialScene) return;
  const PlayerHPState* panel = StageInterface::HealthPanel();
  const kx::GameObject* bodyObject = panel != nullptr ? panel->objBody.Get() : nullptr;
  const MechaBody* body = bodyObject != nullptr ? bodyObject->GetComponent<MechaBody>() : nullptr;
  if (body == nullptr) {
    kx::Debug::Log("InGameCore.GainExp: no player body on the health panel; nothing gained");
    return;
  }
  const float scaled = static_cast<float>(exp) * body->levelUpData.getExp;
  // The fraction is lost at each gain, not once at the end: with a getExp of 1.1, three gains of 5
  // add 5 each, 15 in all, while one gain of 15 adds 16.
  gainExp += static_cast<int>(scaled);
  StageInterface::UpdateExp();
}

void InGameCore::SyncExp() {
  if (IsDeveloperMode()) return;
  // gainExp is not cleared here, so each call adds the whole stage total again; call it once per
  // stage.
  if (StateManager* state = Core::STATE()) state->user.exp += gainExp;
}

// --- cameras -----------------------------------------------------------------------------------

kx::Camera* InGameCore::PlayerCamera() const {
  const CameraSteering* steering = playerCamera.Get();
  return steering != nullptr ? steering->GetComponent<kx::Camera>() : nullptr;
}

void InGameCore::ShakingPlayerCamera() {
  // A request made while a shake is running is ignored rather than restarting it.
  if (shakeCam) return;
  shakeCam = true;
  const CameraSteering* camera = playerCamera.Get();
  // The tween sits on the camera's parent, so the shake moves the rig and leaves the camera's own
  // tracking position alone.
  kx::Transform* rig = camera != nullptr ? camera->transform()->parent() : nullptr;
  kx::TweenAnimation* shake =
      rig != nullptr ? rig->gameObject()->GetComponent<kx::TweenAnimation>() : nullptr;
  if (shake == nullptr) {
    // No shake rig in this scene: nothing moves, and the next shake may start at once.
    shakeCam = false;
    return;
  }
  // Set before the restart so that the end of this shake is reported. The callback checks its
  // reference, since the core may be gone when the tween completes.
  shake->onComplete = [self = kx::Ref<InGameCore>(this)] {
    if (InGameCore* core = self.Get()) core->ShakingComplete();
  };
  shake->DORestart();
}

void InGameCore::StartZoomAction() {
  // Both zooms change orthographicSize step by step, so the running one is stopped first;
  // otherwise they would work against each other.
  StopRoutine(zoom_);
  zoom_ = StartRoutine(ZoomOut());
}

void InGameCore::EndZoomAction() {
  StopRoutine(zoom_);
  zoom_ = StartRoutine(ZoomIn());
}

kx::Routine InGameCore::ZoomOut() {
  float t = zoomOutTime;
  // Whole frames are applied, so the total can pass zoomOutTime * zoomOutRate: 0.5 s at rate 4 in
  // frames of 0.2 s takes three steps and adds 2.4, not 2.
  while (t > 0.0f) {
    const float dt = kx::Time::deltaTime();
    t -= dt;
    if (kx::Camera* camera = PlayerCamera()) camera->orthographicSize += dt * zoomOutRate;
    co_await kx::NextFrame{};
  }
}

kx::Routine InGameCore::ZoomIn() {
  float t = zoomInTime;
  while (t > 0.0f) {
    const float dt = kx::Time::deltaTime();
    t -= dt;
    if (kx::Camera* camera = PlayerCamera()) camera->orthographicSize -= dt * zoomInRate;
    co_await kx::NextFrame{};
  }
  // Snaps to the rest size, which removes frame overshoot and the remainder of a zoom-out that was
  // cut short.
  if (kx::Camera* camera = PlayerCamera()) camera->orthographicSize = kZoomRestSize;
}

void InGameCore::ActiveSuperSniper(kx::GameObject* target, bool set) {
  CameraSteering* camera = playerCamera.Get();
  if (camera == nullptr) return;
  // Switching off ignores `target` and returns to the player's moving part, looked up afresh.
  camera->SetTrackingTarget(set ? target : MovingPart());
}

#pragma once
// The stage controller, one per stage scene. Before its first frame it starts the stage in one
// of three forms (normal, developer, tutorial: see Start), each a routine that builds the pools
// and the player's machine, points the cameras and starts the music, and ends with GameResume.
// Afterwards it runs the stage timer on the physics step, pauses and resumes the stage, collects
// the stage's experience, keeps the per-slot damage sums and the end flags every battle part
// consults, and zooms and shakes the player camera. It reaches the stage interface only through
// StageInterface.

#include <map>
#include <string>

#include "battle/camera_steering.h"
#include "battle/mini_map_camera.h"
#include "engine/anim/material.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "foundation/sound/sound_pack_link.h"

class MechaFactory;

class InGameCore final : public kx::Component {
 public:
  /// Loading progress the normal and tutorial starts report, in order.
  static constexpr float kPoolsBuiltProgress = 0.2f;
  static constexpr float kWaitedProgress = 0.4f;
  static constexpr float kBuiltProgress = 1.0f;
  /// Seconds from the end of a normal or tutorial start to the ready flag.
  static constexpr float kCoreReadyDelay = 2.0f;
  /// Remaining seconds at or below which the timer turns orange, and red with its tween.
  static constexpr float kOrangeSeconds = 30.0f;
  static constexpr float kRedSeconds = 10.0f;
  /// The player camera's orthographic size after a zoom-in, world units.
  static constexpr float kZoomRestSize = 6.0f;

  /// The first controller that wakes; a later one does not replace it.
  static kx::Ref<InGameCore> instance;

  kx::Ref<MechaFactory> mechaFactory;
  /// The player camera; its parent carries the shake tween, its Camera is zoomed.
  kx::Ref<CameraSteering> playerCamera;
  kx::Ref<MiniMapCamera> miniMapCamera;
  bool isInGameCoreReady = false;  // the stage-ready flag the parts wait for
  std::string clearDialogueKey;    // raised as a dialogue event at the clear; "" for none
  bool enemyKillType = true;       // the stage is cleared by a kill count
  int stageKillCount = 30;         // the kill target
  float stageTime = 0;             // the stage's time limit, seconds
  float activeTime = 0;            // time run so far
  bool gamePause = false;
  bool gameEnd = false;        // ended by death or time-over; set once
  bool gameLimitTime = false;  // the last-ten-seconds warning has started
  /// The tween on the interface's timer text; the text on its object is recoloured.
  kx::Ref<kx::TweenAnimation> timeText;
  /// The timer text's colour as the scene set it, captured at the end of the start.
  kx::Color originColor = kx::Color::white();
  int gainExp = 0;  // experience gained in this stage
  bool gameClear = false;
  bool gamePopupState = false;  // a pop-up holds the stage timer and the tiles
  /// Damage dealt per slot key of the player's weapons (reset when the weapons are mounted).
  std::map<std::string, float> weaponDamageSum;
  bool isTutorialScene = false;
  float zoomOutTime = 0;  // seconds
  float zoomOutRate = 0;  // orthographic-size units per second
  float zoomInTime = 0;
  float zoomInRate = 0;
  /// The hit-flash material (exposes "_FlashAmount": 1 full, 0 none).
  kx::Material material = kx::Material::Load("Flash");
  /// What hidden parts show while the hiding skill runs (drawn see-through).
  kx::Material invisibleMat = kx::Material::Load("Invisible");
  kx::Ref<kx::GameObject> objAreaBombSkill;
  kx::Ref<kx::GameObject> objFlameRingSkill;
  kx::Ref<kx::GameObject> objTurretSkill;
  kx::Ref<kx::GameObject> objDashSkill;
  kx::Ref<kx::GameObject> objDroneBody;
  kx::Ref<kx::GameObject> objDroneSample;  // the drone-point placeholder
  kx::Ref<kx::GameObject> objStealth;
  kx::Ref<kx::GameObject> objDroneHPBar;
  SoundPackLink StageBGM;
  SoundPackLink ClearBGM;  // played by the stage interface
  SoundPackLink FailBGM;   // played by the stage interface
  bool shakeCam = false;   // a camera shake is running

  bool IsGameEnd() const { return gameEnd; }
  void GameEnd() { gameEnd = true; }
  /// When no shake runs: shakeCam set and the shake tween on the camera's parent restarted.
  void ShakingPlayerCamera();
  void ShakingComplete() { shakeCam = false; }
  void CoreReady() { isInGameCoreReady = true; }
  /// Pauses the stage, the joystick and the interface (time scale 0); GameResume undoes it.
  void GamePause();
  void GameResume();
  /// The player camera's zoom-out over zoomOutTime; EndZoomAction zooms in and ends at size 6.
  void StartZoomAction();
  void EndZoomAction();
  /// stageTime - activeTime, truncated toward zero.
  int GetRemainingTime() const;
  /// One destroyed enemy's reward, scaled by the player body's experience factor (nothing in a
  /// tutorial stage).
  void GainExp(int exp);
  int GetExp() const { return gainExp; }
  /// Hands the stage's experience to the player record (not in developer mode).
  void SyncExp();
  /// With `set` the player camera follows `target`; without it, the player's moving part.
  void ActiveSuperSniper(kx::GameObject* target, bool set);

  /// The Camera of the player camera, or null.
  kx::Camera* PlayerCamera() const;
  /// "mm:ss" of a remaining time: minutes and whole seconds, 00:00 below zero.
  static std::string TimerText(float remaining);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  /// The normal start, or with `tutorial` the tutorial start.
  kx::Routine TimedStart(bool tutorial);
  kx::Routine DeveloperStart();
  /// Steps 1 and 2 of every start: experience zeroed, the black screen placed, Core ready.
  kx::Routine BeginStart(bool moveBlackScreen);
  void MakePools();
  /// Both cameras on the player's moving part, and the stage music.
  void PointCamerasAndPlayMusic();
  void CaptureOriginColor();
  void SetTimerColor(kx::Color color);
  void RunTimer();
  kx::Routine ZoomOut();
  kx::Routine ZoomIn();

  /// The zoom running now: a new zoom ends it, so a zoom-in always ends at kZoomRestSize.
  kx::RoutineHandle zoom_;
};

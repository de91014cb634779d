#pragma once
// The stage controller, declared with what the machine parts read: the stage flags, the two
// part materials, the per-slot damage sums, the skill templates, the player camera and its
// shake. The stage flow (start forms, timer, zooms, pause) joins with the stage controller.

#include <map>
#include <string>

#include "engine/anim/material.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_animation.h"

class MechaFactory;

class InGameCore final : public kx::Component {
 public:
  /// The first controller that wakes; a later one does not replace it.
  static kx::Ref<InGameCore> instance;

  kx::Ref<MechaFactory> mechaFactory;
  /// The player camera (its renderer-visibility test reads it); its parent carries the shake.
  kx::Ref<kx::Camera> playerCamera;
  bool isInGameCoreReady = false;  // the stage-ready flag the parts wait for
  bool gamePause = false;
  bool gameEnd = false;  // ended by death or time-over; set once
  bool gameClear = false;
  /// Damage dealt per slot key of the player's weapons (reset when the weapons are mounted).
  std::map<std::string, float> weaponDamageSum;
  bool isTutorialScene = false;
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
  bool shakeCam = false;  // a camera shake is running
  // What the stage interface reads and writes of the stage run.
  bool enemyKillType = false;    // the stage is cleared by a kill count
  int stageKillCount = 30;       // the kill target
  int gainExp = 0;               // experience gained in this stage
  std::string clearDialogueKey;  // raised as a dialogue event at the clear; "" for none
  bool gamePopupState = false;   // a pop-up holds the stage timer and the tiles
  float stageTime = 0;           // the stage's time limit, seconds
  float activeTime = 0;          // time run so far
  bool gameLimitTime = false;    // the last-ten-seconds warning has started

  bool IsGameEnd() const { return gameEnd; }
  void GameEnd() { gameEnd = true; }
  /// When no shake runs: shakeCam set and the shake tween on the camera's parent restarted.
  void ShakingPlayerCamera();
  void ShakingComplete() { shakeCam = false; }
  void CoreReady() { isInGameCoreReady = true; }
  /// Pauses the stage, the joystick and the interface (time scale 0); GameResume undoes it.
  void GamePause();
  void GameResume();
  void StartZoomAction();
  void EndZoomAction();
  int GetRemainingTime() const;
  /// One destroyed enemy's reward, scaled by the player body's experience factor.
  void GainExp(int exp);
  int GetExp() const { return gainExp; }
  /// Hands the stage's experience to the player record.
  void SyncExp();
  /// With `set` the player camera follows `target`; without it, the player's moving part.
  void ActiveSuperSniper(kx::GameObject* target, bool set);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

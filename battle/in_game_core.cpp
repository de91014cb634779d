#include "battle/in_game_core.h"

#include "battle/mecha_factory.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

kx::Ref<InGameCore> InGameCore::instance;

KX_COMPONENT(InGameCore, mechaFactory, playerCamera, isInGameCoreReady, gamePause, gameEnd,
             gameClear, isTutorialScene, material, invisibleMat, objAreaBombSkill,
             objFlameRingSkill, objTurretSkill, objDashSkill, objDroneBody, objDroneSample,
             objStealth, objDroneHPBar);

void InGameCore::Awake() {
  if (!instance) instance = this;
}

void InGameCore::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void InGameCore::ShakingPlayerCamera() {
  if (shakeCam) return;
  shakeCam = true;
  kx::Camera* camera = playerCamera.Get();
  kx::Transform* rig = camera != nullptr ? camera->transform()->parent() : nullptr;
  kx::TweenAnimation* shake =
      rig != nullptr ? rig->gameObject()->GetComponent<kx::TweenAnimation>() : nullptr;
  if (shake == nullptr) {
    // No shake rig in this scene: nothing moves, and the next shake may start at once.
    shakeCam = false;
    return;
  }
  shake->onComplete = [self = kx::Ref<InGameCore>(this)] {
    if (InGameCore* core = self.Get()) core->ShakingComplete();
  };
  shake->DORestart();
}

// The stage flow below is filled in with the stage controller.
void InGameCore::GamePause() {
  gamePause = true;
}
void InGameCore::GameResume() {
  gamePause = false;
}
void InGameCore::StartZoomAction() {}
void InGameCore::EndZoomAction() {}
int InGameCore::GetRemainingTime() const {
  return static_cast<int>(stageTime - activeTime);
}
void InGameCore::GainExp(int exp) {
  gainExp += exp;
}
void InGameCore::SyncExp() {}
void InGameCore::ActiveSuperSniper(kx::GameObject* target, bool set) {
  (void)target;
  (void)set;
}

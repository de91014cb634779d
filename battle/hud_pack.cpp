/*
 * Placing a bar and placing its damage numbers both rest on LocalPointOf, which maps a world
 * position into the parent rectangle. The bar has no update of its own: its owner calls Following
 * whenever the target may have moved.
 */
#include "battle/hud_pack.h"

#include "battle/damage_text.h"
#include "battle/in_game_core.h"
#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "foundation/pools/kx_ui_object_pool_manager.h"

KX_COMPONENT(HUDPack, uiGage, objHPBar, damageEffect, objSteering, hitAnim, level);

kx::Camera* HUDPack::PlayerCamera() {
  if (InGameCore::instance)
    if (kx::Camera* camera = InGameCore::instance->PlayerCamera()) return camera;
  return kx::Camera::main();
}

bool HUDPack::LocalPointOf(kx::GameObject* target, kx::Vector2* local) {
  kx::Camera* camera = PlayerCamera();
  auto* parentRect = dynamic_cast<kx::RectTransform*>(transform()->parent());
  // On this path `local` is left unwritten, so callers must test the result before using it.
  if (target == nullptr || camera == nullptr || parentRect == nullptr) return false;
  const kx::Vector3 screen = camera->WorldToScreenPoint(target->transform()->position());
  return kx::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      parentRect, kx::Vector2{screen.x, screen.y}, camera, local);
}

void HUDPack::SetSteeringTarget(kx::GameObject* target) {
  objSteering = target;
  // Placed before it is shown, so the bar does not appear at its old spot first. A null target
  // still shows the bar, where it last was.
  Following();
  SetHPBar(true);
}

void HUDPack::Following() {
  Following(objSteering.Get());
}

void HUDPack::Following(kx::GameObject* target) {
  kx::Vector2 local;
  // A target that cannot be mapped leaves the bar at its last position.
  if (!LocalPointOf(target, &local)) return;
  if (auto* rect = dynamic_cast<kx::RectTransform*>(transform())) rect->anchoredPosition = local;
}

void HUDPack::SetGage(float fill) {
  if (uiGage) uiGage->SetFillAmount(fill);
}

void HUDPack::SetHPBar(bool set) {
  if (objHPBar) objHPBar->SetActive(set);
}

void HUDPack::HitEffect() {
  if (hitAnim) hitAnim->DORestart();
}

void HUDPack::SetLevelText(int value) {
  if (level) level->text = std::to_string(value);
}

void HUDPack::MakeDamageText(int damage) {
  kx::Vector2 local;
  // Without a mapped target or a UI pool manager the number is dropped silently; the damage itself
  // is not touched here.
  if (!LocalPointOf(objSteering.Get(), &local) || !KxUIObjectPoolManager::instance) return;
  kx::GameObject* copy = KxUIObjectPoolManager::instance->SpawnObject(
      damageEffect, kx::Vector3{local.x, local.y, 0.0f}, 0.0f, transform());
  if (copy == nullptr) return;
  if (auto* text = copy->GetComponent<DamageText>()) text->SetText(damage);
}

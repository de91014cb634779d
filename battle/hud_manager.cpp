/*
 * Both makers share MakeFrom and differ only in the template. The copy is hidden before it is
 * returned, so an unfilled bar does not show and the caller has to switch it on.
 */
#include "battle/hud_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

KX_COMPONENT(HUDManager, objHudPack, objHudPackDrone, objPlayerHudPack);

kx::GameObject* HUDManager::MakeFrom(kx::GameObject* prefab) {
  if (prefab == nullptr) return nullptr;
  kx::GameObject* pack = kx::Object::Instantiate(prefab, transform()->position(),
                                                 transform()->rotation(), transform());
  if (pack != nullptr) pack->SetActive(false);
  return pack;
}

kx::GameObject* HUDManager::MakeHudPack() {
  return MakeFrom(objHudPack.Get());
}

kx::GameObject* HUDManager::MakeHudPackDrone() {
  return MakeFrom(objHudPackDrone.Get());
}

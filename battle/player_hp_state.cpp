/*
 * Shows the health of the player's linked parts on the panel's gauges and runs the refill of
 * destroyed ones. Awake builds the slot maps, linking supplies the parts, and the Calc methods
 * copy health rates into the images. Weapon refills are passed to the gauge's WeaponGageLinker,
 * while the wheel's runs here as a routine whose handle lets it be restarted or stopped.
 */
#include "battle/player_hp_state.h"

#include "battle/mecha.h"
#include "battle/weapon_gage_linker.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"

KX_COMPONENT(PlayerHPState, uiWeapons, uiWheel, uiBody, objWeapon);

namespace {

Mecha* MechaOf(kx::GameObject* obj) {
  return obj != nullptr ? obj->GetComponent<Mecha>() : nullptr;
}

// With the image or the part missing, the gauge keeps its last fill and does not drop to zero.
void Fill(kx::Image* image, Mecha* part) {
  if (image != nullptr && part != nullptr) image->SetFillAmount(part->GetMechaHPRate());
}

}  // namespace

void PlayerHPState::Awake() {
  weaponHPLinkers.clear();
  if (objWeapon)
    for (WeaponHPLinker* linker : objWeapon->GetComponentsInChildren<WeaponHPLinker>(true))
      weaponHPLinkers.emplace_back(linker);
  for (std::size_t i = 0; i < weaponHPLinkers.size(); ++i) {
    kx::GameObject* panel = weaponHPLinkers[i]->gameObject();
    dicWeaponsUI[weaponHPLinkers[i]->key] = panel;
    // Panels start hidden; LinkWeapon shows the ones that get a weapon.
    panel->SetActive(false);
    if (i >= uiWeapons.size() || !uiWeapons[i]) {
      kx::Debug::LogError("PlayerHPState: no gauge for slot panel " + weaponHPLinkers[i]->key);
      continue;
    }
    auto* gage = uiWeapons[i]->gameObject()->GetComponent<WeaponGageLinker>();
    if (gage == nullptr) continue;
    // Filed under the gauge's own key, not the panel's, so a lookup by slot finds it only where
    // the two keys agree.
    dicWeaponsGageUI[gage->key] = uiWeapons[i]->gameObject();
    gageCheck[gage->key] = false;
  }
}

void PlayerHPState::LinkWeapon(std::string key, Mecha* weapon) {
  dicWeapons[key] = weapon != nullptr ? weapon->gameObject() : nullptr;
  const auto panel = dicWeaponsUI.find(key);
  if (panel == dicWeaponsUI.end() || !panel->second) {
    kx::Debug::LogError("PlayerHPState: no slot panel for " + key);
    return;
  }
  panel->second->SetActive(true);
}

void PlayerHPState::LinkWheels(Mecha* wheel) {
  if (wheel == nullptr) return;
  objWheels = wheel->gameObject();
  wheelHP = static_cast<int>(wheel->GetMechaHP());
}

void PlayerHPState::LinkBody(Mecha* body) {
  if (body == nullptr) return;
  objBody = body->gameObject();
  bodyHP = static_cast<int>(body->GetMechaHP());
}

void PlayerHPState::DeleteWeapon(std::string key) {
  const auto panel = dicWeaponsUI.find(key);
  if (panel != dicWeaponsUI.end() && panel->second) panel->second->SetActive(false);
  dicWeapons.erase(key);
}

void PlayerHPState::CalcHPState() {
  // Without a wheel or a body the weapon gauges are left alone too.
  if (!objWheels || !objBody) return;
  CalcWheelHPState();
  CalcBodyHPState();
  CalcWeaponHPState();
}

void PlayerHPState::CalcBodyHPState() {
  Fill(uiBody.Get(), MechaOf(objBody.Get()));
}

void PlayerHPState::CalcWheelHPState() {
  Fill(uiWheel.Get(), MechaOf(objWheels.Get()));
}

void PlayerHPState::CalcWeaponHPState() {
  for (const auto& [slot, weapon] : dicWeapons) {
    const auto gage = dicWeaponsGageUI.find(slot);
    if (gage == dicWeaponsGageUI.end() || !gage->second) continue;
    Fill(gage->second->GetComponent<kx::Image>(), MechaOf(weapon.Get()));
  }
}

int PlayerHPState::GetBodyHPRate() {
  Mecha* body = MechaOf(objBody.Get());
  return body != nullptr ? static_cast<int>(body->GetMechaHPRate() * 100.0f) : 0;
}

void PlayerHPState::RespawnGageState() {
  for (const auto& [slot, weapon] : dicWeapons) {
    Mecha* part = MechaOf(weapon.Get());
    // A slot that gageCheck doesn't hold yet is added by operator[] as false, so it counts as not
    // refilling.
    if (part == nullptr || part->GetMechaHPRate() > 0.0f || gageCheck[slot]) continue;
    const auto gage = dicWeaponsGageUI.find(slot);
    if (gage == dicWeaponsGageUI.end() || !gage->second) {
      kx::Debug::LogError("PlayerHPState: no gauge for slot " + slot);
      continue;
    }
    auto* linker = gage->second->GetComponent<WeaponGageLinker>();
    if (linker == nullptr) continue;
    // Marked only once the linker is found, so a slot skipped above is tried again on the next
    // call.
    gageCheck[slot] = true;
    kx::Debug::Log(slot);
    linker->UpGage();
  }
}

void PlayerHPState::WheelUpGage() {
  // Two refills at once would write different fills to the same image, so the running one ends
  // first.
  StopRoutine(wheelRefill_);
  wheelRefill_ = StartRoutine(WheelUpGageRoutine());
}

kx::Routine PlayerHPState::RefillGauge(kx::Ref<kx::Image> image) {
  if (!image) co_return;
  image->color = kRefillGray;
  float t = 0.0f;
  // The first pass empties the gauge, and 3.5 s in it is half full.
  while (t <= kRefillSeconds) {
    // Tested again each frame, as the image can go away while the routine waits.
    if (image) image->SetFillAmount(t / kRefillSeconds);
    t += kx::Time::deltaTime();
    co_await kx::NextFrame{};
  }
  if (image) image->color = kx::Color::white();
}

kx::Routine PlayerHPState::WheelUpGageRoutine() {
  co_await RefillGauge(uiWheel);
}

void PlayerHPState::StopGage() {
  StopRoutine(wheelRefill_);
  wheelRefill_ = {};
  // A stopped routine never reaches its own last step, so the gray has to be removed here; the
  // fill stays where it was.
  if (uiWheel) uiWheel->color = kx::Color::white();
}

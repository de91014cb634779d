/*
 * Equips a drone with a weapon, keeps its health and bar, and takes it apart when it is shot down.
 * SetWeapon has to come first: it fills the health and the saved lists that Hit, ChangeLayer and
 * SetInvisible work from. SetTargetMaker belongs before it, because MakeBar reads the marker while
 * equipping. From then on FixedUpdate keeps the bar in place, and Hit lowers the health until the
 * drone frees its point.
 */
#include "battle/drone_player.h"

#include "battle/hit_flash.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/player_entity.h"
#include "battle/stage_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/physics/collider_2d.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(DronePlayer, objTargetMarker, objBody, weaponScale, weaponData, objHUD, objHPBarPoint,
             barPointOffset, isReady, originHp, hp, nowLevel, droneIndex, objDroneTr,
             originDroneMask, spriteRenderers, originMat);

void DronePlayer::SetWeapon(const std::string& code, std::int64_t id, int level) {
  nowLevel = level;
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr || rss->weaponDataInfo.dicWeaponDataList.count(code) == 0) {
    kx::Debug::LogWarning(name() + ": no weapon row \"" + code + "\" for a drone");
    return;
  }
  kx::Ref<kx::GameObject> prefab = rss->GetWeaponObject(code);
  kx::Transform* parent = objBody ? objBody->transform() : transform();
  kx::GameObject* made = prefab ? kx::Object::Instantiate(prefab, transform()->position(),
                                                          transform()->rotation(), parent)
                                : nullptr;
  Weapon* weapon = made != nullptr ? made->GetComponent<Weapon>() : nullptr;
  if (weapon == nullptr) {
    kx::Debug::LogWarning(name() + ": no weapon template for drone weapon \"" + code + "\"");
    // A template without a Weapon component was still instantiated, so the copy is removed here.
    if (made != nullptr) kx::Object::Destroy(made);
    return;
  }
  made->transform()->SetLocalScale(weaponScale);
  weapon->weaponId = id;
  // The drone's body takes its hits: struck on its own, the weapon would go silent for good,
  // since no body brings a drone's weapon back.
  for (kx::Collider2D* collider : made->GetComponents<kx::Collider2D>())
    collider->SetEnabled(false);
  const WeaponData& row = rss->GetWeaponData(code);
  weapon->SetWeaponData(row, 0, level);
  // The drone starts at full health, and originHp stays as the divisor for the gauge.
  originHp = hp = row.healthPoint;
  weaponData = weapon;
  weapon->DroneInitMecha();
  MakeBar();
  objDroneTr.clear();
  originDroneMask.clear();
  // Taken after the weapon is attached, so its transforms are included. Entry i of originDroneMask
  // belongs to entry i of objDroneTr; both lists have to be filled together.
  for (kx::Transform* t : gameObject()->GetComponentsInChildren<kx::Transform>(true)) {
    objDroneTr.emplace_back(t);
    originDroneMask.push_back(t->gameObject()->layer());
  }
  spriteRenderers.clear();
  originMat.clear();
  // Same pairing for sprites and materials. Sprites added to the drone later are not covered by
  // SetInvisible.
  for (kx::SpriteRenderer* r : gameObject()->GetComponentsInChildren<kx::SpriteRenderer>(true)) {
    spriteRenderers.emplace_back(r);
    originMat.push_back(r->material);
  }
}

// Without a HUD or a pack the drone simply has no bar. Without an anchor template or marker the
// bar is still shown, but FixedUpdate does not move it.
void DronePlayer::MakeBar() {
  HUDManager* hud = StageInterface::HUD();
  kx::GameObject* bar = hud != nullptr ? hud->MakeHudPackDrone() : nullptr;
  HUDPack* pack = bar != nullptr ? bar->GetComponent<HUDPack>() : nullptr;
  if (pack == nullptr) return;
  objHUD = bar;
  pack->SetSteeringTarget(objTargetMarker.Get());
  pack->SetGage(1);
  const InGameCore* core = InGameCore::instance.Get();
  kx::GameObject* marker = objTargetMarker.Get();
  if (core != nullptr && core->objDroneHPBar && marker != nullptr) {
    const kx::Vector3 at = marker->transform()->position() - kx::Vector3{0, kBarDrop, 0};
    const PlayerEntity* player = GetComponentInParent<PlayerEntity>();
    // The anchor hangs under the player, not under the drone, so destroying the drone does not
    // take it along.
    kx::GameObject* anchor = kx::Object::Instantiate(
        core->objDroneHPBar.Get(), at, 0.0f, player != nullptr ? player->transform() : nullptr);
    anchor->SetName("DroneBarPoint");
    objHPBarPoint = anchor;
    // Only the x and y offset is kept. A marker at (2, 3) puts the anchor at (2, 2.4), with z
    // taken from the marker.
    const kx::Vector3 offset = at - marker->transform()->position();
    barPointOffset = {offset.x, offset.y};
    anchor->transform()->SetPosition(AnchorPosition());
    pack->Following(anchor);
  }
  // Shown last, once the gauge and position are set.
  bar->SetActive(true);
}

kx::Vector3 DronePlayer::AnchorPosition() const {
  const kx::GameObject* marker = objTargetMarker.Get();
  const kx::Vector3 at = marker != nullptr ? marker->transform()->position() : kx::Vector3{};
  return {at.x + barPointOffset.x, at.y + barPointOffset.y, at.z};
}

void DronePlayer::FixedUpdate() {
  kx::GameObject* bar = objHUD.Get();
  kx::GameObject* anchor = objHPBarPoint.Get();
  if (bar == nullptr || anchor == nullptr) return;
  // The world position is written again on every physics step, so turns of the player's machine do
  // not swing the bar around the drone.
  anchor->transform()->SetPosition(AnchorPosition());
  if (HUDPack* pack = bar->GetComponent<HUDPack>()) pack->Following(anchor);
}

void DronePlayer::Hit(const DamageData& data, int attackerLevel) {
  const InGameCore* core = InGameCore::instance.Get();
  if (core != nullptr && (core->gameEnd || core->gameClear)) return;
  if (hp <= 0) return;  // already down, gone at the end of the frame
  const Weapon* weapon = weaponData.Get();
  // A drone whose weapon is gone defends with 0.
  const float def = weapon != nullptr ? static_cast<float>(weapon->GetDEF()) : 0.0f;
  hp -= static_cast<float>(
      UtilFunction::CalcDamage(data.damage, def, data.penetration, attackerLevel, nowLevel));
  SetHPGage();
  if (hp > 0) return;
  // The point is released before the drone goes, so another drone can take it. The bar and anchor
  // need their own Destroy calls.
  if (MechaBody* body = GetComponentInParent<MechaBody>()) body->RemoveDrone(droneIndex);
  if (kx::GameObject* bar = objHUD.Get()) kx::Object::Destroy(bar);
  if (kx::GameObject* anchor = objHPBarPoint.Get()) kx::Object::Destroy(anchor);
  kx::Object::Destroy(gameObject());
}

void DronePlayer::SetHPGage() {
  kx::GameObject* bar = objHUD.Get();
  HUDPack* pack = bar != nullptr ? bar->GetComponent<HUDPack>() : nullptr;
  // A health of 30 out of 120 shows as 0.25. The check on originHp avoids dividing by zero before
  // a weapon is equipped.
  if (pack != nullptr && originHp > 0) pack->SetGage(hp / originHp);
}

// The saved layers are those from equipping, not from the last call, so setting a layer twice and
// restoring once still gives the original ones.
void DronePlayer::ChangeLayer(bool set, int layer) {
  for (std::size_t i = 0; i < objDroneTr.size(); ++i) {
    kx::Transform* t = objDroneTr[i].Get();
    if (t == nullptr) continue;
    t->gameObject()->SetLayer(set ? layer : originDroneMask[i]);
  }
}

void DronePlayer::SetInvisible(bool set) {
  // Restoring uses the material saved at equip time; sprites destroyed since then are skipped.
  for (std::size_t i = 0; i < spriteRenderers.size(); ++i)
    if (kx::SpriteRenderer* r = spriteRenderers[i].Get())
      r->material = set ? HitFlash::InvisibleMaterial() : originMat[i];
}

void DronePlayer::SetBarShown(bool shown) {
  if (kx::GameObject* bar = objHUD.Get()) bar->SetActive(shown);
}

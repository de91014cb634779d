/*
 * Runs a machine's body: it levels the body row, mounts weapons and drones, follows the moving
 * part and spreads a hit over the machine. A hit first lowers the body's own hit points, then goes
 * on to the wheel and the mounted weapons, and the root entity is told last. A weapon that is
 * switched off stays in connectWeaponList, and the physics step counts down to its return. Hiding
 * swaps materials and layers for a time, and its flag holds back the hit flashes meanwhile.
 */
#include "battle/mecha_body.h"

#include <algorithm>
#include <cmath>

#include "battle/drone_player.h"
#include "battle/enemy_entity.h"
#include "battle/hit_flash.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/owned_tools.h"
#include "battle/player_entity.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "battle/weapon.h"
#include "battle/wheel.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/audio_follower.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(MechaBody, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer, eOwner, bodyData, levelUpData, weaponSystem, wheelSystem, weaponList,
             objWeaponList, objTransformCenter, isCenterReady, rotateSpeed, weapons,
             connectWeaponList, rootPlayer, rootEnemy, spriteRenderer, isFlashing, flashSpeed,
             originMat, dronePoint, connectWeaponTimer, hidingCheck);

namespace {

// Both hit rules ask this first, so the body loses nothing after a clear or a lost stage. Without
// a stage controller the stage counts as still running.
bool StageOver() {
  const InGameCore* core = InGameCore::instance.Get();
  return core != nullptr && (core->gameEnd || core->gameClear);
}

// A hit with no slot key is left out, so it creates no entry under an empty key. A key not yet in
// the map starts from 0.
void AddToSlotSum(const std::string& slot, float amount) {
  if (slot.empty()) return;
  if (InGameCore* core = InGameCore::instance.Get()) core->weaponDamageSum[slot] += amount;
}

}  // namespace

void MechaBody::Awake() {
  // The base set-up calls the virtual InitMecha, so this first fill uses the levelUpData the
  // object was created with. The row loaded below reaches the hit points only when InitMecha runs
  // again.
  Mecha::Awake();
  if (eOwner == EOwner::AI) {
    // Level 1 is a starting point: RefreshDataFromLevel repeats the step from the same row once
    // another level is given.
    if (const ResourceManager* rss = Core::RSS())
      SetBodyData(rss->GetEnemyBodyData(bodyData.itemCode), 1);
    else
      kx::Debug::LogWarning(name() + ": no data tables; the enemy body keeps its template row");
    // The `true` also gathers weapons on switched-off objects. This list serves levelling,
    // flashing and stopping routines; passing on damage and the return countdown use
    // connectWeaponList.
    weapons.clear();
    for (Weapon* w : GetComponentsInChildren<Weapon>(true)) weapons.emplace_back(w);
  } else {
    weaponSystem = GetComponentInChildren<WeaponSystem>(true);
    wheelSystem = GetComponentInChildren<WheelSystem>(true);
  }
  spriteRenderer = GetComponent<kx::SpriteRenderer>();
  // Taken before a flash or the hiding can change the sprite, since both are given this material
  // as the one to go back to.
  if (kx::SpriteRenderer* r = spriteRenderer.Get()) originMat = r->material;
  isCenterReady = false;
  hidingCheck = false;
}

// The row is kept unlevelled in bodyData and levelUpData is derived from it, so repeated calls do
// not stack levels. Hit points and defence stay as they were until InitMecha runs.
void MechaBody::SetBodyData(const BodyData& data, int level) {
  bodyData = data;
  brand = BrandOf(data.itemCode);
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) {
    kx::Debug::LogWarning(name() + ": no data tables; body data not levelled");
    levelUpData = bodyData;
  } else {
    levelUpData = UtilFunction::GetBodyDataWithLevel(*rss, bodyData, level, brand);
    // The tool works on the row that is already levelled, so the order of the two steps matters.
    // It comes from the assembled body in the player's state, not from `data`.
    if (eOwner == EOwner::Player) {
      if (const StateManager* state = Core::STATE();
          state != nullptr && state->user.assembleData.bodyData.hasTool)
        levelUpData = UtilFunction::GetBodyDataWithTool(
            *rss, levelUpData, state->user.assembleData.bodyData.linkTool, OwnedTools::Lookup());
    }
  }
  rotateSpeed = levelUpData.RotationSpeed;
  // This becomes the layer the body returns to after hiding, so the call belongs at a time when
  // the body is on its normal layer.
  originLayer = gameObject()->layer();
  // Frees the points without touching the drone objects; AttachedDrones skips a point from here
  // on, even if it still holds a link.
  for (DronePoint& point : dronePoint) point.isSet = false;
}

void MechaBody::SetWeaponData(const std::vector<ConnectKeyData>& list) {
  InGameCore* core = InGameCore::instance.Get();
  // The sums restart with a zero entry for each slot in `list`, including a slot whose weapon is
  // skipped below.
  if (core != nullptr) core->weaponDamageSum.clear();
  for (const ConnectKeyData& entry : list) {
    weaponList.push_back(entry);
    if (core != nullptr) core->weaponDamageSum.emplace(entry.slotKey, 0.0f);
  }
  const ResourceManager* rss = Core::RSS();
  for (const ConnectKeyData& entry : weaponList) {
    const std::string& key = entry.weaponData.key;
    ConnectPoint* point = weaponSystem ? weaponSystem->GetPoint(entry.slotKey) : nullptr;
    kx::Ref<kx::GameObject> prefab = rss != nullptr ? rss->GetWeaponObject(key) : nullptr;
    // A skipped entry makes connectWeaponList shorter than weaponList, so an index into one must
    // not be used on the other.
    if (point == nullptr || !prefab) {
      kx::Debug::LogWarning(name() + ": weapon " + key + " on slot \"" + entry.slotKey +
                            "\" skipped (no slot point or no template)");
      continue;
    }
    kx::Transform* at = point->transform();
    kx::GameObject* made = kx::Object::Instantiate(prefab, at->position(), at->rotation(), at);
    Weapon* weapon = made != nullptr ? made->GetComponent<Weapon>() : nullptr;
    if (weapon == nullptr) {
      kx::Debug::LogWarning(name() + ": template of " + key + " has no Weapon");
      continue;
    }
    weapon->weaponId = entry.weaponData.id;
    weapon->weaponSlot = entry.slotKey;
    // rss cannot be null here: without it the prefab is empty and the entry was skipped above. A
    // weapon without a tool passes 0 as its tool.
    weapon->SetWeaponData(rss->GetWeaponData(key),
                          entry.weaponData.hasTool ? entry.weaponData.linkTool[0] : 0,
                          entry.weaponData.level);
    // The two lists grow together: the timer at an index belongs to the weapon at that index.
    // Anything that adds or removes a weapon has to change both.
    connectWeaponList.emplace_back(weapon);
    connectWeaponTimer.push_back(kWeaponReturnSeconds);
    const std::vector<kx::SpriteRenderer*> sprites =
        made->GetComponentsInChildren<kx::SpriteRenderer>();
    // One shift for the whole weapon keeps its sprites in order among themselves: an offset of 2
    // raises each of them by 10.
    for (kx::SpriteRenderer* r : sprites) r->sortingOrder += point->renderingOffset * 5;
    // Beams and aiming lines draw at the weapon's own height (particles have no drawn order here).
    if (!sprites.empty()) {
      const int order = sprites.front()->sortingOrder;
      if (weapon->objLazerImpact) {
        if (kx::LineRenderer* beam = weapon->line.Get()) beam->sortingOrder = order;
      } else if (weapon->objSniperImpact) {
        if (kx::LineRenderer* aim = weapon->sniperLine.Get()) aim->sortingOrder = order;
      }
    }
    if (PlayerHPState* panel = StageInterface::HealthPanel())
      panel->LinkWeapon(entry.slotKey, weapon);
  }
  kx::GameObject* sample = core != nullptr ? core->objDroneSample.Get() : nullptr;
  for (DronePoint& point : dronePoint) {
    kx::GameObject* at = point.objDronePoint.Get();
    if (sample == nullptr || at == nullptr) continue;
    // The placeholder is a child of the body and so moves with it. CreateDrone hides it while the
    // point is taken and RemoveDrone shows it again.
    point.objDroneSample = kx::Object::Instantiate(sample, at->transform()->position(),
                                                   at->transform()->rotation(), transform());
  }
}

void MechaBody::RefreshDataFromLevel(int level) {
  SetBodyData(bodyData, level);
  for (const kx::Ref<Weapon>& w : weapons)
    if (Weapon* weapon = w.Get()) weapon->RefreshDataFromLevel(level);
}

// Until this is called the physics step does nothing, so the body neither follows nor brings
// weapons back.
void MechaBody::SetTransformCenter(kx::GameObject* center) {
  objTransformCenter = center;
  isCenterReady = true;
}

ConnectPoint* MechaBody::GetWheelPoint(const std::string& key) const {
  return wheelSystem ? wheelSystem->GetPoint(key) : nullptr;
}

void MechaBody::SetRootLevel(int level) {
  if (eOwner == EOwner::AI) {
    if (EnemyEntity* e = rootEnemy.Get()) e->entityLevel = level;
  } else if (PlayerEntity* p = rootPlayer.Get()) {
    p->entityLevel = level;
  }
}

int MechaBody::GetRootLevel() const {
  if (eOwner == EOwner::AI) {
    const EnemyEntity* e = rootEnemy.Get();
    return e != nullptr ? e->entityLevel : 1;
  }
  const PlayerEntity* p = rootPlayer.Get();
  return p != nullptr ? p->entityLevel : 1;
}

void MechaBody::InitMecha() {
  // The maxima must be set before the base call, which copies the maximum into the current hit
  // points; in reverse the part would be filled to its old maximum.
  TakeRowStats(levelUpData.healthPoint, levelUpData.defensivePower);
  Mecha::InitMecha();
}

float MechaBody::GetMechaHP() {
  return Mecha::GetMechaHP();
}

// For the player this is the level of the body item, while GetRootLevel gives the entity's level.
// A body with no root linked defends at level 1.
int MechaBody::DefenderLevel() const {
  if (eOwner == EOwner::AI) {
    const EnemyEntity* e = rootEnemy.Get();
    return e != nullptr ? e->entityLevel : 1;
  }
  const PlayerEntity* p = rootPlayer.Get();
  return p != nullptr ? p->mechaData.bodyData.level : 1;
}

Wheel* MechaBody::CenterWheel() const {
  const kx::GameObject* center = objTransformCenter.Get();
  return center != nullptr ? center->GetComponent<Wheel>() : nullptr;
}

// The common end of Hit and TrueHit. `bodyLoss` is what the body loses and `slotAdd` what the
// weapon's sum gains; `passOn` repeats the hit on another part with the incoming data, not with
// the body's loss.
template <class PassOn>
void MechaBody::AfterBodyLoss(const DamageData& data, int bodyLoss, float slotAdd,
                              bool flashWeapons, PassOn passOn) {
  playStatus.UseHP -= static_cast<float>(bodyLoss);
  Wheel* wheel = CenterWheel();
  // Hit points stop at 0, and a body that reaches 0 does not flash. Neither does a hiding one,
  // whose sprite shows the see-through material a flash would disturb.
  if (playStatus.UseHP <= 0) {
    playStatus.UseHP = 0;
  } else if (!hidingCheck) {
    Flash();
    if (flashWeapons)
      for (const kx::Ref<Weapon>& w : weapons)
        if (Weapon* weapon = w.Get()) weapon->Flash();
    if (wheel != nullptr) wheel->Flash();
  }
  // The other parts are hit even when this blow has emptied the body.
  if (wheel != nullptr) passOn(*wheel);
  // A copy: a pass may switch weapons off, never add or remove one.
  const std::vector<kx::Ref<Weapon>> mounted = connectWeaponList;
  for (const kx::Ref<Weapon>& w : mounted)
    if (Weapon* weapon = w.Get()) passOn(*weapon);
  // The root hears of the hit after the wheel and weapons have had theirs, so it sees the
  // machine's state after the whole hit. Damage to the player leaves here and never enters the
  // slot sums.
  if (eOwner == EOwner::Player) {
    if (PlayerEntity* player = rootPlayer.Get()) player->MechaHitProgress();
    return;
  }
  AddToSlotSum(data.slotId, slotAdd);
  if (EnemyEntity* enemy = rootEnemy.Get()) enemy->MechaHitProgress(bodyLoss);
}

void MechaBody::Hit(const DamageData& data, int attackerLevel) {
  if (StageOver()) return;
  if (kx::GameObject* follower = objAudioFollwer.Get())
    if (AudioFollower* audio = follower->GetComponent<AudioFollower>()) audio->HitAudio("Sample");
  // bodyDamage is a percentage added for the body: 200 damage with 15 goes into the formula as
  // 230. The shield skill's defence is added to the maximum block's DEF, which is where InitMecha
  // puts it.
  const float passed = data.damage + data.damage * data.bodyDamage * 0.01f;
  const int a =
      UtilFunction::CalcDamage(passed, skillAddDefence + static_cast<float>(entityStatus.DEF),
                               data.penetration, attackerLevel, DefenderLevel());
  // The other parts receive `data` as it came, not `passed`, and the attacker's level with it.
  AfterBodyLoss(data, a, static_cast<float>(a), true,
                [&](Mecha& part) { part.Hit(data, attackerLevel); });
}

void MechaBody::TrueHit(const DamageData& data) {
  if (StageOver()) return;
  if (kx::GameObject* follower = objAudioFollwer.Get())
    if (AudioFollower* audio = follower->GetComponent<AudioFollower>()) audio->HitAudio("Sample");
  // The body loses whole points while the sum keeps the fraction: 87.6 damage takes 87 from UseHP
  // and adds 87.6 to the slot. Defence and levels play no part, and the weapons do not flash.
  AfterBodyLoss(data, UtilFunction::TruncToInt(data.damage), data.damage, false,
                [&](Mecha& part) { part.TrueHit(data); });
}

// Takes a weapon out of play without removing it from connectWeaponList, so RunWeaponReturn can
// bring it back and a loop over that list is not disturbed. An unknown slot does nothing.
void MechaBody::DeleteIngameWeapon(const std::string& slot) {
  Weapon* weapon = nullptr;
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (Weapon* candidate = w.Get(); candidate != nullptr && candidate->weaponSlot == slot) {
      weapon = candidate;
      break;
    }
  if (weapon == nullptr) return;
  // The flag keeps a repeated call for the same loss from making a second effect or refreshing the
  // panel again.
  if (!weapon->isPtcCreate) {
    weapon->isPtcCreate = true;
    if (const ResourceManager* rss = Core::RSS())
      if (kx::Ref<kx::GameObject> fx =
              rss->GetRSSObject("Prefabs\\Effect\\Not_Used\\FX_Destroyed_Weapon"))
        kx::Object::Instantiate(fx, weapon->transform()->position(), 0.0f, transform());
    if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->RespawnGageState();
  }
  weapon->gameObject()->SetActive(false);
}

void MechaBody::FixedUpdate() {
  if (!isCenterReady) return;
  const float step = kx::Time::fixedDeltaTime();
  RunWeaponReturn(step);
  FollowCenter(step);
}

void MechaBody::RunWeaponReturn(float step) {
  for (std::size_t i = 0; i < connectWeaponList.size() && i < connectWeaponTimer.size(); ++i) {
    Weapon* weapon = connectWeaponList[i].Get();
    // Only a weapon that is itself switched off counts down. A working one keeps its full time, so
    // the wait starts at the moment of its loss.
    if (weapon == nullptr || weapon->gameObject()->activeSelf()) continue;
    connectWeaponTimer[i] -= step;
    if (connectWeaponTimer[i] <= kCountdownSlack) {
      // The timer is refilled for the next loss, and the weapon is restored while still off, so it
      // is set up before it becomes active.
      connectWeaponTimer[i] = kWeaponReturnSeconds;
      weapon->RespawnWeapon();
      weapon->gameObject()->SetActive(true);
    }
  }
}

void MechaBody::FollowCenter(float step) {
  const kx::GameObject* center = objTransformCenter.Get();
  if (center == nullptr) return;
  kx::Transform* self = transform();
  const kx::Vector3 target = center->transform()->position();
  // Position is taken over at once, while the turn below is eased. The body keeps its own z, so
  // following does not change its depth.
  self->SetPosition({target.x, target.y, self->position().z});
  const float from = self->rotation();
  // The remainder can lie anywhere between -360 and 360, and the two corrections pick the shorter
  // way round: from 350 to 10 gives -340, which becomes a turn of 20.
  float delta = std::fmod(center->transform()->rotation() - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  if (std::fabs(delta) <= kFollowAngleEpsilon) return;
  // A share of the remaining turn is made per step: speed 5 with a 0.02 s step gives 0.1, so a gap
  // of 90 degrees closes by 9. The cap at 1 prevents turning past the target.
  const float t = std::min(rotateSpeed * step, 1.0f);
  self->SetRotation(from + delta * t);
}

void MechaBody::Flash() {
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(HitFlash::Run(&isFlashing, flashSpeed, spriteRenderer, originMat));
}

void MechaBody::Hiding(float time, float moveRatio) {
  if (!gameObject()->activeInHierarchy()) return;
  // Flashes still running on the parts would go on changing materials during the hiding, so they
  // end first. This also ends an earlier hiding, whose routine would otherwise reveal the body
  // before the new time is up.
  StopAllRoutines();
  Wheel* wheel = CenterWheel();
  if (wheel != nullptr) wheel->StopAllRoutines();
  for (const kx::Ref<Weapon>& w : weapons)
    if (Weapon* weapon = w.Get()) weapon->StopAllRoutines();
  // Set before the parts change their look, so that a hit from now on starts no flash over it.
  hidingCheck = true;
  if (wheel != nullptr) wheel->Hiding(moveRatio);
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (Weapon* weapon = w.Get(); weapon != nullptr && weapon->gameObject()->activeSelf())
      weapon->Hiding();
  StartRoutine(HidingRoutine(time));
}

kx::Routine MechaBody::HidingRoutine(float time) {
  if (kx::SpriteRenderer* r = spriteRenderer.Get()) r->material = HitFlash::InvisibleMaterial();
  SetBodyInvisible(true);
  // Time is taken off once per frame, so the hiding ends on the first frame at or past its length.
  // A time of 0 or less goes straight on to the reveal.
  while (time > 0.0f) {
    co_await kx::NextFrame{};
    time -= kx::Time::deltaTime();
  }
  SetBodyInvisible(false);
  if (kx::SpriteRenderer* r = spriteRenderer.Get()) r->material = originMat;
  // Weapons go back to the body's original material, while the wheel is asked to restore its own.
  // A switched-off weapon is passed over here, as it was when the hiding began.
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (Weapon* weapon = w.Get(); weapon != nullptr && weapon->gameObject()->activeSelf())
      weapon->ResetMaterial(originMat);
  if (Wheel* wheel = CenterWheel()) {
    wheel->ResetMaterial();
    wheel->ResetHidingValue();
  }
  hidingCheck = false;
  if (SoundManager* sound = Core::SOUND()) sound->StopEffectSound(StageInterface::EffectSource());
}

void MechaBody::SetBodyInvisible(bool set) {
  const int invisible = kx::LayerMask::NameToLayer("Invisible");
  gameObject()->SetLayer(set ? invisible : originLayer);
  // Attached drones change layer together with the body, so they do not stay exposed while it
  // hides.
  for (DronePlayer* drone : AttachedDrones()) drone->ChangeLayer(set, invisible);
}

// Only the attached drones are moved here; the body's own layer is left alone. Their bars are
// hidden for as long as the passing lasts.
void MechaBody::SetBodyPassing(bool set) {
  const int passing = kx::LayerMask::NameToLayer("Passing");
  for (DronePlayer* drone : AttachedDrones()) {
    drone->ChangeLayer(set, passing);
    drone->SetBarShown(!set);
  }
}

void MechaBody::ResetMaterial() {
  if (kx::SpriteRenderer* r = spriteRenderer.Get()) r->material = originMat;
  // This goes through `weapons` and includes switched-off ones, unlike the end of the hiding,
  // which handles the active ones in connectWeaponList.
  for (const kx::Ref<Weapon>& w : weapons)
    if (Weapon* weapon = w.Get()) weapon->ResetMaterial(originMat);
}

// Without a stage controller, camera or sprite the answer is false, so a body that cannot be
// tested counts as off screen.
bool MechaBody::IsVisible() const {
  const InGameCore* core = InGameCore::instance.Get();
  const kx::Camera* camera = core != nullptr ? core->PlayerCamera() : nullptr;
  const kx::SpriteRenderer* r = spriteRenderer.Get();
  return camera != nullptr && r != nullptr && UtilFunction::IsVisible(*r, *camera);
}

// Switched-off weapons count as well, so the total does not drop while one waits to return.
float MechaBody::GetWeaponTotalDamage() const {
  float sum = 0;
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (const Weapon* weapon = w.Get()) sum += weapon->levelUpData.attackDamage;
  return sum;
}

// The search starts at 0, which is also the result for a body with no mounted weapons.
float MechaBody::GetWeaponTopDamage() const {
  float top = 0;
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (const Weapon* weapon = w.Get()) top = std::max(top, weapon->levelUpData.attackDamage);
  return top;
}

float MechaBody::GetWeaponTopPenetration() const {
  float top = 0;
  for (const kx::Ref<Weapon>& w : connectWeaponList)
    if (const Weapon* weapon = w.Get()) top = std::max(top, weapon->levelUpData.defensePenetration);
  return top;
}

namespace {

// The pointer leads into the state's own item list, so it is for use at once and not for keeping.
// Null means no state or no item with the assembled body's id.
const InvenItem* AssembledBodyItem() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return nullptr;
  for (const InvenItem& item : state->user.invenBodyItems)
    if (item.id == state->user.assembleData.bodyData.id) return &item;
  return nullptr;
}

}  // namespace

// The id is ignored: the answer concerns the body assembled in the player's state, even when asked
// of another body.
bool MechaBody::IsHaveTool(std::int64_t /*id*/) const {
  const InvenItem* item = AssembledBodyItem();
  return item != nullptr && item->isLinkTool;
}

// 0 stands for no tool: it is returned for a missing item and for an index outside the linked
// tools.
std::int64_t MechaBody::GetToolItemID(std::int64_t /*id*/, int index) const {
  const InvenItem* item = AssembledBodyItem();
  if (item == nullptr || index < 0 || index >= static_cast<int>(item->linkTools.size())) return 0;
  return item->linkTools[static_cast<std::size_t>(index)];
}

// --- drones -----------------------------------------------------------------------------------

void MechaBody::CreateDrone(const std::string& code, int level) {
  // The first free point is used, and with none free the call ends silently. The point is marked
  // taken only once the drone exists, so each failure below leaves it open for another try.
  auto free = std::find_if(dronePoint.begin(), dronePoint.end(),
                           [](const DronePoint& p) { return !p.isSet; });
  if (free == dronePoint.end()) return;
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr || rss->weaponDataInfo.dicWeaponDataList.count(code) == 0) {
    kx::Debug::LogWarning(name() + ": no drone for \"" + code +
                          "\": the player weapon table has no such row");
    return;
  }
  const InGameCore* core = InGameCore::instance.Get();
  kx::GameObject* at = free->objDronePoint.Get();
  if (core == nullptr || !core->objDroneBody || at == nullptr) {
    kx::Debug::LogWarning(name() + ": no drone template or drone point; no drone");
    return;
  }
  kx::GameObject* made =
      kx::Object::Instantiate(core->objDroneBody.Get(), at->transform()->position(),
                              at->transform()->rotation(), transform());
  DronePlayer* drone = made->GetComponent<DronePlayer>();
  if (drone == nullptr) {
    kx::Debug::LogWarning(name() + ": the drone template has no DronePlayer");
    // The copy already hangs under the body at this stage, so it has to be removed again.
    kx::Object::Destroy(made);
    return;
  }
  free->isSet = true;
  drone->weaponScale = free->droneScale;
  drone->SetParent(made->transform()->parent());
  drone->SetWeapon(code, 0, level);
  // The drone carries its place in dronePoint, 2 for the third point, which is the index
  // RemoveDrone expects.
  drone->droneIndex = static_cast<int>(free - dronePoint.begin());
  free->objLinkDrone = made;
  if (kx::GameObject* sample = free->objDroneSample.Get()) sample->SetActive(false);
}

// Frees the point for the next CreateDrone and brings the placeholder back. The drone object is
// not destroyed here, only unlinked.
void MechaBody::RemoveDrone(int index) {
  if (index < 0 || index >= static_cast<int>(dronePoint.size())) return;
  DronePoint& point = dronePoint[static_cast<std::size_t>(index)];
  point.isSet = false;
  if (kx::GameObject* sample = point.objDroneSample.Get()) sample->SetActive(true);
  point.objLinkDrone = nullptr;
}

// Built afresh on each call from points that are both taken and linked, so callers should not hold
// the pointers for later.
std::vector<DronePlayer*> MechaBody::AttachedDrones() const {
  std::vector<DronePlayer*> drones;
  for (const DronePoint& point : dronePoint) {
    const kx::GameObject* linked = point.objLinkDrone.Get();
    if (!point.isSet || linked == nullptr) continue;
    if (DronePlayer* drone = linked->GetComponent<DronePlayer>()) drones.push_back(drone);
  }
  return drones;
}

// The shooter is the opposing side, so the 0 appears on this body's own display: an AI shot uses
// the player's HUD, any other shot the enemy's. With no root or HUD nothing is shown.
void MechaBody::ShowBlockedShot(EOwner shooter) const {
  kx::GameObject* bar = nullptr;
  if (shooter == EOwner::AI) {
    if (const PlayerEntity* player = rootPlayer.Get()) bar = player->objHUD.Get();
  } else if (const EnemyEntity* enemy = rootEnemy.Get()) {
    bar = enemy->objHUD.Get();
  }
  if (HUDPack* pack = bar != nullptr ? bar->GetComponent<HUDPack>() : nullptr)
    pack->MakeDamageText(0);
}

/*
 * Runs a mounted weapon that is also a part with health of its own. SetWeaponData turns a data row
 * into levelUpData, which the firing, health and loss code all read, so it has to come first. On
 * each physics step FixedUpdate picks the firing path by weapon type: projectiles are launched
 * from pools, while sniper shots and laser ticks call Hit on the struck part. Incoming damage goes
 * through Hit or TrueHit into TakeLoss, which raises isRespawn at zero health; that stops the
 * firing until RespawnWeapon clears it.
 */
#include "battle/weapon.h"

#include <cmath>
#include <numbers>

#include "battle/bullet_trailer.h"
#include "battle/enemy_entity.h"
#include "battle/game_event_links.h"
#include "battle/hit_flash.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/mecha_factory.h"
#include "battle/owned_tools.h"
#include "battle/player.h"
#include "battle/player_entity.h"
#include "battle/player_hp_state.h"
#include "battle/radar_with_fov_2d.h"
#include "battle/stage_interface.h"
#include "battle/weapon_projectile.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "foundation/boot/core.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(Weapon, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer, eOwner, weaponData, objMuzzlePoint, levelUpData, fireInterval,
             isFireReady, addFireInterval, damageData, weaponType, objCollider, objLazerImpact,
             objSniperImpact, sniperLine, impactCheck, sniperInterval, laserInterval, toolId,
             weaponId, nowLevel, weaponSlot, isFlashing, flashSpeed, isRespawn, isPtcCreate,
             lazerCount, ps, spriteRenderers);

namespace {

void RedrawWeaponGauges() {
  if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->CalcWeaponHPState();
}

bool ShakesOnLoss(EWeaponType type) {
  return type == EWeaponType::Missile || type == EWeaponType::GuidedMissile ||
         type == EWeaponType::HighAngleCannon;
}

// The laser's ramp: the first tick on parts deals 2 tenths, each further one a tenth more.
constexpr float kLazerCountTop = 10;
// The sniper's marker announces the shot during its last second.
constexpr float kMarkerSeconds = 1;
// A cannon holds fire (and its reload) while its target stands within this share of its range.
constexpr float kCannonMinimumShare = 0.5f;

// A pooled copy of `key` at `at`, turned by `rotation` degrees; null for "" or a key no pool has.
kx::GameObject* SpawnPooled(const std::string& key, kx::Vector3 at, float rotation) {
  if (key.empty()) return nullptr;
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  return pools != nullptr ? pools->SpawnObject(key, at, rotation, nullptr, 1, 1.0f, false)
                          : nullptr;
}

// The rotation that lays the right axis along `direction`; 0 for a zero direction.
float RightAlong(kx::Vector2 direction) {
  // The angle counts from the positive x axis: a normal of (0, 1) gives 90 and (-1, 0) gives 180.
  return static_cast<float>(std::atan2(direction.y, direction.x) * 180.0 / std::numbers::pi);
}

void FillShotPacket(DamageData& packet, const WeaponData& row, float damage, std::int64_t id,
                    const std::string& slot) {
  // The per-part shares stay 0: a sniper shot or a laser tick hurts only the part it strikes.
  packet.eDamageAttribute = row.eDamageAttribute;
  packet.damage = damage;
  packet.penetration = row.defensePenetration;
  packet.masterId = id;
  packet.slotId = slot;
}

void RestartParticles(kx::GameObject* object) {
  if (kx::ParticleSystem* p = object->GetComponentInChildren<kx::ParticleSystem>(true)) {
    p->Stop(true, kx::ParticleSystemStopBehavior::StopEmittingAndClear);
    p->Play();
  }
}

}  // namespace

// Follows the links from the factory to the player's body and gives null as soon as one is
// missing, so callers have to test the result. Nothing is cached between calls.
MechaBody* Weapon::PlayerBody() {
  const MechaFactory* factory = MechaFactory::instance.Get();
  const kx::GameObject* object = factory != nullptr ? factory->objPlayer.Get() : nullptr;
  const Player* player = object != nullptr ? object->GetComponent<Player>() : nullptr;
  const kx::GameObject* body = player != nullptr ? player->objBody.Get() : nullptr;
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

void Weapon::Awake() {
  Mecha::Awake();
  // This must come before SetWeaponData below, which hands angles, speeds and damage to the
  // components found here; with the handles still empty those settings would be skipped.
  FindParts();
  if (kx::GameObject* flame = objCollider.Get()) flame->SetActive(false);
  if (kx::LineRenderer* aim = sniperLine.Get()) aim->SetEnabled(false);
  isFireReady = true;
  // An enemy weapon uses its template row just for the item code, then applies the table's row at
  // level 1 with tool 0, meaning no tool. A player weapon gets no row here.
  if (eOwner == EOwner::AI) {
    if (const ResourceManager* rss = Core::RSS())
      SetWeaponData(rss->GetEnemyWeaponData(weaponData.itemCode), 0, 1);
    else
      kx::Debug::LogWarning(name() + ": no data tables; the enemy weapon keeps its template row");
  }
  kx::AudioSource* audio = gameObject()->AddComponent<kx::AudioSource>();
  audio->playOnAwake = false;
  fireAudio = audio;
  if (eOwner == EOwner::Player) {
    originLayer = gameObject()->layer();
  } else if (gameObject()->layer() != kx::LayerMask::NameToLayer("EnemyShield")) {
    // The weapon and its direct children change layer, deeper descendants do not. A weapon on
    // EnemyShield keeps that layer, because SniperFire finds shields by it.
    const int layer = kx::LayerMask::NameToLayer("EnemyWeapon");
    gameObject()->SetLayer(layer);
    for (std::size_t i = 0; i < transform()->childCount(); ++i)
      transform()->GetChild(i)->gameObject()->SetLayer(layer);
  }
  // Index i of spriteRenderers belongs to index i of originMat, and Flash and ResetMechaHP depend
  // on that pairing. The lists have to be taken while the sprites still carry their normal
  // materials.
  HitFlash::CollectRenderers(*this, spriteRenderers, originMat);
}

void Weapon::FindParts() {
  fov2D = GetComponent<FOV2D>();
  rotateFov2D = GetComponent<RotateWithFOV2D>();
  line = GetComponent<kx::LineRenderer>();
  ps.clear();
  for (kx::ParticleSystem* p : GetComponentsInChildren<kx::ParticleSystem>(true))
    ps.emplace_back(p);
  weaponMelee = GetComponentInChildren<WeaponMelee>(true);
}

void Weapon::SetViewRadius(float radius) {
  if (FOV2D* fov = fov2D.Get()) fov->viewRadius = radius;
}

// The level is applied first and the tool second, so the tool works on numbers already raised.
// Each call starts again from the plain row, so levels never pile up. It also resets the reload,
// which makes a projectile weapon ready at once.
void Weapon::SetWeaponData(const WeaponData& data, std::int64_t tool, int level) {
  nowLevel = level;
  toolId = tool;
  weaponData = data;
  brand = BrandOf(data.itemCode);
  weaponType = UtilFunction::GetWeaponTypeString(data);
  if (const ResourceManager* rss = Core::RSS()) {
    levelUpData = UtilFunction::GetWeaponDataWithLevel(*rss, weaponData, level, weaponType);
    if (toolId != 0)
      levelUpData =
          UtilFunction::GetWeaponDataWithTool(*rss, levelUpData, toolId, OwnedTools::Lookup());
  } else {
    kx::Debug::LogWarning(name() + ": no data tables; weapon data not levelled");
    levelUpData = weaponData;
  }
  if (RotateWithFOV2D* rotator = rotateFov2D.Get()) rotator->angleSpeed = levelUpData.rotationSpeed;
  if (FOV2D* fov = fov2D.Get())
    fov->viewAngle = levelUpData.rotationAngle > 0 ? levelUpData.rotationAngle : 10.0f;
  addFireInterval = 0;
  isFireReady = true;
  // The three start equal but are used differently: fireInterval stays as the limit Reload counts
  // up to, while the other two count down. With an interval of 3, a projectile weapon can fire at
  // once, a sniper only after 3 seconds of aiming.
  fireInterval = laserInterval = sniperInterval = levelUpData.fireInterval;
  kx::LineRenderer* beam = line.Get();
  switch (levelUpData.eWeaponType) {
    case EWeaponType::HighAngleCannon:
      if (RotateWithFOV2D* rotator = rotateFov2D.Get()) rotator->SetNearEnemy(false);
      if (beam != nullptr) beam->SetEnabled(false);
      break;
    case EWeaponType::Pistol:
    case EWeaponType::MachineGun:
    case EWeaponType::Sniper:
    case EWeaponType::Missile:
    case EWeaponType::GuidedMissile:
      if (beam != nullptr) beam->SetEnabled(false);
      break;
    case EWeaponType::Melee:
    case EWeaponType::FlameThrower:
      if (WeaponMelee* melee = weaponMelee.Get())
        melee->SetDamage(levelUpData, weaponId, weaponSlot, nowLevel);
      else
        kx::Debug::LogWarning(name() + ": no WeaponMelee below the weapon; it deals nothing");
      if (levelUpData.eWeaponType == EWeaponType::FlameThrower && !objCollider)
        kx::Debug::LogWarning(name() + ": a flame thrower without its objCollider");
      break;
    case EWeaponType::Laser:
      if (beam != nullptr) beam->SetEnabled(true);
      break;
    case EWeaponType::Shield:
      if (RotateWithFOV2D* rotator = rotateFov2D.Get()) rotator->SetEnabled(false);
      break;
  }
}

// The levelled health and defence are taken over first, so that the base set-up runs after them;
// both come from levelUpData, so SetWeaponData has to run earlier.
void Weapon::InitMecha() {
  DroneInitMecha();
  Mecha::InitMecha();
}

void Weapon::DroneInitMecha() {
  TakeRowStats(levelUpData.healthPoint, levelUpData.defensivePower);
}

float Weapon::GetMechaHP() {
  return Mecha::GetMechaHP();
}

// Refills health from the levelled row without its fraction: 120.7 becomes 120. The materials are
// set too, because a weapon refilled while the player's body is hiding must stay invisible instead
// of getting its own look back.
void Weapon::ResetMechaHP() {
  entityStatus.HP = UtilFunction::TruncToInt(levelUpData.healthPoint);
  Mecha::ResetMechaHP();
  const MechaBody* body = PlayerBody();
  if (body != nullptr && body->hidingCheck) {
    const kx::Material hidden = HitFlash::InvisibleMaterial();
    for (const kx::Ref<kx::SpriteRenderer>& r : spriteRenderers)
      if (kx::SpriteRenderer* renderer = r.Get()) renderer->material = hidden;
  } else {
    for (std::size_t i = 0; i < spriteRenderers.size() && i < originMat.size(); ++i)
      if (kx::SpriteRenderer* renderer = spriteRenderers[i].Get())
        renderer->material = originMat[i];
  }
  RedrawWeaponGauges();
}

// Clearing isRespawn lets FixedUpdate run the weapon again and re-arms the once-per-loss steps in
// TakeLoss. Without the refill, the next hit could count as a new loss at once.
void Weapon::RespawnWeapon() {
  ResetMechaHP();
  isRespawn = false;
  isPtcCreate = false;
}

// weaponDamage acts as a percentage: damage 200 with weaponDamage 50 enters the formula as 100.
// Defence is the part's own value plus the skill bonus.
void Weapon::Hit(const DamageData& data, int attackerLevel) {
  const int a = UtilFunction::CalcDamage(data.damage * data.weaponDamage * 0.01f,
                                         skillAddDefence + static_cast<float>(entityStatus.DEF),
                                         data.penetration, attackerLevel, nowLevel);
  TakeLoss(data, a, static_cast<float>(a), true);
}

// Leaves out defence, penetration and levels. Health loses the whole number while the damage sum
// keeps the fraction: 10.6 takes 10 health and credits 10.6. Passing false also drops the notice
// and the camera shake if this is the final blow.
void Weapon::TrueHit(const DamageData& data) {
  const float x = data.damage * data.weaponDamage * 0.01f;
  TakeLoss(data, UtilFunction::TruncToInt(x), x, false);
}

void Weapon::TakeLoss(const DamageData& data, int loss, float slotAdd, bool firstTime) {
  // Damage is credited to the attacker's slot only when an enemy weapon is hit, and the full blow
  // counts, even beyond the health that was left.
  if (eOwner == EOwner::AI && !data.slotId.empty())
    if (InGameCore* core = InGameCore::instance.Get())
      core->weaponDamageSum[data.slotId] += slotAdd;
  playStatus.UseHP -= static_cast<float>(loss);
  RedrawWeaponGauges();
  if (playStatus.UseHP > 0) return;
  // Further hits on a weapon already at zero skip the notice and the shake, but they still reach
  // DeleteIngameWeapon below, which can thus run more than once per loss.
  if (!isRespawn) {
    isRespawn = true;
    InGameCore* core = InGameCore::instance.Get();
    // The once-only notice is about the player's own weapon; an enemy's loss says nothing.
    StateManager* state = Core::STATE();
    if (firstTime && eOwner == EOwner::Player && state != nullptr &&
        !(core != nullptr && core->isTutorialScene) && !state->user.firstExample.weaponDestroy) {
      state->user.firstExample.weaponDestroy = true;
      state->PushUserState("weaponDestroy", true);
      GameEventLinks::Current().AddDialogueEvent("Weapon_Break");
    }
    if (firstTime && core != nullptr && ShakesOnLoss(levelUpData.eWeaponType))
      core->ShakingPlayerCamera();
  }
  if (MechaBody* body = PlayerBody()) body->DeleteIngameWeapon(weaponSlot);
}

void Weapon::Flash() {
  for (std::size_t i = 0; i < spriteRenderers.size() && i < originMat.size(); ++i) {
    kx::SpriteRenderer* r = spriteRenderers[i].Get();
    if (r == nullptr || !r->gameObject()->activeInHierarchy()) break;
    StartRoutine(HitFlash::Run(&isFlashing, flashSpeed, spriteRenderers[i], originMat[i]));
  }
}

void Weapon::Hiding() {
  const kx::Material hidden = HitFlash::InvisibleMaterial();
  for (const kx::Ref<kx::SpriteRenderer>& r : spriteRenderers)
    if (kx::SpriteRenderer* renderer = r.Get()) renderer->material = hidden;
}

void Weapon::ResetMaterial(const kx::Material& m) {
  for (const kx::Ref<kx::SpriteRenderer>& r : spriteRenderers)
    if (kx::SpriteRenderer* renderer = r.Get()) renderer->material = m;
}

// --- firing
// ---------------------------------------------------------------------------------------

kx::GameObject* Weapon::Target() const {
  const RotateWithFOV2D* rotator = rotateFov2D.Get();
  return rotator != nullptr ? rotator->GetTarget() : nullptr;
}

// A weapon without a RotateWithFOV2D is never on target, so its projectiles, sniper shots and
// flame stay off; Laser does not ask and casts its ray anyway.
bool Weapon::LookTarget() const {
  const RotateWithFOV2D* rotator = rotateFov2D.Get();
  return rotator != nullptr && rotator->lookTarget;
}

// Firing comes before Reload, so the step of the shot already counts toward the next one: with
// steps of 0.02 and an interval of 0.1, shots come five steps apart.
void Weapon::FixedUpdate() {
  const InGameCore* core = InGameCore::instance.Get();
  if (core == nullptr || !core->isInGameCoreReady || isRespawn) return;
  const float step = kx::Time::fixedDeltaTime();
  switch (levelUpData.eWeaponType) {
    case EWeaponType::Pistol:
    case EWeaponType::MachineGun:
    case EWeaponType::Missile:
    case EWeaponType::GuidedMissile:
      ProjectileFire();
      break;
    case EWeaponType::Sniper:
      SniperFire(step);
      break;
    case EWeaponType::HighAngleCannon: {
      const kx::GameObject* target = Target();
      // Leaving the switch here still reaches Reload, unlike the return for a target that is too
      // near. With a range of 20, a target at 9 freezes the reload, one at exactly 10 does not.
      if (target == nullptr) break;
      const float distance =
          kx::Vector2::Distance(transform()->position(), target->transform()->position());
      if (distance < levelUpData.fireDistance * kCannonMinimumShare) return;
      ProjectileFire();
      break;
    }
    case EWeaponType::FlameThrower:
      Flame();
      break;
    case EWeaponType::Laser:
      Laser(step);
      break;
    case EWeaponType::Melee:  // the melee component works on contact
    case EWeaponType::Shield:
      break;
  }
  Reload(step);
}

void Weapon::Reload(float step) {
  if (isFireReady) return;
  addFireInterval += step;
  // Summed float steps may fall a hair short of the interval they reach.
  if (fireInterval <= addFireInterval + kCountdownSlack) {
    isFireReady = true;
    addFireInterval = 0;
  }
}

void Weapon::ProjectileFire() {
  if (!LookTarget() || !isFireReady) return;
  // The reload is spent before the pool is asked, so a missing pool or an unsuitable object costs
  // one interval instead of a new try, and perhaps a new warning, on each step.
  isFireReady = false;
  const kx::Transform* muzzle = objMuzzlePoint ? objMuzzlePoint->transform() : transform();
  kx::GameObject* shot =
      SpawnPooled(levelUpData.projectileKey, muzzle->position(), muzzle->rotation());
  if (shot == nullptr) return;  // no pool of that key: nothing flies, the reload still runs
  WeaponProjectile* projectile = shot->GetComponent<WeaponProjectile>();
  if (projectile == nullptr) {
    kx::Debug::LogWarning(name() + ": pool \"" + levelUpData.projectileKey +
                          "\" holds no WeaponProjectile");
    return;
  }
  projectile->SetProjectileState(levelUpData, eOwner, nowLevel);
  projectile->SetProjectileType(levelUpData.eWeaponType, Target());
  projectile->SetMaster(weaponId, weaponSlot);
  SpawnPooled(levelUpData.muzzleEffectKey, muzzle->position(), muzzle->rotation());
  if (SoundManager* sound = Core::SOUND()) sound->PlayEffectFireSample(fireAudio.Get());
}

void Weapon::HideSniperMarker() {
  impactCheck = false;
  kx::GameObject* marker = objSniperImpact.Get();
  if (marker == nullptr) return;
  marker->transform()->SetPosition(kx::Vector3::zero());
  if (kx::ParticleSystem* p = marker->GetComponentInChildren<kx::ParticleSystem>(true))
    p->Stop(true, kx::ParticleSystemStopBehavior::StopEmittingAndClear);
  marker->SetActive(false);
}

// Counts down only while the weapon looks at its target; losing it puts the full interval back, so
// the aim has to be held without a break. Once the count runs out, a ray that strikes nothing
// restarts it, while one that strikes a part fires.
void Weapon::SniperFire(float step) {
  kx::LineRenderer* aim = sniperLine.Get();
  if (!LookTarget()) {
    if (aim != nullptr && aim->enabled()) aim->SetEnabled(false);
    if (eOwner == EOwner::Player) HideSniperMarker();
    sniperInterval = levelUpData.fireInterval;
    return;
  }
  if (aim != nullptr && !aim->enabled()) aim->SetEnabled(true);
  const kx::Transform* muzzle = objMuzzlePoint ? objMuzzlePoint->transform() : transform();
  const kx::Vector3 from = muzzle->position();
  const kx::Vector2 up = muzzle->up();
  hit = kx::Physics2D::Raycast(from, up, levelUpData.fireDistance, levelUpData.targetMask);
  shieldHit = {};
  bool blocked = false;
  if (hit) {
    // A shield in front of the struck part takes the shot on the second, all-layer ray.
    const int shieldLayer = kx::LayerMask::NameToLayer("EnemyShield");
    for (const kx::RaycastHit2D& h :
         kx::Physics2D::RaycastAll(from, up, levelUpData.fireDistance, kx::Physics2D::kAllLayers)) {
      // Stopping at the first hit as far away as the struck part relies on results ordered from
      // near to far. A shield behind the part must not block the shot.
      if (h.distance >= hit.distance) break;
      if (h.collider->gameObject()->layer() == shieldLayer) {
        shieldHit = h;
        blocked = true;
        break;
      }
    }
    if (eOwner == EOwner::Player) {
      kx::GameObject* marker = objSniperImpact.Get();
      // With a fire interval of 3 the marker comes up after about 2 seconds of aiming. impactCheck
      // keeps its particles from restarting on each later step, while its position goes on
      // following the ray.
      if (!impactCheck && sniperInterval <= kMarkerSeconds + kCountdownSlack) {
        impactCheck = true;
        if (marker != nullptr) {
          marker->SetActive(true);
          RestartParticles(marker);
        }
      }
      if (marker != nullptr) marker->transform()->SetPosition(hit.point);
    }
    if (aim != nullptr) {
      aim->SetPositionCount(2);
      aim->SetPosition(0, from);
      aim->SetPosition(1, blocked ? shieldHit.point : hit.point);
    }
  }
  sniperInterval -= step;
  if (sniperInterval > kCountdownSlack) return;
  if (!hit) {
    sniperInterval = levelUpData.fireInterval;
    return;
  }
  kx::GameObject* struck = hit.collider->gameObject();
  // Something that is not a part (a wall): the shot waits for the first ray on a part.
  if (struck->GetComponent<Mecha>() == nullptr) return;
  FillShotPacket(damageData, levelUpData, levelUpData.attackDamage, weaponId, weaponSlot);
  // The flight time follows from the distance: 12 units at a speed of 60 give 0.2 seconds, used
  // for both the hit and the tracer.
  const float delay = hit.distance / levelUpData.projectileSpeed;
  // HitDelay takes the packet by value, so the next shot can refill damageData while this one is
  // still in flight.
  StartRoutine(HitDelay(delay, struck, hit.point, damageData, hit.normal, blocked));
  if (kx::GameObject* tracer =
          SpawnPooled(levelUpData.tracerKey, muzzle->position(), muzzle->rotation())) {
    if (BulletTrailer* trailer = tracer->GetComponent<BulletTrailer>())
      trailer->SetTrailer(from, hit.point, levelUpData.projectileSpeed, delay);
  }
  SpawnPooled(levelUpData.muzzleEffectKey, muzzle->position(), muzzle->rotation());
  sniperInterval = levelUpData.fireInterval;
}

// Casts a fresh ray on each step and deals damage whenever laserInterval runs out. A miss resets
// the ramp but not the countdown, which goes on from where it stopped at the next part struck.
void Weapon::Laser(float step) {
  const kx::Transform* muzzle = objMuzzlePoint ? objMuzzlePoint->transform() : transform();
  const kx::Vector3 from = muzzle->position();
  kx::LineRenderer* beam = line.Get();
  hit =
      kx::Physics2D::Raycast(from, muzzle->up(), levelUpData.fireDistance, levelUpData.targetMask);
  if (!hit) {
    lazerCount = 1;
    if (beam != nullptr) beam->SetPositions({from, from});
    if (eOwner == EOwner::Player && impactCheck) {
      impactCheck = false;
      if (kx::GameObject* impact = objLazerImpact.Get()) {
        impact->transform()->SetPosition(kx::Vector3::zero());
        impact->SetActive(false);
      }
    }
    return;
  }
  kx::GameObject* struck = hit.collider->gameObject();
  Mecha* part = struck->GetComponent<Mecha>();
  if (part == nullptr) return;  // a wall in the mask: the ramp and the countdown hold
  if (beam != nullptr) beam->SetPositions({from, kx::Vector3(hit.point)});
  if (eOwner == EOwner::Player) {
    if (kx::GameObject* impact = objLazerImpact.Get()) {
      if (!impactCheck) {
        impact->SetActive(true);
        impactCheck = true;
      }
      impact->transform()->SetPosition(struck->transform()->position());
    }
  }
  laserInterval -= step;
  if (laserInterval > kCountdownSlack) {
    isFireReady = false;
    return;
  }
  if (lazerCount < kLazerCountTop) lazerCount += 1;
  laserInterval = fireInterval;
  // With an interval of 0.1 and an attack of 50, full strength is 5 a tick. After a miss the first
  // tick has lazerCount 2 and deals 1, the next deals 1.5, and the ninth reaches 10 and the full
  // 5.
  FillShotPacket(damageData, levelUpData,
                 lazerCount * (fireInterval * levelUpData.attackDamage) / 10.0f, weaponId,
                 weaponSlot);
  part->Hit(damageData, nowLevel);
  isFireReady = false;
}

void Weapon::Flame() {
  const bool on = LookTarget();
  for (const kx::Ref<kx::ParticleSystem>& ref : ps) {
    if (kx::ParticleSystem* p = ref.Get()) {
      if (on)
        p->Play(false);
      else
        p->Stop(false);
    }
  }
  if (kx::GameObject* flame = objCollider.Get())
    if (flame->activeSelf() != on) flame->SetActive(on);
}

// --- the delayed hit
// ------------------------------------------------------------------------------

kx::Routine Weapon::HitDelay(float sec, kx::Ref<kx::GameObject> obj, kx::Vector3 point,
                             DamageData damage, kx::Vector3 normal, bool Shield) {
  // The target is held as a Ref across the wait, since a plain pointer could dangle by the time
  // the shot lands.
  co_await kx::WaitSeconds{sec};
  kx::GameObject* target = obj.Get();
  if (target == nullptr) co_return;  // destroyed or back in its pool: nothing lands
  // The marker announced this shot; a blocked one ends it too, or it would stay up all through
  // the next countdown.
  if (eOwner == EOwner::Player && impactCheck) HideSniperMarker();
  // A blocked shot ends here without damage. The block was decided at firing, so a shield that has
  // moved away since then still counts.
  if (Shield) {
    SpawnPooled("BulletImpact_Anti", point, RightAlong(normal));
    if (const MechaBody* body = target->GetComponentInParent<MechaBody>())
      body->ShowBlockedShot(eOwner);
    co_return;
  }
  SpawnPooled(levelUpData.impactEffectKey, target->transform()->position(), 0.0f);
  // The packet dates from the firing, but the effect key and nowLevel are read at landing, so a
  // SetWeaponData during the flight changes those two only.
  HitObject(target, sec, point, damage, normal, nowLevel);
}

void Weapon::HitObject(kx::GameObject* obj, float /*sec*/, kx::Vector3 /*point*/,
                       const DamageData& damage, kx::Vector3 /*normal*/, int attackerLevel) {
  if (obj == nullptr) return;
  if (Mecha* part = obj->GetComponent<Mecha>()) part->Hit(damage, attackerLevel);
}

// The variant for a plain number: no shield, effect or level, just the wait and the hit. A target
// gone in the meantime arrives as null, which HitObject turns away.
kx::Routine Weapon::HitDelay(float sec, kx::Ref<kx::GameObject> obj, kx::Vector3 point,
                             float damage, kx::Vector3 normal) {
  co_await kx::WaitSeconds{sec};
  HitObject(obj.Get(), sec, point, damage, normal);
}

void Weapon::HitObject(kx::GameObject* obj, float /*sec*/, kx::Vector3 /*point*/, float damage,
                       kx::Vector3 /*normal*/) {
  if (obj == nullptr) return;
  if (Mecha* part = obj->GetComponent<Mecha>()) part->Hit(damage);
}

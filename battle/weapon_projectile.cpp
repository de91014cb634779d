/*
 * Flies a pooled shot from its launch to its return to the pool. Spawn resets the flight,
 * SetProjectileState loads packet and range, SetProjectileType picks movement and target, and
 * SetMaster signs the packet. Each physics step then asks NextPosition for a point and either
 * moves there or, at full range, lands. Damage comes from a contact or from a splash landing; a
 * lost target, the stage's end or a guided shot's timeout deals none. These endings all go through
 * EndFlight, which acts once until the next Spawn.
 */
#include "battle/weapon_projectile.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/mecha_body.h"
#include "battle/mecha_link.h"
#include "battle/target_point.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "foundation/boot/core.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/splash_image.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(WeaponProjectile, nowLevel, eOwner, eDamageType, eProjectileMoveType, eDamageAttribute,
             moveSpeed, moveDir, moveDistance, damage, penetration, impactEffectKey, endEffectKey,
             splashRadius, targetMask, obstacleMask, guidedTime, ps);

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

/// The z rotation (degrees) that turns the right axis onto `normal`.
float RightAlong(kx::Vector2 normal) {
  // A normal of (0, 1) gives 90 degrees, one of (-1, 0) gives 180.
  return std::atan2(normal.y, normal.x) * kRadToDeg;
}

bool StageEnded() {
  // Without a core the stage counts as still running.
  const InGameCore* core = InGameCore::instance.Get();
  return core != nullptr && (core->gameClear || core->gameEnd);
}

bool OnShieldLayer(const kx::GameObject& obj) {
  return obj.layer() == kx::LayerMask::NameToLayer("EnemyShield") ||
         obj.layer() == kx::LayerMask::NameToLayer("PlayerShield");
}

kx::GameObject* SpawnEffect(const std::string& key, kx::Vector3 at, float rotation, float scale,
                            bool setScale) {
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  // An empty key or a missing pool manager gives null, so callers may pass a key that was never
  // set.
  if (key.empty() || pools == nullptr) return nullptr;
  return pools->SpawnObject(key, at, rotation, nullptr, 1, scale, setScale);
}

/// A new instance of the resource at `path` at `at`, unturned; null when it is missing.
kx::GameObject* MakeResource(const char* path, kx::Vector3 at) {
  const ResourceManager* rss = Core::RSS();
  kx::Ref<kx::GameObject> tmpl = rss != nullptr ? rss->GetRSSObject(path) : nullptr;
  if (!tmpl) {
    kx::Debug::LogWarning(std::string("WeaponProjectile: no resource ") + path);
    return nullptr;
  }
  return kx::Object::Instantiate(tmpl.Get(), at, 0.0f);
}

/// True when a collider of `mask` other than one holding `from` lies on the segment. A burst
/// against a wall may have its centre inside that wall; the wall must not shield everything.
bool LineBlocked(kx::Vector2 from, kx::Vector2 to, kx::LayerMask mask) {
  const kx::Vector2 d = to - from;
  const float distance = d.magnitude();
  // With both points in one place nothing can lie between them, and the ray would have no
  // direction.
  if (distance <= 0.0f) return false;
  for (const kx::RaycastHit2D& hit : kx::Physics2D::RaycastAll(from, d, distance, mask)) {
    const kx::Collider2D* c = hit.collider.Get();
    if (c != nullptr && !c->OverlapPoint(from)) return true;
  }
  return false;
}

}  // namespace

void WeaponProjectile::Awake() {
  ps = GetComponent<kx::ParticleSystem>();
  if (ps) ps->Stop();
  kx::SpriteRenderer* sprite = GetComponentInChildren<kx::SpriteRenderer>(true);
  spriteRenderer = sprite != nullptr ? sprite->gameObject() : nullptr;
  backupObstacleMask = obstacleMask;
  templateLayer_ = gameObject()->layer();
}

void WeaponProjectile::OnEnable() {
  // Off until Spawn, so a copy that has just been switched on does not fly with the last flight's
  // values.
  isReady = false;
  // Handles into the copy's own objects end with each return to the pool: take them again.
  kx::SpriteRenderer* sprite = GetComponentInChildren<kx::SpriteRenderer>(true);
  spriteRenderer = sprite != nullptr ? sprite->gameObject() : nullptr;
}

void WeaponProjectile::Spawn(kx::Transform* parent, int /*level*/) {
  KxObject::Spawn(parent, 1);
  // Arms EndFlight again, which returns at once while this is true.
  inPool_ = false;
  // A shell's launch moved the copy to a high-angle layer; every flight starts on the template's.
  gameObject()->SetLayer(templateLayer_);
  startPos = originStartPos = transform()->position();
  moveDir = transform()->up();
  addTimer = 0;
  velChanger = false;
  isReady = true;
  // Saved before a shell's arc starts to change the scale; EndFlight puts it back.
  originScale = transform()->localScale();
  if (kx::Rigidbody2D* body = GetComponent<kx::Rigidbody2D>()) {
    // The body may still carry velocity from its last flight's contacts, which would add to the
    // movement made by position.
    body->velocity = {};
    body->angularVelocity = 0;
  }
  if (ps) ps->Play();
}

void WeaponProjectile::SetProjectileState(const WeaponData& data, EOwner eOwnerType, int level) {
  nowLevel = level;
  eOwner = eOwnerType;
  eDamageAttribute = data.eDamageAttribute;
  moveSpeed = data.projectileSpeed;
  moveDistance = data.fireDistance;
  damage = data.attackDamage;
  penetration = data.defensePenetration;
  impactEffectKey = data.impactEffectKey;
  damageData.eDamageAttribute = data.eDamageAttribute;
  damageData.TakeRow(data);
  // The launch point is taken again, so a move made after Spawn counts for the range; moveDir
  // stays the up axis that Spawn read.
  startPos = originStartPos = transform()->position();
  if (data.explosionRange > 0) {
    eDamageType = EDamageType::Splash;
    splashRadius = data.explosionRange;
  } else {
    eDamageType = EDamageType::Solo;
  }
  isReady = true;
}

void WeaponProjectile::SetProjectileState(float speed, float dist, float dmg, float pen,
                                          const std::string& impactKey, int level) {
  nowLevel = level;
  impactEffectKey = impactKey;
  eDamageAttribute = EDamageAttribute::None;
  moveSpeed = speed;
  moveDistance = dist;
  damage = dmg;
  penetration = pen;
  damageData.eDamageAttribute = EDamageAttribute::None;
  damageData.damage = dmg;
  damageData.penetration = pen;
  // As a fresh projectile carries them: a pooled copy may hold a weapon's shares from before.
  damageData.bodyDamage = damageData.weaponDamage = damageData.wheelDamage = 0;
  startPos = originStartPos = transform()->position();
  originScale = transform()->localScale();
  eDamageType = EDamageType::Solo;
  isReady = true;
}

void WeaponProjectile::SetProjectileType(EWeaponType weaponType, kx::GameObject* target) {
  // A null target is no way to fire blind: FixedUpdate ends a flight without a target on its first
  // step.
  objTarget = target;
  // A snapshot: a shell comes down where the target stood at launch, while a guided shot follows
  // objTarget itself.
  if (target != nullptr) targetPos = target->transform()->position();
  switch (weaponType) {
    case EWeaponType::Pistol:
    case EWeaponType::MachineGun:
      eProjectileMoveType = EProjectileMoveType::Straight;
      break;
    case EWeaponType::Missile:
      eProjectileMoveType = EProjectileMoveType::LongStraight;
      break;
    case EWeaponType::GuidedMissile:
      eProjectileMoveType = EProjectileMoveType::Guided;
      break;
    default:
      break;
  }
  if (weaponType != EWeaponType::HighAngleCannon) return;
  eProjectileMoveType = EProjectileMoveType::HighAngle;
  moveDir = (targetPos - transform()->position()).normalized();
  // Replaces the fire distance from the row, so SetProjectileState must have run before. A target
  // 12 units away makes the shell land after 12 units, whatever the weapon's range.
  moveDistance = kx::Vector3::Distance(startPos, targetPos);
  // eOwner comes from SetProjectileState as well and picks both the layer and the marker.
  const bool enemy = eOwner == EOwner::AI;
  gameObject()->SetLayer(
      kx::LayerMask::NameToLayer(enemy ? "ProjectileE_HighAngle" : "ProjectileP_HighAngle"));
  if (kx::GameObject* marker = MakeResource(
          enemy ? "Prefabs\\Effect\\Use\\TargetPoint" : "Prefabs\\Effect\\Use\\TargetPointP",
          targetPos)) {
    targetPoint = marker->GetComponent<TargetPoint>();
    if (targetPoint) targetPoint->SetLineRenderer(startPos, targetPos);
  }
}

void WeaponProjectile::SetMaster(std::int64_t id, const std::string& slot) {
  masterId = id;
  damageData.masterId = id;
  damageData.slotId = slot;
}

void WeaponProjectile::FixedUpdate() {
  if (!isReady) return;
  // A target that left the battle (destroyed or back in its pool) or the stage's end takes the
  // shot out unhurt and unseen.
  if (!objTarget || StageEnded()) {
    EndFlight();
    return;
  }
  kx::Vector3 p;
  if (!NextPosition(&p)) return;
  // The next point is tested before the move, so the object itself stays inside its range. With
  // range 10, the shot at 9.9 and a step of 0.3, it lands with p at 10.2.
  if (kx::Vector3::Distance(originStartPos, p) >= moveDistance) {
    Land(p);
    return;
  }
  if (kx::Rigidbody2D* body = GetComponent<kx::Rigidbody2D>())
    body->MovePosition(p);
  else
    transform()->SetPosition(p);
}

bool WeaponProjectile::NextPosition(kx::Vector3* out) {
  const float dt = kx::Time::deltaTime();
  const kx::Vector3 here = transform()->position();
  kx::Vector3 p = here;
  switch (eProjectileMoveType) {
    case EProjectileMoveType::Straight:
    case EProjectileMoveType::LongStraight:
      p += moveDir * moveSpeed * dt;
      break;
    case EProjectileMoveType::Guided: {
      const kx::GameObject* target = objTarget.Get();
      // A target that still exists but is inactive no longer steers; the shot keeps its last
      // direction until time, range or a contact ends it.
      if (target != nullptr && target->activeInHierarchy()) {
        const kx::Vector3 toTarget = (target->transform()->position() - here).normalized();
        // Blending by dt turns the shot gradually: at 0.02 s the direction goes 2 percent of the
        // way each step. The result is not brought back to length 1, so a sharp turn also slows
        // the shot.
        moveDir = kx::Vector3::Lerp(moveDir, toTarget, dt);
        moveDir.z = 0;
        transform()->SetUp(moveDir);  // a zero direction keeps the facing
      }
      addTimer += dt;
      // Running out of time ends the flight with no splash and no impact effect, even for a splash
      // shot.
      if (addTimer > guidedTime) {
        addTimer = 0;
        EndFlight();
        return false;
      }
      p += moveDir * moveSpeed * dt;
      break;
    }
    case EProjectileMoveType::HighAngle: {
      // Also keeps the size formula below from dividing by a distance of zero.
      if (moveDistance < kMinShellRange) {  // aimed at its own spot: lands where it is
        Land(here);
        return false;
      }
      addTimer += dt;
      const float d = kx::Vector3::Distance(originStartPos, here);
      if (!velChanger && d < moveDistance * 0.5f) {
        // The rise follows the square root of time, fast at first and then slowing: at speed 5 the
        // shell is 5 units out after 1 s and 10 after 4 s.
        p = startPos + moveDir * moveSpeed * std::sqrt(addTimer);
      } else if (!velChanger) {
        startPos = here;  // the top: the fall's clock starts here
        addTimer = 0;
        velChanger = true;
      } else {
        // The fall gains speed with the square of time: at speed 5 it is 1.25 units past the top
        // after 0.5 s and 5 after 1 s.
        p = startPos + moveDir * moveSpeed * addTimer * addTimer;
      }
      // The shell swells towards the middle of its path, as if it came nearer. With moveDistance
      // 10 the size is 1 at d 0, 3 at d 5 and about 2.4 at d 7.5. It replaces the scale outright
      // instead of multiplying it.
      const float size =
          2.0f * std::sin(((moveDistance - d) / moveDistance) * std::numbers::pi_v<float>) + 1.0f;
      transform()->SetLocalScale(kx::Vector3::one() * size);
      if (TargetPoint* marker = targetPoint.Get()) marker->UpdateLineRenderer(p);
      break;
    }
  }
  *out = p;
  return true;
}

// At its range a splash shot bursts at p, while a single-hit shot just ends without damage or
// impact effect.
void WeaponProjectile::Land(kx::Vector3 p) {
  const bool splash = eDamageType == EDamageType::Splash;
  if (splash) Splash(p);
  isReady = false;
  if (ps) ps->Stop();
  if (splash) SpawnEffect(impactEffectKey, p, 180.0f, splashRadius, true);
  EndFlight();
}

void WeaponProjectile::OnCollisionEnter2D(const kx::Collision2D& collision) {
  if (!isReady) return;  // a second contact of the step that ended the flight
  isReady = false;
  if (StageEnded()) {
    EndFlight();
    return;
  }
  kx::GameObject* struck = collision.gameObject;
  const kx::Vector3 c = collision.contactCount() > 0 ? kx::Vector3(collision.GetContact(0).point)
                                                     : transform()->position();
  const kx::Vector2 normal =
      collision.contactCount() > 0 ? collision.GetContact(0).normal : kx::Vector2{};
  // The hit below may destroy the struck object. The handle then gives null, and ContactEffect
  // skips its shield branch.
  const kx::Ref<kx::GameObject> struckRef = struck;
  if (eDamageType == EDamageType::Splash)
    Splash(c);
  else
    SingleHit(struck);
  if (!impactEffectKey.empty()) ContactEffect(struckRef.Get(), c, normal);
  EndFlight();
}

void WeaponProjectile::ContactEffect(kx::GameObject* struck, kx::Vector3 point,
                                     kx::Vector2 normal) {
  const float turn = RightAlong(normal);
  // Missiles and shells size their effect by splashRadius and do not look for a shield; the block
  // is shown for Straight shots alone.
  if (eProjectileMoveType != EProjectileMoveType::Straight) {
    SpawnEffect(impactEffectKey, point, turn, splashRadius, true);
  } else if (struck != nullptr && OnShieldLayer(*struck)) {
    SpawnEffect("BulletImpact_Anti", point, turn, 1, false);
    ShowBlocked(struck);
  } else {
    SpawnEffect(impactEffectKey, point, turn, 1, false);
  }
}

void WeaponProjectile::ShowBlocked(kx::GameObject* struck) {
  if (const MechaBody* body = struck->GetComponentInParent<MechaBody>())
    body->ShowBlockedShot(eOwner);
}

void WeaponProjectile::SingleHit(kx::GameObject* obj) {
  if (obj == nullptr) return;
  // An object with both components is hit once, through its Mecha; one with neither, such as a
  // plain wall, takes nothing.
  if (Mecha* part = obj->GetComponent<Mecha>()) {
    part->Hit(damageData, nowLevel);
  } else if (MechaLink* link = obj->GetComponent<MechaLink>()) {
    link->SendDamageInfo(damageData);
  }
}

void WeaponProjectile::Splash(kx::Vector3 q) {
  std::vector<kx::Ref<kx::Collider2D>> colliders;
  for (kx::Collider2D* c : kx::Physics2D::OverlapCircleAll(q, splashRadius, targetMask))
    colliders.emplace_back(c);
  if (kx::GameObject* ring =
          MakeResource(eOwner == EOwner::AI ? "Prefabs\\Effect\\Use\\SplashImageE"
                                            : "Prefabs\\Effect\\Use\\SplashImage",
                       q))
    if (SplashImage* image = ring->GetComponent<SplashImage>())
      image->SetImage(splashRadius, kSplashImageSeconds);
  // Cover is judged from the shot's own position, while the circle lies around q. On a landing the
  // two can be a step apart, because the object was not moved to p.
  const kx::Vector2 from = transform()->position();
  for (const kx::Ref<kx::Collider2D>& ref : colliders) {
    // A hit before may have ended this part or its machine.
    const kx::Collider2D* c = ref.Get();
    if (c == nullptr) continue;
    kx::GameObject* part = c->gameObject();
    // The line runs to the part's origin, so an obstacle in front of the origin covers the whole
    // part, even if an edge sticks out. A part that is reached takes the same packet near the
    // centre or at the rim.
    if (LineBlocked(from, part->transform()->position(), obstacleMask)) continue;
    if (Mecha* mecha = part->GetComponent<Mecha>()) mecha->Hit(damageData, nowLevel);
  }
}

void WeaponProjectile::EndFlight() {
  if (inPool_) return;
  inPool_ = true;
  isReady = false;
  if (ps) ps->Stop();
  if (TargetPoint* marker = targetPoint.Get()) kx::Object::Destroy(marker->gameObject());
  targetPoint.Reset();
  // Must come before the return: Spawn saves the scale it finds as originScale, so a shell pooled
  // at size 2 could start its next flight at 2.
  transform()->SetLocalScale(originScale);
  ReturnToPool();
}

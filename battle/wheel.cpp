/*
 * Runs one wheel unit through setup, driving, damage and return. Awake gathers the child parts
 * and, for an enemy, loads its row at level 1; SetWheelData levels a row into levelUpData, and
 * SetBody or SetSpeedForAI then turns its speed into world units. Hit and TrueHit both end in
 * TakeLoss, which can mark a player's wheel destroyed; FixedUpdate counts down the return and
 * refills it. moveSpeedRatio is shared by destruction, hiding and both steering methods. Row data
 * must be set before the body is attached, since SetBody reads railType and levelUpData.
 */
#include "battle/wheel.h"

#include <cmath>

#include "battle/game_event_links.h"
#include "battle/hit_flash.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/owned_tools.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "engine/core/angles.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "foundation/boot/core.h"
#include "foundation/input/joystick.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/trail_particle.h"
#include "foundation/rules/util_function.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

// prevTrailPoint, moveAudio and originMat are not in this list; Awake fills them.
KX_COMPONENT(Wheel, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer, eOwner, wheelData, levelUpData, moveSpeed, rotateSpeed, realMoveSpeed,
             realRotateSpeed, wheelColliders, connectPoints, steeringRd2D, moveDir, objTrailPoint,
             trailEffectKey, trailInterval, objSmokeTrail, objBody, aiPath, wheelsAnim, railType,
             isFlashing, flashSpeed, moveSpeedRatio, isRespawn, addRespawnTime, nowLevel,
             spriteRenderers);

namespace {

// Without a joystick the force is 0, which FixedUpdate treats as an idle stick: no move sound and
// no trail marks.
float StickForce() {
  const Joystick* stick = Joystick::instance.Get();
  return stick != nullptr ? stick->GetMoveForce() : 0.0f;
}

}  // namespace

// eOwner must already hold its final value here, because it decides the data source, the connect
// points, the joints and the layers.
void Wheel::Awake() {
  Mecha::Awake();
  steeringRd2D = GetComponent<kx::Rigidbody2D>();
  wheelsAnim.clear();
  for (kx::Animator* a : GetComponentsInChildren<kx::Animator>(true)) wheelsAnim.emplace_back(a);
  if (eOwner == EOwner::AI) {
    aiPath = GetComponentInChildren<kx::NavAgent>(true);
    if (const ResourceManager* rss = Core::RSS())
      SetWheelData(rss->GetEnemyWheelData(wheelData.itemCode), 1);
    else
      kx::Debug::LogWarning(name() + ": no data tables; the enemy wheel keeps its template row");
  } else {
    connectPoints.clear();
    for (ConnectPoint* p : GetComponentsInChildren<ConnectPoint>(true))
      connectPoints.emplace_back(p);
  }
  wheelColliders.clear();
  for (ColliderBridge* bridge : GetComponentsInChildren<ColliderBridge>(true)) {
    wheelColliders.emplace_back(bridge);
    // The bridge carries its wheel and owner, so both are set on every child bridge, inactive ones
    // included.
    bridge->parentMecha = this;
    bridge->eOwner = eOwner;
    if (eOwner == EOwner::AI)
      if (kx::FixedJoint2D* joint = bridge->GetComponent<kx::FixedJoint2D>())
        joint->autoConfigureConnectedAnchor = false;
  }
  prevTrailPoint.clear();
  // An empty trail point still adds a zero entry, which keeps prevTrailPoint index for index with
  // objTrailPoint for LeaveTrails.
  for (const kx::Ref<kx::GameObject>& point : objTrailPoint)
    prevTrailPoint.push_back(point ? point->transform()->position() : kx::Vector3{});
  if (kx::GameObject* smoke = objSmokeTrail.Get()) {
    for (const kx::Ref<kx::GameObject>& point : objTrailPoint) {
      if (!point) continue;
      // The smoke copy becomes a sibling of the wheel, not a child, and so needs SetTarget to know
      // which point to follow.
      kx::GameObject* trail =
          kx::Object::Instantiate(smoke, point->transform()->position(),
                                  point->transform()->rotation(), transform()->parent());
      if (TrailParticle* follower =
              trail != nullptr ? trail->GetComponent<TrailParticle>() : nullptr)
        follower->SetTarget(point.Get());
    }
  }
  if (eOwner == EOwner::Player) {
    // The player's own collider must be solid, since a trigger would let the wheel drive through
    // walls.
    if (kx::Collider2D* own = GetComponent<kx::Collider2D>()) own->isTrigger = false;
    const int layer = kx::LayerMask::NameToLayer("PlayerWheel");
    for (const kx::Ref<ColliderBridge>& b : wheelColliders) b->gameObject()->SetLayer(layer);
  } else {
    const int layer = kx::LayerMask::NameToLayer("EnemyWheel");
    gameObject()->SetLayer(layer);
    for (const kx::Ref<ColliderBridge>& b : wheelColliders) b->gameObject()->SetLayer(layer);
  }
  kx::GameObject* sound = kx::GameObject::Create("MoveSound");
  sound->transform()->SetParent(transform(), false);
  sound->transform()->SetLocalPosition({});
  kx::AudioSource* audio = sound->AddComponent<kx::AudioSource>();
  // FixedUpdate alone decides when the move sound plays, so it must not start by itself.
  audio->playOnAwake = false;
  moveAudio = audio;
  HitFlash::CollectRenderers(*this, spriteRenderers, originMat);
  // Read after the layer changes above, so an enemy's stored layer is EnemyWheel;
  // SetWheelInvisible(false) returns to this value.
  originLayer = gameObject()->layer();
}

std::string Wheel::GetRailTypeString() const {
  return UtilFunction::GetRailTypeString(wheelData);
}

// The order matters: railType is derived from wheelData and then feeds the levelling, and a
// player's tool is applied on top of the levelled row. Without data tables the base row stands in
// unchanged. moveSpeed is left in row units until SetBody or SetSpeedForAI converts it.
void Wheel::SetWheelData(const WheelData& data, int level) {
  nowLevel = level;
  wheelData = data;
  brand = BrandOf(data.itemCode);
  railType = GetRailTypeString();
  if (const ResourceManager* rss = Core::RSS()) {
    levelUpData = UtilFunction::GetWheelDataWithLevel(*rss, wheelData, level, railType);
    if (eOwner == EOwner::Player)
      if (const StateManager* state = Core::STATE();
          state != nullptr && state->user.assembleData.wheelData.hasTool)
        levelUpData = UtilFunction::GetWheelDataWithTool(
            *rss, levelUpData, state->user.assembleData.wheelData.linkTool[0],
            OwnedTools::Lookup());
  } else {
    kx::Debug::LogWarning(name() + ": no data tables; wheel data not levelled");
    levelUpData = wheelData;
  }
  moveSpeed = levelUpData.movingSpeed;
  rotateSpeed = levelUpData.RotationSpeed;
}

void Wheel::SetBody(kx::GameObject* body) {
  objBody = body;
  const MechaBody* mechaBody = body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
  // With no rail type or no MechaBody the points keep their places, but the speed below is still
  // worked out, with 0 added when there is no MechaBody.
  if (!railType.empty() && mechaBody != nullptr) {
    for (const kx::Ref<ConnectPoint>& p : connectPoints) {
      ConnectPoint* own = p.Get();
      if (own == nullptr) continue;
      // A key the body lacks leaves the point where the template put it (logged).
      const ConnectPoint* at = mechaBody->GetWheelPoint(own->connectKey);
      if (at == nullptr) continue;
      // The size comes from the body point's scale field, not from its transform; the position is
      // copied in world space, so the two points may have different parents.
      own->transform()->SetLocalScale(at->scale);
      own->transform()->SetPosition(at->transform()->position());
    }
  }
  // Starts again from the levelled row, so attaching another body does not pile up bonuses. A row
  // speed of 150 with a body bonus of 50 gives 200, then 4 units per second.
  moveSpeed = (mechaBody != nullptr ? mechaBody->GetAddSpeed() : 0.0f) + levelUpData.movingSpeed;
  CalcFinalMoveSpeed();
}

void Wheel::SetSpeedForAI(float addSpeed) {
  moveSpeed = levelUpData.movingSpeed + addSpeed;
  CalcFinalMoveSpeed();
}

// Divides in place, so each call needs a fresh row-unit speed first, as both callers assign.
// Called twice, 150 would become 3 and then 0.06.
void Wheel::CalcFinalMoveSpeed() {
  moveSpeed /= kSpeedDivisor;
  if (eOwner == EOwner::AI)
    if (kx::NavAgent* agent = aiPath.Get()) {
      agent->maxSpeed = moveSpeed;
      agent->rotationSpeed = rotateSpeed;
    }
}

void Wheel::InitMecha() {
  // The levelled health and defence are handed over before the base initialisation runs.
  TakeRowStats(levelUpData.healthPoint, levelUpData.defensivePower);
  Mecha::InitMecha();
}

float Wheel::GetMechaHP() {
  return Mecha::GetMechaHP();
}

void Wheel::ResetMechaHP() {
  // Stored before the base reset runs, with the fraction dropped: 1200.7 becomes 1200.
  entityStatus.HP = UtilFunction::TruncToInt(levelUpData.healthPoint);
  Mecha::ResetMechaHP();
  if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->CalcWheelHPState();
}

void Wheel::SetEntityStatus(const EntityStatus& status) {
  entityStatus.HP = status.HP;
  entityStatus.ATK = status.ATK;
  entityStatus.DEF = status.DEF;
  InitMecha();
}

// wheelDamage is a percentage: damage 200 at 50 enters the rule as 100. The skill bonus is added
// to the unit's own defence, and nowLevel is the defending level.
void Wheel::Hit(const DamageData& data, int attackerLevel) {
  const int a = UtilFunction::CalcDamage(data.damage * data.wheelDamage * 0.01f,
                                         skillAddDefence + static_cast<float>(entityStatus.DEF),
                                         data.penetration, attackerLevel, nowLevel);
  TakeLoss(data, static_cast<float>(a), static_cast<float>(a), true);
}

// Skips defence, penetration and levels. The health loss is truncated while the slot sum keeps the
// fraction: damage 15 at 50 percent takes 7 health but credits 7.5.
void Wheel::TrueHit(const DamageData& data) {
  const float x = data.damage * data.wheelDamage * 0.01f;
  TakeLoss(data, static_cast<float>(UtilFunction::TruncToInt(x)), x, false);
}

void Wheel::TakeLoss(const DamageData& data, float loss, float slotAdd, bool firstTime) {
  // Only damage dealt to enemies is credited, and only when the hit names a weapon slot.
  if (eOwner == EOwner::AI && !data.slotId.empty())
    if (InGameCore* core = InGameCore::instance.Get())
      core->weaponDamageSum[data.slotId] += slotAdd;
  playStatus.UseHP -= loss;
  PlayerHPState* panel = StageInterface::HealthPanel();
  // isRespawn lets the destruction run once; later hits during the wait still lower UseHP but do
  // not restart the effects or the gauge.
  if (playStatus.UseHP <= 0 && eOwner == EOwner::Player && !isRespawn) {
    isRespawn = true;
    moveSpeedRatio = kDestroyedSpeedRatio;
    if (const ResourceManager* rss = Core::RSS())
      if (kx::Ref<kx::GameObject> fx =
              rss->GetRSSObject("Prefabs\\Effect\\Not_Used\\FX_Destroyed_Wheel"))
        for (const kx::Ref<kx::GameObject>& point : objTrailPoint)
          if (point)
            kx::Object::Instantiate(fx, point->transform()->position(), 0.0f, point->transform());
    StateManager* state = Core::STATE();
    // Only Hit passes firstTime as true, so a wheel destroyed by TrueHit leaves the first-time
    // dialogue for later. The flag is set before it is pushed, so the dialogue is queued once.
    if (firstTime && state != nullptr && !state->user.firstExample.wheelDestroy) {
      state->user.firstExample.wheelDestroy = true;
      state->PushUserState("wheelDestroy", true);
      GameEventLinks::Current().AddDialogueEvent("Wheel_Break");
    }
    if (panel != nullptr) panel->WheelUpGage();
  }
  if (panel != nullptr) panel->CalcWheelHPState();
}

// Turns at most rotateSpeed * step per call and moves along dir at once, even while the wheel
// still faces elsewhere. At 90 degrees per second and a 0.02 s step the reach is 1.8 degrees:
// facing 0 with dir (1, 0), the target is -90 and the wheel turns to -1.8.
void Wheel::SteeringWheel(kx::Vector3 dir, float power) {
  const float step = kx::Time::fixedDeltaTime();
  const float target = std::atan2(-dir.x, dir.y) * 57.29578f;  // the turn that puts up on dir
  const float now = transform()->rotation();
  // DeltaAngle takes the short way round, so going from 170 to -170 is a turn of +20, not -340.
  const float delta = kx::DeltaAngle(now, target);
  const float reach = rotateSpeed * step;
  const float turned = std::fabs(delta) <= reach ? target : now + (delta > 0 ? reach : -reach);
  moveDir = kx::Vector3::Lerp(moveDir, dir, step);
  const kx::Vector3 next =
      transform()->position() + dir * (moveSpeed * moveSpeedRatio) * power * step;
  if (kx::Rigidbody2D* rb = steeringRd2D.Get()) {
    rb->MoveRotation(turned);
    rb->MovePosition({next.x, next.y});
    // Clears spin left by collisions, which would otherwise add to the commanded turn.
    rb->angularVelocity = 0;
  } else {
    transform()->SetPositionAndRotation(next, turned);
  }
}

// Keeps the facing and moves only. The returned distance is the one asked for, not measured
// afterwards, so a wall does not shorten it, and it matches the move only when dir has length 1.
// At speed 3 and ratio 1, a 0.02 s step gives 0.15.
float Wheel::SteeringSkill(kx::Vector3 dir) {
  const float distance =
      kx::Time::fixedDeltaTime() * (moveSpeed * moveSpeedRatio * kDashSpeedFactor);
  const kx::Vector3 next = transform()->position() + dir * distance;
  if (kx::Rigidbody2D* rb = steeringRd2D.Get()) {
    rb->MovePosition({next.x, next.y});
    rb->angularVelocity = 0;
  } else {
    transform()->SetPosition(next);
  }
  return distance;
}

// Drops leftover motion from the wheel and from connect points that have bodies of their own, so
// nothing drifts on.
void Wheel::SteeringFix() {
  if (kx::Rigidbody2D* rb = steeringRd2D.Get()) {
    rb->angularVelocity = 0;
    rb->velocity = {};
  }
  for (const kx::Ref<ConnectPoint>& p : connectPoints)
    if (p)
      if (kx::Rigidbody2D* rb = p->GetComponent<kx::Rigidbody2D>()) {
        rb->angularVelocity = 0;
        rb->velocity = {};
      }
}

// Repeats for either owner what Awake does for enemies only: the joints keep their set anchors
// instead of deriving them anew.
void Wheel::FixedJointLock() {
  for (const kx::Ref<ColliderBridge>& b : wheelColliders)
    if (b)
      if (kx::FixedJoint2D* joint = b->GetComponent<kx::FixedJoint2D>())
        joint->autoConfigureConnectedAnchor = false;
}

void Wheel::ActiveDashSkill(bool set) {
  for (const kx::Ref<ColliderBridge>& b : wheelColliders)
    if (b) b->activeSkill = set;
}

// nowLevel is passed along at call time, so a later level change needs another call to reach the
// bridges.
void Wheel::ActiveDashDamage(const DamageData& data) {
  for (const kx::Ref<ColliderBridge>& b : wheelColliders)
    if (b) b->SetDashDamage(data, nowLevel);
}

void Wheel::FixedUpdate() {
  const InGameCore* core = InGameCore::instance.Get();
  // Until the core is ready nothing below runs, the return countdown included.
  if (core == nullptr || !core->isInGameCoreReady) return;
  const float force = StickForce();
  if (eOwner == EOwner::Player) {
    if (kx::AudioSource* audio = moveAudio.Get()) {
      if (force <= 0) {
        // The isPlaying tests make the sound start and stop once per change instead of on every
        // step.
        if (audio->isPlaying()) audio->Stop();
      } else if (!audio->isPlaying()) {
        if (SoundManager* sound = Core::SOUND()) sound->PlayEffectMoveSample(audio);
      }
    }
  }
  // Enemy units follow the stick too: their animation and marks track the player's input.
  if (force >= 0) {
    for (const kx::Ref<kx::Animator>& a : wheelsAnim) {
      kx::Animator* anim = a.Get();
      if (anim == nullptr) continue;
      if (!anim->GetBool("Move")) anim->SetBool("Move", true);
      // Playback follows the stick, so at force 0 the animators stay in Move but hold their frame.
      anim->speed = force;
    }
  }
  if (!trailEffectKey.empty() && force > 0) LeaveTrails();
  if (isRespawn) {
    // Counts physics time: at 0.02 s a step, seven seconds is 350 steps, less the slack. Only
    // TakeLoss on a player's wheel starts this count.
    addRespawnTime += kx::Time::fixedDeltaTime();
    if (addRespawnTime >= kReturnSeconds - kCountdownSlack) {
      addRespawnTime = 0;
      moveSpeedRatio = 1;
      if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->StopGage();
      ResetMechaHP();
      isRespawn = false;
    }
  }
}

// Each point measures from its own last mark, not from the last step, so short moves add up. With
// an interval of 1 and 0.4 per step along a line, a mark falls on the third step, at 1.2.
void Wheel::LeaveTrails() {
  KxObjectPoolManager* pools = KxObjectPoolManager::instance.Get();
  for (std::size_t i = 0; i < objTrailPoint.size() && i < prevTrailPoint.size(); ++i) {
    const kx::GameObject* point = objTrailPoint[i].Get();
    if (point == nullptr) continue;
    const kx::Vector3 at = point->transform()->position();
    if (kx::Vector2::Distance(prevTrailPoint[i], at) < trailInterval) continue;
    if (pools != nullptr)
      pools->SpawnObject(trailEffectKey, at, point->transform()->rotation(), nullptr, 1, 1.0f,
                         false);
    prevTrailPoint[i] = at;
  }
}

void Wheel::Flash() {
  for (std::size_t i = 0; i < spriteRenderers.size() && i < originMat.size(); ++i) {
    kx::SpriteRenderer* r = spriteRenderers[i].Get();
    if (r == nullptr || !r->gameObject()->activeInHierarchy()) break;
    // All routines share isFlashing, and each gets the material stored at its renderer's index.
    StartRoutine(HitFlash::Run(&isFlashing, flashSpeed, spriteRenderers[i], originMat[i]));
  }
}

void Wheel::Hiding(float moveRatio) {
  gameObject()->SetLayer(kx::LayerMask::NameToLayer("Invisible"));
  // Multiplies rather than assigns, so a destroyed wheel stays slowed: 0.5 with a ratio of 1.5
  // gives 0.75.
  moveSpeedRatio *= moveRatio;
  const kx::Material hidden = HitFlash::InvisibleMaterial();
  for (const kx::Ref<kx::SpriteRenderer>& r : spriteRenderers)
    if (kx::SpriteRenderer* renderer = r.Get();
        renderer != nullptr && renderer->gameObject()->activeInHierarchy())
      renderer->material = hidden;
}

void Wheel::ResetHidingValue() {
  gameObject()->SetLayer(kx::LayerMask::NameToLayer("Player"));
  // Assigned outright, which drops every hiding factor however often Hiding ran, yet keeps a
  // destroyed wheel at half speed. Materials are restored separately by ResetMaterial.
  moveSpeedRatio = isRespawn ? kDestroyedSpeedRatio : 1.0f;
}

// Covers inactive renderers too, since one may have been switched off after Hiding changed its
// material.
void Wheel::ResetMaterial() {
  for (std::size_t i = 0; i < spriteRenderers.size() && i < originMat.size(); ++i)
    if (kx::SpriteRenderer* renderer = spriteRenderers[i].Get()) renderer->material = originMat[i];
}

// Changes the wheel object's own layer only; the collider bridges keep theirs.
void Wheel::SetWheelInvisible(bool set) {
  gameObject()->SetLayer(set ? kx::LayerMask::NameToLayer("Invisible") : originLayer);
}

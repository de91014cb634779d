// The seven general skills of the player's machine, fired by the stage interface's skill
// buttons, and their routines.

#include <string>

#include "battle/area_bomb.h"
#include "battle/dash.h"
#include "battle/flame_ring.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/player.h"
#include "battle/player_tracking.h"
#include "battle/side_turret.h"
#include "battle/spawn_manager.h"
#include "battle/stage_interface.h"
#include "battle/stealth.h"
#include "battle/wheel.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"

namespace {

/// Seconds the super-snipe aims before it shoots, and waits after the shot.
constexpr float kSnipeAimSeconds = 0.3f;
constexpr float kSnipeReloadSeconds = 1.0f;
/// World units from the body to the area bomb, along its facing.
constexpr float kAreaBombAhead = 3.5f;
/// Seconds between placing the area bomb and its blast.
constexpr float kAreaBombDelay = 0.5f;
/// World units between the body and each side turret, along its right vector.
constexpr float kTurretSide = 2.0f;

constexpr const char* kShieldTemplate = "Prefabs\\Skill\\ProtectingShield";
constexpr const char* kSnipeEffect = "Prefabs\\Effect\\Skill\\Skill_Duke_Sniper";
constexpr const char* kBombEffect = "Prefabs\\Effect\\Skill\\FX_Skill_PowerExplosion";

// Null covers both a missing body object and one without a MechaBody, so the skills need a single
// test.
MechaBody* BodyOf(const Player& player) {
  const kx::GameObject* body = player.objBody.Get();
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

// `field` is a pointer to a member of InGameCore, so one helper serves all the stage's skill
// templates. A missing core and an empty field end alike, in a warning and null.
kx::GameObject* SkillTemplate(kx::Ref<kx::GameObject> InGameCore::*field, const char* what) {
  const InGameCore* core = InGameCore::instance.Get();
  kx::GameObject* made = core != nullptr ? (core->*field).Get() : nullptr;
  if (made == nullptr) kx::Debug::LogWarning(std::string("No ") + what + " template on the stage");
  return made;
}

// The counterpart of SkillTemplate for templates found by path: without a resource manager or an
// object, it warns and returns null, and the callers then go on without the visual.
kx::GameObject* ResourceTemplate(const char* path) {
  const ResourceManager* rss = Core::RSS();
  kx::Ref<kx::GameObject> made = rss != nullptr ? rss->GetRSSObject(path) : nullptr;
  if (!made) kx::Debug::LogWarning(std::string("No template ") + path);
  return made.Get();
}

// The search is repeated on each call, so two calls in one routine can give different enemies, or
// none the second time.
kx::GameObject* HighHPTarget() {
  SpawnManager* spawns = SpawnManager::instance.Get();
  return spawns != nullptr ? spawns->GetHighHPTarget() : nullptr;
}

}  // namespace

// Fills in damage and penetration; the other fields keep the defaults of DamageData.
DamageData Player::SkillPacket(float damage, float penetration) {
  DamageData data;
  data.damage = damage;
  data.penetration = penetration;
  return data;
}

// --- "Amber": the shield ------------------------------------------------------------------------

void Player::ActiveProtecting(float time, float defRatio) {
  // The visual is optional: without its template the defence bonus still starts. The origin is
  // just a starting place, as PlayerTracking takes over the position.
  if (kx::GameObject* shield = ResourceTemplate(kShieldTemplate)) {
    kx::GameObject* made = kx::Object::Instantiate(shield, kx::Vector3{}, 0.0f);
    if (PlayerTracking* tracking = made->GetComponent<PlayerTracking>())
      tracking->SetTarget(objBody.Get(), time);
  }
  // The number tells overlapping shields apart. If the first holds 1 and a second starts before it
  // ends, the first finds 2 in shieldActivation_ and leaves the bonus and the screen to the
  // second.
  StartRoutine(ProtectingRoutine(time, defRatio, ++shieldActivation_));
}

// The bonus is assigned, not added, so shields don't stack: DEF 40 with a ratio of 0.5 gives 20
// however many run. The newest activation alone decides when it ends, even if its time is the
// shorter one.
kx::Routine Player::ProtectingRoutine(float time, float defRatio, int activation) {
  StageInterface::SetProtectingScreen(true);
  for (const kx::Ref<Mecha>& m : mechas)
    if (Mecha* part = m.Get())
      part->skillAddDefence = defRatio * static_cast<float>(part->entityStatus.DEF);
  while (time > 0) {
    time -= kx::Time::deltaTime();
    co_await kx::NextFrame{};
  }
  // A shield started meanwhile has set the bonus for its own time: its end takes it away.
  if (activation == shieldActivation_) {
    StageInterface::SetProtectingScreen(false);
    // Parts that went away while the shield ran read as empty and are passed over.
    for (const kx::Ref<Mecha>& m : mechas)
      if (Mecha* part = m.Get()) part->skillAddDefence = 0;
  }
  co_await kx::NextFrame{};
}

// --- "Mark": stealth and hiding -----------------------------------------------------------------

void Player::ActiveStealth(float time) {
  kx::GameObject* stealth = SkillTemplate(&InGameCore::objStealth, "stealth");
  kx::GameObject* body = objBody.Get();
  // Tested after both lookups, so a missing template is logged even when there is no body.
  if (stealth == nullptr || body == nullptr) return;
  kx::GameObject* made = kx::Object::Instantiate(stealth, body->transform()->position(), 0.0f);
  if (Stealth* effect = made->GetComponent<Stealth>()) effect->SetStealth(body, time);
}

void Player::ActiveHiding(float time, float moveRatio) {
  if (MechaBody* body = BodyOf(*this)) body->Hiding(time, moveRatio);
}

// --- "Duke": the super-snipe --------------------------------------------------------------------

void Player::ActiveSuperSniping(float damageRatio) {
  const MechaBody* body = BodyOf(*this);
  // Without an enemy to aim at, neither the sniper mode nor its screen is switched on.
  if (body == nullptr || HighHPTarget() == nullptr) return;
  // The packet is worked out before the aim begins, so weapon changes during it don't alter the
  // shot. A total of 200 with a ratio of 1.5 makes 300.
  StartRoutine(SuperSnipingRoutine(
      SkillPacket(body->GetWeaponTotalDamage() * damageRatio, body->GetWeaponTopPenetration())));
}

// Aims, shoots, then waits out the reload. Each way out of the routine switches off the sniper
// mode and the screen by itself, so a new early exit has to do both as well or they stay on.
kx::Routine Player::SuperSnipingRoutine(DamageData data) {
  // Kept as a handle and tested before each use, since the core can go away between frames.
  kx::Ref<InGameCore> core = InGameCore::instance;
  if (core) core->ActiveSuperSniper(HighHPTarget(), true);
  float aim = kSnipeAimSeconds;
  StageInterface::SetSnipingScreen(true);
  while (aim > 0) {
    aim -= kx::Time::deltaTime();
    // Losing the last enemy while aiming calls the shot off, with no effect and no reload wait.
    if (HighHPTarget() == nullptr) {
      if (core) core->ActiveSuperSniper(nullptr, false);
      StageInterface::SetSnipingScreen(false);
      co_return;
    }
    co_await kx::NextFrame{};
  }
  // The enemy with the most health now, which need not be the one first aimed at.
  kx::GameObject* target = HighHPTarget();
  MechaBody* targetBody = target != nullptr ? target->GetComponent<MechaBody>() : nullptr;
  // The target can vanish after the last check in the loop, or have no MechaBody; both end like a
  // cancelled aim.
  if (targetBody == nullptr) {
    if (core) core->ActiveSuperSniper(nullptr, false);
    StageInterface::SetSnipingScreen(false);
    co_return;
  }
  // The hit below lands whether or not the effect could be loaded.
  if (kx::GameObject* effect = ResourceTemplate(kSnipeEffect))
    kx::Object::Instantiate(effect, target->transform()->position(), 0.0f);
  targetBody->TrueHit(data);
  // The frame of the shot counts toward the reload: with frames of 0.02 s the wait starts at 0.98.
  // The loop subtracts after its pause, so it uses the new frame's length.
  float wait = kSnipeReloadSeconds - kx::Time::deltaTime();
  while (wait > 0) {
    co_await kx::NextFrame{};
    wait -= kx::Time::deltaTime();
  }
  StageInterface::PlayReloadEffect();
  if (core) core->ActiveSuperSniper(nullptr, false);
  StageInterface::SetSnipingScreen(false);
  co_await kx::NextFrame{};
}

// --- "Nino": side turrets -----------------------------------------------------------------------

void Player::ActiveSideTurret(float time, float value, int level) {
  const MechaBody* body = BodyOf(*this);
  kx::GameObject* turret = SkillTemplate(&InGameCore::objTurretSkill, "side turret");
  if (body == nullptr || turret == nullptr) return;
  // Based on the top weapon damage, not the total, and given in full to both turrets: 50 with a
  // value of 0.6 makes 30 for each.
  const DamageData data =
      SkillPacket(body->GetWeaponTopDamage() * value, body->GetWeaponTopPenetration());
  const kx::Vector3 at = body->transform()->position();
  // The right vector turns with the body, so the pair stands at its sides whichever way it faces.
  // At (10, 5) with right (1, 0), the turrets appear at (12, 5) and (8, 5).
  const kx::Vector3 side = body->transform()->right() * kTurretSide;
  for (const kx::Vector3 place : {at + side, at - side}) {
    kx::GameObject* made = kx::Object::Instantiate(turret, place, 0.0f);
    if (SideTurret* t = made->GetComponent<SideTurret>()) t->SetTurretData(time, data, level);
  }
}

// --- "Stella": the dash -------------------------------------------------------------------------

void Player::ActiveDash(float dist, float damageRatio) {
  MechaBody* body = BodyOf(*this);
  kx::GameObject* wheelObject = objWheel.Get();
  Wheel* wheel = wheelObject != nullptr ? wheelObject->GetComponent<Wheel>() : nullptr;
  // Has to come before the first state change: leaving any later would keep forced movement and
  // the passing layer switched on with no dash under way.
  if (body == nullptr || wheel == nullptr) return;
  // Forced movement, the layers and the passing flag are still set when this method returns,
  // because the dash itself goes on afterwards.
  forceMove = true;
  const int passing = kx::LayerMask::NameToLayer("Passing");
  for (const kx::Ref<kx::Transform>& t : allMechnics)
    if (t) t->gameObject()->SetLayer(passing);
  body->SetBodyPassing(true);
  // Only the visual depends on the template; the dash and its damage start without it.
  if (kx::GameObject* dash = SkillTemplate(&InGameCore::objDashSkill, "dash")) {
    // The wheel turns on its own relative to the player, so the two local rotations are added: 90
    // and -30 give 60.
    const float facing = transform()->localRotation() + wheelObject->transform()->localRotation();
    kx::GameObject* made =
        kx::Object::Instantiate(dash, wheelObject->transform()->position(), facing);
    // A narrow body doesn't shrink the effect: a width rate of 0.8 is passed as 1, while 1.4 stays
    // 1.4.
    if (Dash* effect = made->GetComponent<Dash>())
      effect->SetDash(body->gameObject(), bodyWidthRate >= 1 ? bodyWidthRate : 1.0f);
  }
  // Set together with the reset of addForceDist, so nothing from an earlier dash carries over into
  // this one.
  forceDist = dist;
  addForceDist = 0;
  wheel->ActiveDashSkill(true);
  wheel->ActiveDashDamage(
      SkillPacket(body->GetWeaponTotalDamage() * damageRatio, body->GetWeaponTopPenetration()));
}

// --- "Megi": the area bomb ----------------------------------------------------------------------

void Player::ActiveAreaBomb(float rad, float damageRatio, int level) {
  const MechaBody* body = BodyOf(*this);
  if (body == nullptr) return;
  // The up axis is the body's facing: from (0, 0) with up (0, 1) the bomb lies at (0, 3.5).
  const kx::Vector3 at = body->transform()->position() + body->transform()->up() * kAreaBombAhead;
  // The effect starts at once, ahead of the delayed blast, and appears even if the bomb's template
  // is missing.
  if (kx::GameObject* effect = ResourceTemplate(kBombEffect))
    kx::Object::Instantiate(effect, at, 0.0f);
  kx::GameObject* bomb = SkillTemplate(&InGameCore::objAreaBombSkill, "area bomb");
  if (bomb == nullptr) return;
  kx::GameObject* made = kx::Object::Instantiate(bomb, at, 0.0f);
  // The radius scales the object in the map plane and z stays 1; the same radius goes to AreaBomb
  // below, so the two have to change together.
  made->transform()->SetLocalScale({rad, rad, 1});
  if (AreaBomb* b = made->GetComponent<AreaBomb>())
    b->SetAreaBomb(
        SkillPacket(body->GetWeaponTotalDamage() * damageRatio, body->GetWeaponTopPenetration()),
        rad, kAreaBombDelay, level);
}

// --- "Redeemer": the flame ring -----------------------------------------------------------------

void Player::ActiveFlameRing(float time, float damageRatio, int level) {
  MechaBody* body = BodyOf(*this);
  kx::GameObject* ring = SkillTemplate(&InGameCore::objFlameRingSkill, "flame ring");
  if (body == nullptr || ring == nullptr) return;
  // The ring starts at the body's position and is then handed the body object, the time and a
  // packet fixed at this moment.
  kx::GameObject* made = kx::Object::Instantiate(ring, body->transform()->position(), 0.0f);
  if (FlameRing* r = made->GetComponent<FlameRing>())
    r->SetFlameRing(
        body->gameObject(),
        SkillPacket(body->GetWeaponTotalDamage() * damageRatio, body->GetWeaponTopPenetration()),
        time, level);
}

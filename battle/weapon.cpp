#include "battle/weapon.h"

#include "battle/hit_flash.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/mecha_factory.h"
#include "battle/owned_tools.h"
#include "battle/player.h"
#include "battle/player_hp_state.h"
#include "battle/stage_interface.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(Weapon, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer, eOwner, weaponData, objMuzzlePoint, levelUpData, fireInterval,
             isFireReady, addFireInterval, damageData, weaponType, objCollider, objLazerImpact,
             objSniperImpact, sniperLine, impactCheck, sniperInterval, laserInterval, toolId,
             weaponId, nowLevel, weaponSlot, isFlashing, flashSpeed, isRespawn, isPtcCreate,
             lazerCount);

namespace {

void RedrawWeaponGauges() {
  if (PlayerHPState* panel = StageInterface::HealthPanel()) panel->CalcWeaponHPState();
}

bool ShakesOnLoss(EWeaponType type) {
  return type == EWeaponType::Missile || type == EWeaponType::GuidedMissile ||
         type == EWeaponType::HighAngleCannon;
}

}  // namespace

MechaBody* Weapon::PlayerBody() {
  const MechaFactory* factory = MechaFactory::instance.Get();
  const kx::GameObject* object = factory != nullptr ? factory->objPlayer.Get() : nullptr;
  const Player* player = object != nullptr ? object->GetComponent<Player>() : nullptr;
  const kx::GameObject* body = player != nullptr ? player->objBody.Get() : nullptr;
  return body != nullptr ? body->GetComponent<MechaBody>() : nullptr;
}

void Weapon::Awake() {
  Mecha::Awake();
  line = GetComponent<kx::LineRenderer>();
  ps.clear();
  for (kx::ParticleSystem* p : GetComponentsInChildren<kx::ParticleSystem>(true))
    ps.emplace_back(p);
  if (kx::GameObject* flame = objCollider.Get()) flame->SetActive(false);
  isFireReady = true;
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
    const int layer = kx::LayerMask::NameToLayer("EnemyWeapon");
    gameObject()->SetLayer(layer);
    for (std::size_t i = 0; i < transform()->childCount(); ++i)
      transform()->GetChild(i)->gameObject()->SetLayer(layer);
  }
  HitFlash::CollectRenderers(*this, spriteRenderers, originMat);
}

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
  addFireInterval = 0;
  isFireReady = true;
  fireInterval = laserInterval = sniperInterval = levelUpData.fireInterval;
}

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

void Weapon::RespawnWeapon() {
  ResetMechaHP();
  isRespawn = false;
  isPtcCreate = false;
}

void Weapon::Hit(const DamageData& data, int attackerLevel) {
  const int a = UtilFunction::CalcDamage(data.damage * data.weaponDamage * 0.01f,
                                         skillAddDefence + static_cast<float>(entityStatus.DEF),
                                         data.penetration, attackerLevel, nowLevel);
  TakeLoss(data, a, static_cast<float>(a), true);
}

void Weapon::TrueHit(const DamageData& data) {
  const float x = data.damage * data.weaponDamage * 0.01f;
  TakeLoss(data, UtilFunction::TruncToInt(x), x, false);
}

void Weapon::TakeLoss(const DamageData& data, int loss, float slotAdd, bool firstTime) {
  if (eOwner == EOwner::AI && !data.slotId.empty())
    if (InGameCore* core = InGameCore::instance.Get())
      core->weaponDamageSum[data.slotId] += slotAdd;
  playStatus.UseHP -= static_cast<float>(loss);
  RedrawWeaponGauges();
  if (playStatus.UseHP > 0) return;
  if (!isRespawn) {
    isRespawn = true;
    InGameCore* core = InGameCore::instance.Get();
    // The once-only notice is about the player's own weapon; an enemy's loss says nothing.
    StateManager* state = Core::STATE();
    if (firstTime && eOwner == EOwner::Player && state != nullptr &&
        !(core != nullptr && core->isTutorialScene) && !state->user.firstExample.weaponDestroy) {
      state->user.firstExample.weaponDestroy = true;
      state->PushUserState("weaponDestroy", true);
      StageInterface::RaiseDialogue("Weapon_Break");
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

/*
 * Keeps the hit points and pose common to the machine parts. entityStatus holds the maxima,
 * playStatus the running values, where UseHP is the exact float and HP its whole-number reading.
 * Creation stores the local pose and fills the hit points; a later InitMecha returns the part to
 * that pose. The hit operations are empty here, so a part loses hit points only through its own
 * overrides.
 */
#include "battle/mecha.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "foundation/rules/util_function.h"

KX_COMPONENT(Mecha, isDamageSharing, entityStatus, playStatus, originPos, originRot,
             objAudioFollwer, mechaLevel, brand, skillAddDefence, skillAddDamage, mechanicPause,
             originLayer);

void Mecha::Awake() {
  // The pose is stored before InitMecha, which moves the part back to it.
  originPos = transform()->localPosition();
  originRot = transform()->localRotation();
  InitMecha();
}

void Mecha::InitMecha() {
  playStatus.HP = entityStatus.HP;
  playStatus.UseHP = static_cast<float>(entityStatus.HP);
  transform()->SetLocalPosition(originPos);
  transform()->SetLocalRotation(originRot);
}

void Mecha::TakeRowStats(float healthPoint, float defensivePower) {
  entityStatus.HP = UtilFunction::TruncToInt(healthPoint);
  entityStatus.DEF = UtilFunction::TruncToInt(defensivePower);
}

void Mecha::ResetMechaHP() {
  playStatus.HP = entityStatus.HP;
  playStatus.UseHP = static_cast<float>(entityStatus.HP);
}

float Mecha::GetMechaHP() {
  return playStatus.UseHP;
}

void Mecha::Hit(float /*damage*/) {}
void Mecha::Hit(const DamageData& /*data*/, int /*level*/) {}
void Mecha::TrueHit(const DamageData& /*data*/) {}
void Mecha::SplashHit(float /*damage*/) {}
void Mecha::SplashHit(const DamageData& /*data*/) {}

float Mecha::GetMechaHPRate() {
  // Reading the rate also refreshes HP: UseHP 49.7 of 200 sets HP to 49 and gives 0.245.
  playStatus.HP = UtilFunction::TruncToInt(playStatus.UseHP);
  // A part with no maximum reads as empty rather than dividing by zero.
  if (entityStatus.HP == 0) return 0.0f;
  return static_cast<float>(playStatus.HP) / static_cast<float>(entityStatus.HP);
}

void Mecha::SetLayer(int layer, bool set) {
  gameObject()->SetLayer(set ? layer : originLayer);
}

std::string Mecha::BrandOf(const std::string& itemCode) {
  return UtilFunction::GetBodyBrandString(itemCode);
}

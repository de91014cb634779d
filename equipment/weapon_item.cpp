/*
 * Draws one weapon card: the setters write to the card's linked parts, in good part through the
 * helpers of equip::card. SetFrameImage raises shieldCheck and SetCP reads it, so the frame has to
 * be set before the combat power for a shield's 0 to appear. SetCP and SetParts write to the same
 * label, so whichever runs last decides whether the card shows a combat power or a piece count.
 */
#include "equipment/weapon_item.h"

#include <array>

#include "engine/core/component_registry.h"
#include "equipment/graded_card.h"

KX_COMPONENT(WeaponItem, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect, frame, statusFrame, uiStarFrame, uiStatusBtn,
             objGrade, bulletFrame_KMD, bulletFrame_IMT, bulletFrame_288, bulletFrame_SVH,
             missileFrame_KMD, missileFrame_IMT, missileFrame_288, missileFrame_SVH, meleeFrame_KMD,
             meleeFrame_IMT, meleeFrame_288, meleeFrame_SVH, objEquipBtn, objReleaseBtn,
             objBlackFrame, objStatusBtn, attackText, penetrateText, objUpgradeParticle,
             objNewCardFrame, newCardAnim, objUpIcon, shieldCheck);

using namespace equip::card;

namespace {

constexpr float kNewCardAnimScale = 40.0f;  // the animation sprite is drawn at 1/40 size

}  // namespace

void WeaponItem::SetItem(const InvenItem& info) {
  ItemBase::SetItem(info);
  ShowBadge(*this);
}

void WeaponItem::SetFrameImage(EWeaponType type, const std::string& brand) {
  // This method raises shieldCheck and never lowers it: a card reused for another item keeps it
  // until the caller clears the flag.
  if (type == EWeaponType::Shield) {
    if (frame) frame->sprite = meleeFrame_288;
    shieldCheck = true;
    return;
  }
  using Set = std::array<const std::string*, 4>;  // KMD, IMT, 288, SVH
  Set set{};
  switch (type) {
    case EWeaponType::Pistol:
    case EWeaponType::MachineGun:
    case EWeaponType::Sniper:
      set = {&bulletFrame_KMD, &bulletFrame_IMT, &bulletFrame_288, &bulletFrame_SVH};
      break;
    case EWeaponType::Missile:
    case EWeaponType::GuidedMissile:
    case EWeaponType::HighAngleCannon:
      set = {&missileFrame_KMD, &missileFrame_IMT, &missileFrame_288, &missileFrame_SVH};
      break;
    case EWeaponType::Melee:
    case EWeaponType::FlameThrower:
    case EWeaponType::Laser:
      set = {&meleeFrame_KMD, &meleeFrame_IMT, &meleeFrame_288, &meleeFrame_SVH};
      break;
    default:
      return;
  }
  // An unmatched brand leaves this null and the frame keeps its sprite. A Missile of brand "288"
  // takes set[2], which is missileFrame_288.
  const std::string* sprite = nullptr;
  if (brand == "KMD") sprite = set[0];
  if (brand == "IMT") sprite = set[1];
  if (brand == "288") sprite = set[2];
  if (brand == "SVH") sprite = set[3];
  if (sprite != nullptr && frame) frame->sprite = *sprite;
}

void WeaponItem::SetFrameRate(float wRate, float hRate) {
  Fit(*this, wRate, hRate, wRate, kNewCardAnimScale);
}

void WeaponItem::SetLevel() {
  WriteLevel(*this);
}

void WeaponItem::SetCP(int cp) {
  SetText(uiCP, CPText(cp, shieldCheck));
}

void WeaponItem::SetParts(int parts) {
  SetText(uiCP, "x" + std::to_string(parts));
}

void WeaponItem::SetStatusView(bool view, float attack, float penetrate) {
  ShowStatusFace(*this, view, attack, penetrate, attackText, penetrateText);
  // The two buttons belong to the open face of a complete weapon. This step only hides them; when
  // the face opens on a complete weapon, SetEquipAndRelease picks which one shows.
  if (!view || !item.isCompleteItem) {
    SetShown(objEquipBtn, false);
    SetShown(objReleaseBtn, false);
  }
}

void WeaponItem::SetEquipAndRelease(bool equip) {
  SetShown(objEquipBtn, !equip);
  SetShown(objReleaseBtn, equip);
}

void WeaponItem::SetParticle(bool set) {
  SetShown(objUpgradeParticle, set);
}

void WeaponItem::SetNewCardFrame(bool set) {
  ShowNewCard(*this, set);
}

void WeaponItem::SetUpIcon(bool set) {
  SetShown(objUpIcon, set);
}

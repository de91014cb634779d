/*
 * Gives the wheel card its look by passing its own fields to the card helpers in equip::card.
 * Complete wheels and part stacks share the class, and the page decides which setters to call for
 * each.
 */
#include "equipment/wheel_item.h"

#include "engine/core/component_registry.h"
#include "equipment/graded_card.h"

KX_COMPONENT(WheelItem, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect, frame, statusFrame, uiStatusBtn, uiStarFrame,
             objGrade, frame_KMD, frame_IMT, frame_288, frame_SVH, frame_NotComplete,
             objWheelSetBtn, objBlackFrame, objStatusBtn, moveSpeedText, RotationSpeedText,
             objUpgradeParticle, objNewCardFrame, newCardAnim, objUpIcon);

using namespace equip::card;

namespace {

constexpr float kNewCardAnimScale = 40.0f;  // the animation sprite is drawn at 1/40 size

}  // namespace

void WheelItem::SetItem(const InvenItem& info) {
  ItemBase::SetItem(info);
  ShowBadge(*this);
}

void WheelItem::SetFrameImage(const std::string& brand) {
  SetBrandFrame(*this, brand);
}

void WheelItem::SetFrameRate(float wRate, float hRate) {
  Fit(*this, wRate, hRate, wRate, kNewCardAnimScale);
}

void WheelItem::SetLevel() {
  WriteLevel(*this);
}

void WheelItem::SetCP(int cp) {
  SetText(uiCP, CPText(cp, false));
}

void WheelItem::SetPart(int parts) {
  // Writes to the same text as SetCP, so the later call wins; 12 parts read "x12".
  SetText(uiCP, "x" + std::to_string(parts));
}

void WheelItem::SetStatusView(bool view, float move, float rotation) {
  ShowStatusFace(*this, view, move, rotation, moveSpeedText, RotationSpeedText);
  // The set button needs both an open status face and a complete wheel, so it stays hidden on part
  // cards, and closing the face hides it.
  SetShown(objWheelSetBtn, view && item.isCompleteItem);
}

void WheelItem::SetParticle(bool set) {
  SetShown(objUpgradeParticle, set);
}

void WheelItem::SetNewCardFrame(bool set) {
  ShowNewCard(*this, set);
}

void WheelItem::SetUpIcon(bool set) {
  SetShown(objUpIcon, set);
}

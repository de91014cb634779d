/*
 * Turns an inventory entry into the look of one body card, leaving the work to shared equip::card
 * helpers that receive the card itself. SetItem has to come first, because SetStatusView reads the
 * stored item. SetCP and SetParts write the same label, so the later call wins.
 */
#include "equipment/body_item.h"

#include "engine/core/component_registry.h"
#include "equipment/graded_card.h"

KX_COMPONENT(BodyItem, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect, frame, statusFrame, uiStarFrame, uiStatusBtn,
             objGrade, frame_KMD, frame_IMT, frame_288, frame_SVH, frame_NotComplete, objBodySetBtn,
             objBlackFrame, objStatusBtn, hpText, defText, objUpgradeParticle, objNewCardFrame,
             newCardAnim, objUpIcon);

using namespace equip::card;

namespace {

constexpr float kNewCardAnimScale = 50.0f;  // the body's animation sprite is drawn at 1/50 size

}  // namespace

void BodyItem::SetItem(const InvenItem& info) {
  ItemBase::SetItem(info);
  ShowBadge(*this);
}

void BodyItem::SetFrameImage(const std::string& brand) {
  SetBrandFrame(*this, brand);
}

// The badge rate follows the width at half strength: a wRate of 2 gives 1.5, and 0.8 gives 0.9.
void BodyItem::SetFrameRate(float wRate, float hRate) {
  // The body's badge frame is wider than its cell share: it grows by half the cell's growth.
  Fit(*this, wRate, hRate, (wRate - 1.0f) * 0.5f + 1.0f, kNewCardAnimScale);
}

void BodyItem::SetLevel() {
  WriteLevel(*this);
}

void BodyItem::SetCP(int cp) {
  SetText(uiCP, CPText(cp, false));
}

void BodyItem::SetParts(int parts) {
  SetText(uiCP, "x" + std::to_string(parts));
}

void BodyItem::SetStatusView(bool view, float hp, float def) {
  ShowStatusFace(*this, view, hp, def, hpText, defText);
  // Only complete bodies can be equipped, so a card of pieces keeps this button hidden even with
  // its status face open.
  SetShown(objBodySetBtn, view && item.isCompleteItem);
}

void BodyItem::SetParticle(bool set) {
  SetShown(objUpgradeParticle, set);
}

void BodyItem::SetNewCardFrame(bool set) {
  ShowNewCard(*this, set);
}

void BodyItem::SetUpIcon(bool set) {
  SetShown(objUpIcon, set);
}

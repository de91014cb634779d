/*
 * Holds the state and common visuals of one item card. The page first copies an inventory entry in
 * with SetItem(InvenItem), then calls the other SetItem for icon, level label and brand. That
 * order matters, because the label is computed from the copied itemcode and level, and would
 * otherwise describe the card's previous entry.
 */
#include "equipment/item_base.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "equipment/equip_rules.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"

KX_COMPONENT(ItemBase, objSelectMark, objEquipMark, objMaterialMark, item, uiItemImage, uiLevel,
             uiCP, uiBtn, brandName, isSelect);

namespace {

void SetShown(const kx::Ref<kx::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ItemBase::Awake() {
  // A card starts unmarked, so marks set by a page must come after this has run.
  SetShown(objSelectMark, false);
  SetShown(objEquipMark, false);
  SetShown(objMaterialMark, false);
}

void ItemBase::SetItem(const InvenItem& info) {
  item.id = info.id;
  item.itemcode = info.itemcode;
  item.exp = info.exp;
  item.parts = info.parts;
  item.level = info.level;
  item.isCompleteItem = info.isCompleteItem;
  item.isLinkTool = info.isLinkTool;
  item.isNewCheck = info.isNewCheck;
  item.linkTools = {};
  for (std::size_t i = 0; i < item.linkTools.size(); ++i) item.linkTools[i] = info.linkTools[i];
}

void ItemBase::SetItem(const std::string& imageName, const std::string& /*name*/,
                       const std::string& logoName) {
  const ResourceManager* rss = Core::RSS();
  // Missing tables cost the card only its icon and label; brandName is still set below.
  if (rss == nullptr) {
    kx::Debug::Log("ItemBase: no tables for the card of " + item.itemcode);
  } else if (uiItemImage) {
    const std::optional<Sprite> icon = rss->GetUIImage(imageName);
    // An unknown image name clears the sprite, so a refilled card does not keep its former
    // picture.
    uiItemImage->sprite = icon ? icon->path : std::string();
  }
  WriteLevelLabel();
  brandName = logoName;
}

void ItemBase::OnSelectMark() {
  SetShown(objSelectMark, true);
  isSelect = true;
}

void ItemBase::OffSelectMark() {
  SetShown(objSelectMark, false);
  isSelect = false;
}

// Select and material marks have separate objects but write the same isSelect, so the flag
// reflects the latest of these calls.
void ItemBase::OnMaterialMark() {
  SetShown(objMaterialMark, true);
  isSelect = true;
}

void ItemBase::OffMaterialMark() {
  SetShown(objMaterialMark, false);
  isSelect = false;
}

void ItemBase::WriteLevelLabel() {
  if (!uiLevel) return;
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  uiLevel->text = equip::LevelLabel(*rss, item.itemcode, item.level);
}

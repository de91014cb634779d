/*
 * Draws one code and amount into a slot and remembers the code, so that a later press can pass it
 * to the information pop-up.
 */
#include "lobby/quest_get_item.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/info_pop.h"
#include "lobby/item_display.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(QuestGetItem, itemImage, itemCount, itemCode);
KX_UI_METHOD(QuestGetItem, InfoBtnClick);

void QuestGetItem::SetItem(std::string code, std::int64_t count) {
  itemCode = code;
  const std::string kind = stage_ui::NamePart(code, 0);
  const bool known = kind == "WP" || kind == "WH" || kind == "BD" || kind == "IT" || kind == "TO";
  if (const ResourceManager* rss = Core::RSS(); known && rss != nullptr) {
    if (const auto name = lobby::ItemPictureName(*rss, code)) {
      if (itemImage) {
        const auto picture = rss->GetUIImage(*name);
        // A display row whose picture is not found blanks the icon, unlike a missing row, which
        // leaves it alone.
        itemImage->sprite = picture ? picture->path : std::string();
      }
    } else {
      kx::Debug::Log("QuestGetItem: no display row for " + code + ", icon kept");
    }
  }
  if (itemCount) itemCount->text = "x" + std::to_string(count);
  // The pop-up reads this mark when it opens, to tell refilled slots from leftovers.
  filled = true;
  gameObject()->SetActive(true);
}

void QuestGetItem::HideSlot() {
  filled = false;
  gameObject()->SetActive(false);
}

void QuestGetItem::InfoBtnClick() {
  if (InfoPop* info = InfoPop::instance.Get()) info->OpenInfoPop(itemCode);
}

/*
 * Shows the picture, name and description of an item code in a pop-up shared through a static
 * reference. OpenInfoPop resolves the code through the lobby's display-row helpers, fills the
 * widgets that are set and then activates its own object.
 */
#include "lobby/info_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(InfoPop, itemImage, nameText, descriptionText);
KX_UI_METHOD(InfoPop, CloseInfoPop);

kx::Ref<InfoPop> InfoPop::instance;

void InfoPop::Init() {
  if (!instance) instance = this;
}

void InfoPop::OpenInfoPop(std::string itemCode) {
  const std::string kind = stage_ui::NamePart(itemCode, 0);
  const bool known = kind == "WP" || kind == "WH" || kind == "BD" || kind == "IT" || kind == "TO";
  const ResourceManager* rss = Core::RSS();
  if (known && rss != nullptr) {
    const ItemInfo* row = lobby::ItemDisplayRow(*rss, itemCode);
    // Leaves before any widget is written, so the pop-up keeps its earlier content and visibility.
    if (row == nullptr) {
      kx::Debug::Log("InfoPop: no display row for " + itemCode + ", not shown");
      return;
    }
    if (itemImage) {
      // The name can be dereferenced untested: it is missing only without a display row, which was
      // ruled out above.
      const auto picture = rss->GetUIImage(*lobby::ItemPictureName(*rss, itemCode));
      itemImage->sprite = picture ? picture->path : std::string();
    }
    const ItemTextPack korean = row->itemTexts.empty() ? ItemTextPack{} : row->itemTexts[0];
    if (nameText) nameText->text = korean.itemName;
    if (descriptionText) descriptionText->text = korean.itemDesc;
  }
  gameObject()->SetActive(true);
}

void InfoPop::CloseInfoPop() {
  gameObject()->SetActive(false);
}

#include "engine/core/object.h"
#include "stage_ui/box_item.h"
#include "stage_ui/game_ui.h"

// The end flow's reward cards. Kept apart from the data-table headers: their treasure-box row
// is also named BoxItem.

void GameUI::ViewNowGetItemMultiPly() {
  for (const kx::Ref<kx::GameObject>& card : boxitems) {
    BoxItem* item = card ? card->GetComponent<BoxItem>() : nullptr;
    if (item != nullptr && item->objMulti) item->objMulti->SetActive(true);
  }
}

void GameUI::BoxItemsDestroy() {
  for (const kx::Ref<kx::GameObject>& card : boxitems)
    if (card) kx::Object::Destroy(card.Get());
  boxitems.clear();
}

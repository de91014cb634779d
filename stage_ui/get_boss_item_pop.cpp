#include "stage_ui/get_boss_item_pop.h"

#include "battle/in_game_core.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "stage_ui/game_ui.h"

KX_COMPONENT(GetBossItemPop, itemName, itemCount);

void GetBossItemPop::OpenGetBossItemPop(InvenItem item) {
  if (InGameCore* core = InGameCore::instance.Get()) core->GamePause();
  if (GameUI* ui = GameUI::instance.Get()) ui->LowPass();
  if (itemName) itemName->text = item.itemcode;
  if (itemCount) itemCount->text = "x" + std::to_string(item.parts);
  shownItem = std::move(item);
  gameObject()->SetActive(true);
  // The stand-in closes the announcement at once.
  CloseGetBossItemPop();
}

void GetBossItemPop::CloseGetBossItemPop() {
  gameObject()->SetActive(false);
  if (InGameCore* core = InGameCore::instance.Get()) core->GameResume();
  if (GameUI* ui = GameUI::instance.Get()) ui->LowPass();
}

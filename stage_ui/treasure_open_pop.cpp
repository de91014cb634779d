/*
 * Shows one pre-placed reward row and hands the texts, type, image and grade to the BoxItem on it.
 */
#include "stage_ui/treasure_open_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "stage_ui/box_item.h"

KX_COMPONENT(TreasureOpenPop, objBoxItem, contentsLayout, cellWidth, cellHeight);

void TreasureOpenPop::AddBoxItem(int num, std::string name, std::string count, int type,
                                 std::string image, int grade) {
  // An entry without an object counts as missing too. With three rows, -1 and 3 are both logged
  // and nothing is shown.
  if (num < 0 || num >= static_cast<int>(objBoxItem.size()) || !objBoxItem[num]) {
    kx::Debug::LogError("TreasureOpenPop: no row " + std::to_string(num));
    return;
  }
  kx::GameObject* row = objBoxItem[num].Get();
  row->SetActive(true);
  if (BoxItem* card = row->GetComponent<BoxItem>())
    card->SetBoxItem(std::move(name), std::move(count), type, std::move(image), grade);
}

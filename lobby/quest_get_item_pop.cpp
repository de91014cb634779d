/*
 * Pools item slots and reuses them for two lists. A filled slot carries a mark from SetItem until
 * the next opening, which hides the unmarked slots and clears the marks. The inventory list is
 * filled here from the player state, whereas quest rewards must already be in the slots when
 * OpenQuestGetItemPop runs. Init has to come first, since Slot can only copy a slot it has
 * collected.
 */
#include "lobby/quest_get_item_pop.h"

#include <array>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"

KX_COMPONENT(QuestGetItemPop, questItems, titleText, objPopUp);
KX_UI_METHOD(QuestGetItemPop, CloseQuestGetItemPop);
KX_UI_METHOD(QuestGetItemPop, OpenInventoryPop);

void QuestGetItemPop::Init() {
  questItems.clear();
  for (QuestGetItem* slot : gameObject()->GetComponentsInChildren<QuestGetItem>(true))
    questItems.emplace_back(slot);
  HideAllSlots();
}

QuestGetItem* QuestGetItemPop::Slot(std::size_t index) {
  std::erase_if(questItems, [](const kx::Ref<QuestGetItem>& s) { return !s; });
  if (questItems.empty()) return nullptr;
  // With 6 slots, index 8 adds three copies, at 6, 7 and 8.
  while (index >= questItems.size()) {
    const QuestGetItem* last = questItems.back().Get();
    questItems.emplace_back(kx::Object::Instantiate(last, last->transform()->parent()));
    questItems.back()->HideSlot();
  }
  return questItems[index].Get();
}

void QuestGetItemPop::OpenQuestGetItemPop() {
  HideUnfilledSlots();
  if (titleText) titleText->text = kQuestTitle;
  SetShown(true);
}

void QuestGetItemPop::CloseQuestGetItemPop() {
  HideAllSlots();
  SetShown(false);
}

void QuestGetItemPop::OpenInventoryPop() {
  HideAllSlots();
  if (titleText) titleText->text = kInventoryTitle;
  if (const StateManager* state = Core::STATE()) {
    const UserData& user = state->user;
    const std::array<std::pair<const char*, std::int64_t>, 4> stones{{
        {"IT_GreenStone_001", user.brandValue_KMD},
        {"IT_RedStone_001", user.brandValue_IMT},
        {"IT_YellowStone_001", user.brandValue_288},
        {"IT_PurpleStone_001", user.brandValue_SVH},
    }};
    for (std::size_t i = 0; i < stones.size(); ++i) {
      // A stone at zero leaves its slot unfilled instead of moving the next one up: with only the
      // second held, slot 1 shows and slots 0, 2 and 3 are hidden.
      if (stones[i].second == 0) continue;
      if (QuestGetItem* slot = Slot(i)) slot->SetItem(stones[i].first, stones[i].second);
    }
    for (std::size_t i = 0; i < user.invenItems.size(); ++i) {
      if (QuestGetItem* slot = Slot(4 + i))
        slot->SetItem(user.invenItems[i].itemcode, user.invenItems[i].value);
    }
  }
  HideUnfilledSlots();
  SetShown(true);
}

void QuestGetItemPop::SetShown(bool shown) {
  (objPopUp ? objPopUp.Get() : gameObject())->SetActive(shown);
}

void QuestGetItemPop::HideAllSlots() {
  for (const kx::Ref<QuestGetItem>& slot : questItems)
    if (slot) slot->HideSlot();
}

void QuestGetItemPop::HideUnfilledSlots() {
  for (const kx::Ref<QuestGetItem>& slot : questItems) {
    if (!slot) continue;
    if (!slot->filled) slot->gameObject()->SetActive(false);
    // Cleared after the check, so the marks of this opening do not count for the next.
    slot->filled = false;
  }
}

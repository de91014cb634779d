#pragma once
// The got-items pop-up: one panel of item slots for two lists, the rewards of a quest
// receive-all (filled by the quests page) and the player's owned stones and items (filled here).
// Each opening shows only the slots filled for it, so one list never shows the other's leftovers.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "lobby/quest_get_item.h"

class QuestGetItemPop final : public kx::Component {
 public:
  static constexpr const char* kQuestTitle = "퀘스트 획득 아이템 목록";
  static constexpr const char* kInventoryTitle = "보유 아이템 목록";

  /// The slots under the pop-up in child order, inactive ones included (set by Init).
  std::vector<kx::Ref<QuestGetItem>> questItems;
  kx::Ref<kx::Text> titleText;
  /// The panel shown and hidden; this component's own object when unset. The lobby keeps the
  /// component on an always-active holder so that its control can reach it while hidden.
  kx::Ref<kx::GameObject> objPopUp;

  /// Collects the slots and hides them all (the quests page runs it at the lobby's set-up).
  void Init();
  /// Slot `index`; past the last slot a copy of the last one is added beside it, so a long list
  /// always has room (the slots sit in a scrolled grid). nullptr when there are no slots at all.
  QuestGetItem* Slot(std::size_t index);
  /// The quest list, after the quests page filled its slots: hides every slot not filled since
  /// the last opening, sets the title, shows the pop-up.
  void OpenQuestGetItemPop();
  /// The close button: every slot hidden, then the pop-up.
  void CloseQuestGetItemPop();
  /// A control of the lobby: the owned stones in slots 0 to 3 (each only when held), then the
  /// owned items from slot 4, then the pop-up.
  void OpenInventoryPop();

 private:
  void SetShown(bool shown);
  void HideAllSlots();
  /// Hides the slots not filled since the last opening and clears the marks.
  void HideUnfilledSlots();
};

#pragma once
// One row of the quests page: a daily or weekly slot (its key and slot set by the scene) or a
// main chain of one kind (the row shows the chain's first entry not yet taken). It draws the
// quest's texts, progress and rewards, and claims it.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/e_quest_type.h"

class QuestPage;

class QuestItem final : public kx::Component {
 public:
  /// A row shows at most this many rewards.
  static constexpr std::size_t kRewardSlots = 5;

  kx::Ref<QuestPage> parent;
  /// Daily or weekly row: its quest's key. Main row: the key of the entry on show (set here).
  std::string key;
  /// None on daily and weekly rows; on a main row the kind of its chain (0 to 18).
  EQuestType eQuestType = EQuestType::None;
  /// Daily or weekly row: its slot. Main row: the index of the entry on show (set here).
  int count = 0;
  kx::Ref<kx::GameObject> objGetBtn;
  kx::Ref<kx::Text> questTitleText;
  kx::Ref<kx::Text> questDetailText;
  kx::Ref<kx::Text> questDetailCountText;
  std::vector<kx::Ref<kx::Image>> itemImages;
  std::vector<kx::Ref<kx::Text>> itemCounts;
  /// The reward code shown in each slot; empty for a slot the quest does not fill.
  std::array<std::string, kRewardSlots> itemCodes;
  /// The quest can be claimed now, as of the last sync.
  bool isValueClear = false;

  /// Redraws the row from the player's quest state.
  void SyncText();
  /// The main-row part of SyncText.
  void MainQuestSync();
  /// The get button (also run by the page's receive-all): marks the quest taken, sends it while
  /// logged in and grants its rewards. Nothing unless the last sync found it claimable.
  void QuestClearBtn();
  /// A reward icon: the item information of the code in slot `num`; nothing for an empty slot.
  void InfoBtnClick(int num);

 protected:
  void OnEnable() override;

 private:
  /// Draws the row as taken (half alpha, no get button) or offers the claim when `value`
  /// reached `target`.
  void ShowState(bool taken, int value, int target);
  /// Title and detail from the quest's text row; false (logged, row hidden) when a row is missing.
  bool DrawTexts(int detailTarget);
  void FillRewards();
  void SetAlpha(float alpha, bool withProgress);
};

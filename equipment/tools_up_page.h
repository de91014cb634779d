#pragma once
// The combine panel on the tools page: four slots filled from the page's cards (or by auto-fill)
// with tools of one grade. Four tools give a random tool of the next grade, two a random tool of
// their own grade (the only way to combine grade 6). A combine takes the materials out, grants
// the result, counts the quest and saves in one step at the touch, so that the player file always
// holds either the materials or the result; the 0.8 s of effects and the pop-up follow.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "foundation/records/inven_item.h"
#include "foundation/tables/table_enums.h"
#include "lobby/tutorial_links.h"

class ToolsPage;

/// One combine slot; its display parts are set in the scene.
struct ToolUpPageSlot {
  /// The slot is filled.
  bool isEuqip = false;
  /// The filled look, shown while filled.
  kx::Ref<kx::GameObject> objSlot;
  /// The tool in the slot; keeps its last value once emptied (only a filled slot's counts).
  std::int64_t id = 0;
  kx::Ref<kx::Image> uiImage;
  kx::Ref<kx::Image> uiFrame;
  int grade = 0;
  /// Five star objects each.
  std::vector<kx::Ref<kx::GameObject>> objYellowGrade;
  std::vector<kx::Ref<kx::GameObject>> objPurpleGrade;
};
KX_STRUCT(ToolUpPageSlot, isEuqip, objSlot, id, uiImage, uiFrame, grade, objYellowGrade,
          objPurpleGrade);

class ToolsUpPage final : public kx::Component {
 public:
  /// The first panel created; empty once its lobby is unloaded.
  static kx::Ref<ToolsUpPage> instance;

  /// Seconds of the line effect, then of the flash, before the result pop-up.
  static constexpr float kLineSeconds = 0.5f;
  static constexpr float kFlashSeconds = 0.3f;

  /// The four slots in panel order.
  std::vector<ToolUpPageSlot> slotList;
  kx::Ref<ToolsPage> parentPage;
  /// The candidates of the last combine.
  std::vector<std::string> upgradeList;
  /// The grade of the most recently filled slot + 1.
  int targetGrade = 0;
  /// Frame pictures (paths below images/), entry k - 1 for tool type k.
  std::vector<std::string> frameSprites;

  /// Fills the first empty slot; false when `id` already fills an earlier slot or none is empty.
  bool EquipSlot(std::int64_t id, std::string itemCode);
  /// Empties the filled slot holding `id` (none: nothing); the full list returns once all are
  /// empty.
  void ClearSlot(std::int64_t id);
  /// A touch on slot `index`: empties it and unmarks its card.
  void ClickClearSlot(int index);
  bool IsFirstEquip();
  /// The frame picture of the type; "" outside Knife..Hydraulic.
  std::string FrameSet(EToolType type);
  /// The combine button (and the tutorial): two or four filled slots combine, anything else is
  /// refused, as is a combine without candidates; the lock holds until the pop-up is up.
  ETutoResult UpgradeTool();
  /// The timed part: the effects, the emptied slots, the pop-up of the result, one frame.
  kx::Routine CombineRoutine(int count);
  void CombineSlotClear();
  /// Leaving the tools page: every slot emptied unless a combine runs.
  void AllClearSlot();
  /// The first four unlinked tools of the lowest grade 1..5 that has four, touched in order.
  ETutoResult AutoRegistItem();
  /// The grade of the first filled slot; 0 when none is.
  int GetGrade();
  /// The owned tool with this id, or nullptr.
  InvenItem* GetToolItem(std::int64_t id);

  /// Filled slots.
  int FilledCount() const;
  /// The code the last combine granted ("" before any).
  const std::string& LastResult() const { return resultCode_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  /// Clears every slot's filled look (the list is not rebuilt).
  void EmptySlots();
  void EmptySlot(std::size_t index);

  std::string resultCode_;
  /// From the combine's first effect to the lock's release.
  bool combining_ = false;
};

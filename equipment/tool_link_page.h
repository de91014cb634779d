#pragma once
// The tool-link sub-pages: each equipment page opens one over itself for its selected weapon,
// body or wheel, lists the tools that may go into the item's tool slot, shows the factors of the
// touched tool, links the chosen one (freeing the tool that held the slot) or unlinks the one in
// the slot, writes both sides of the link, sends the rows, saves and hands back to its page.
//
// One base holds the list, the info panel, the three states (browsing, a tool selected, an
// unlink pending) and the confirm; the three sub-pages say only how they differ (owner list, slot,
// slot type, parent page). A weapon or wheel has one slot (linkTools[0]); a body has four, one per
// tool type (0 Engine, 1 Shield, 2 Transmission, 3 Collector), shown one at a time on tabs.
//
// The link invariants every confirm keeps over the whole record: a tool sits in at most one slot;
// a tool is flagged linked exactly when its id stands in an owner's slot, and then its
// linkTools[0] is that owner's id; the tool in a slot is of the slot's type.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"
#include "lobby/tutorial_links.h"
#include "state/e_table_name.h"

class ItemBase;
class ToolItem;
class ReleaseToolBtn;
class ResourceManager;
class WeaponItem;
class BodyItem;
class WheelItem;
class WeaponsPage;
class BodiesPage;
class WheelsPage;

class ToolLinkPage : public kx::Component {
 public:
  // --- shared fields (the sub-pages list theirs among these in the scene's order) -------------
  /// The grid that holds the tool cards.
  kx::Ref<kx::GameObject> contentsLayout;
  /// The tool card template (ToolItem).
  kx::Ref<kx::GameObject> objToolItem;
  kx::Ref<ReleaseToolBtn> releaseToolBtn;
  /// Listed cards by tool id.
  std::map<std::int64_t, kx::Ref<ToolItem>> dicItems;
  /// The selected tool card, or empty.
  kx::Ref<ToolItem> selectItem;
  /// The tool row last shown in the info panel.
  ToolData clickData;
  kx::Ref<kx::Text> uiName;
  kx::Ref<kx::Text> uiTitle1;
  kx::Ref<kx::Text> uiTitle2;
  kx::Ref<kx::Text> uiTitle3;
  kx::Ref<kx::Text> uiValue1;
  kx::Ref<kx::Text> uiValue2;
  kx::Ref<kx::Text> uiValue3;
  /// An unlink is pending.
  bool releaseCheck = false;

  // --- bound to the scene -----------------------------------------------------------------------
  /// A listed card's button: selects it, or deselects it when it is the selection; an id with no
  /// card leaves the selection as it is.
  ETutoResult ToolBtnClick(std::int64_t id);
  /// The unlink button: arms an unlink (even with an empty slot); selection and panel stay.
  void ReleaseBtnClick();
  /// The confirm button: the pending unlink, else the link of the selected tool, else nothing.
  ETutoResult EquipTool();

  // --- inside the sub-page ----------------------------------------------------------------------
  /// Indexes into invenToolItems of the tools flagged linked.
  std::vector<int> SelectEquipItem();
  /// One card from the template; `equip` shows its equip mark.
  void AddScrollItem(const InvenItem& info, bool equip);
  /// The card of the tool in the shown slot: equip mark on, and the unlink button refers to it.
  void AddEquipItem(const InvenItem& info);
  void SetInfo(std::string itemCode);
  void ClearInfo();
  /// The three stat titles of the type; None or another value leaves the texts as they are.
  void SetTitleText(EToolType type);
  /// The three factor values of the row's type (equip::FactorText).
  void SetValueText(const ToolData& data);
  /// The unlink itself: the tool the unlink button refers to set free and its owner's slot
  /// emptied (rows sent), the button's mark off, the sub-page closed.
  virtual void ReleaseTool();
  /// The tool with this id: flagged `set`, holding the owner's id (set) or 0; nothing when no
  /// tool has the id.
  void SetTools(bool set, std::int64_t id);
  /// The row of the tool with this id to "ToolItem_table" (only while logged in).
  void SyncTools(std::int64_t id);

 protected:
  void OnEnable() override;
  /// Leaving: cards gone, no selection, no pending unlink, the unlink button cleared.
  void OnDisable() override;

  // --- how a sub-page differs ------------------------------------------------------------------
  virtual std::vector<InvenItem>* OwnerList() = 0;
  virtual std::int64_t OwnerId() const = 0;
  /// The index into the owner's linkTools of the shown slot.
  virtual int ShownSlot() const = 0;
  /// Whether the tool id stands in the shown slot (the in-slot test of the sub-page).
  virtual bool InShownSlot(std::int64_t toolId) = 0;
  virtual ETableName OwnerTable() const = 0;
  /// Whether cards take the frame of their tool type.
  virtual bool FramesByType() const = 0;
  /// After a card was added (the weapon sub-page notes its first).
  virtual void CardListed(std::int64_t /*toolId*/) {}
  // What the sub-page asks of its parent page.
  virtual void ParentRebuild() = 0;
  virtual void ParentSelectOwner() = 0;
  virtual void ParentClose() = 0;
  /// After a weapon or wheel unlink: the tool frame goes out and the parent's info is reset.
  virtual void ParentFrameHideAndClear() {}
  /// The whole unlink confirm of a one-slot sub-page: ReleaseTool, the parent's frame and info,
  /// save, the parent's rebuild (the owner not selected again), the assembly row.
  virtual void Unlink();

  /// Destroys the cards, empties dicItems, clears the unlink button, selection and pending
  /// unlink, empties the info panel; then lists every tool of `type` for the shown slot in
  /// inventory order.
  void MakeScroll(EToolType type);
  /// The leaving steps.
  void ClearList();
  /// A one-slot opening's list: `readRow` keeps the owner's stat row of the card's code and
  /// gives the slot's tool type (a code without a row: logged, no list).
  void ListForOwner(
      const ItemBase* item,
      const std::function<EToolType(const ResourceManager&, const std::string&)>& readRow);
  /// The tool id of the card the unlink button refers to (0 without one).
  std::int64_t ReleaseTarget() const;
  /// The owner's entry in OwnerList by id, or nullptr.
  InvenItem* FindOwner(std::int64_t id);
  /// The player's tool of that id, or nullptr.
  static InvenItem* FindTool(std::int64_t id);

 private:
  void MakeCard(const InvenItem& info, bool equip);

  bool cellSizeSet_ = false;
};

class WeaponToolPage final : public ToolLinkPage {
 public:
  /// The weapon sub-page registered for the tutorial (the first one to come into being).
  static kx::Ref<WeaponToolPage> instance;

  /// The owner's stat row.
  WeaponData weaponData;
  /// The id of the first tool card ever listed (0 until then); never reset.
  std::int64_t firstId = 0;
  /// The weapons page's card of the owner (its own copy of the record).
  kx::Ref<WeaponItem> weaponItem;
  std::int64_t weaponId = 0;
  kx::Ref<WeaponsPage> parentPage;

  /// Called by WeaponsPage::OpenToolEquipPage after it shows the sub-page.
  void InitPage(ItemBase* item, std::int64_t id);

 protected:
  void Awake() override;
  std::vector<InvenItem>* OwnerList() override;
  std::int64_t OwnerId() const override { return weaponId; }
  int ShownSlot() const override { return 0; }
  bool InShownSlot(std::int64_t toolId) override;
  ETableName OwnerTable() const override { return ETableName::WeaponItem_table; }
  bool FramesByType() const override { return true; }
  void CardListed(std::int64_t toolId) override;
  void ParentRebuild() override;
  void ParentSelectOwner() override;
  void ParentClose() override;
  void ParentFrameHideAndClear() override;
};

class BodyToolPage final : public ToolLinkPage {
 public:
  BodyData bodyData;
  kx::Ref<BodyItem> bodyItem;
  std::int64_t bodyId = 0;
  /// The tab marks, one per tab in tab order.
  std::vector<kx::Ref<kx::GameObject>> checkList;
  kx::Ref<BodiesPage> parentPage;
  /// The shown tab, 0 to 3 (= the body slot).
  int toolTabIndex = 0;

  /// Called by the bodies page's tool-slot icons with the slot `num` (0 to 3).
  void InitPage(ItemBase* item, std::int64_t id, int num);
  /// Shows tab `num` and builds its list; the tab controls call it.
  void OpenSetToggleValue(int num);
  /// The same as SetTools(false, id).
  void ResetLinkTools(std::int64_t id);
  void MakeEngineScroll();
  void MakeShieldScroll();
  void MakeTransmissionScroll();
  void MakeCollectorScroll();
  void ReleaseTool() override;

  /// The fixed tool type of body slot `slot` (None outside 0 to 3).
  static EToolType SlotToolType(int slot);

 protected:
  std::vector<InvenItem>* OwnerList() override;
  std::int64_t OwnerId() const override { return bodyId; }
  int ShownSlot() const override { return toolTabIndex; }
  bool InShownSlot(std::int64_t toolId) override;
  ETableName OwnerTable() const override { return ETableName::BodyItem_table; }
  bool FramesByType() const override { return true; }
  void ParentRebuild() override;
  void ParentSelectOwner() override;
  void ParentClose() override;
  /// ReleaseTool (which refreshes the parent and closes), the assembly row, save.
  void Unlink() override;
};

class WheelToolPage final : public ToolLinkPage {
 public:
  WheelData wheelData;
  kx::Ref<WheelItem> wheelItem;
  std::int64_t wheelId = 0;
  kx::Ref<WheelsPage> parentPage;

  /// Called by WheelsPage::OpenToolEquipPage after it shows the sub-page.
  void InitPage(ItemBase* item, std::int64_t id);

 protected:
  std::vector<InvenItem>* OwnerList() override;
  std::int64_t OwnerId() const override { return wheelId; }
  int ShownSlot() const override { return 0; }
  bool InShownSlot(std::int64_t toolId) override;
  ETableName OwnerTable() const override { return ETableName::WheelItem_table; }
  bool FramesByType() const override { return false; }
  void ParentRebuild() override;
  void ParentSelectOwner() override;
  void ParentClose() override;
  void ParentFrameHideAndClear() override;
};

/*
 * Runs a page of parts from the player's inventory: a grid of cards, a panel pricing the selected
 * part's next step, and the actions that make, upgrade or equip it. A tap stores a copy of the
 * entry and its costs, and the actions work from that copy, because each grid build destroys the
 * cards and clears the selection. Changes are written back to the inventory by id, then pushed and
 * saved. The isProceeding flag keeps taps, upgrades and equips apart until a running upgrade has
 * finished. What differs between pages comes from kind_ and the virtual hooks.
 */
#include "equipment/part_page.h"
#include "equipment/graded_card.h"

#include <optional>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "equipment/equip_rules.h"
#include "equipment/item_base.h"
#include "equipment/making_pop.h"
#include "equipment/num_text.h"
#include "equipment/weapons_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "lobby/player_total_cp.h"
#include "lobby/status_pop.h"
#include "lobby/warning_pop.h"
#include "state/state_manager.h"

using weapons_page::SetShown;
using weapons_page::SetText;

namespace {

constexpr float kScrollBar = 20.0f;
/// The reaction's wait with the upgrade particle on.
constexpr float kUpgradeReactionSeconds = 0.7f;

// The result points into the list itself, so writing through it changes the player's record. It
// holds only until the list grows or is replaced. A null list or an unknown id gives null.
InvenItem* FindEntry(std::vector<InvenItem>* list, std::int64_t id) {
  if (list == nullptr) return nullptr;
  for (InvenItem& entry : *list)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

void HandOnNowCP(const char* const* pageKeys, std::size_t count, int total) {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby == nullptr) return;
  for (std::size_t i = 0; i < count; ++i) {
    const auto found = lobby->dicPageList.find(pageKeys[i]);
    LobbyPage* page = found != lobby->dicPageList.end() ? found->second.Get() : nullptr;
    // The keys may name either type of page, so both casts are tried. A key without a live page in
    // the lobby's list matches neither and is skipped.
    if (auto* weapons = dynamic_cast<WeaponsPage*>(page)) weapons->nowCP = total;
    if (auto* part = dynamic_cast<PartPage*>(page)) part->nowCP = total;
  }
}

// --- set-up and opening --------------------------------------------------------------------------

void PartPage::Awake() {
  PageSetUp();
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  if (layout == nullptr || rect == nullptr) return;
  // The cell width is worked out from the grid's width, side padding, spacing, cells per row and
  // the scroll bar's share. The height follows from the kind's ratio: a width of 200 at a ratio of
  // 1.5 gives 300. OnEnable applies both to the layout.
  cellWidth = UtilFunction::GetCellSize(
      rect->rect().width, static_cast<float>(layout->padding.left),
      static_cast<float>(layout->padding.right), layout->spacing.x, kind_.cellsPerRow, kScrollBar);
  cellHeight = cellWidth * kind_.cellHeightRatio;
}

void PartPage::OnEnable() {
  // Later enables leave the layout alone. The first one needs the sizes Awake has stored, so Awake
  // must have run by then.
  if (cellSizeSet_) return;
  cellSizeSet_ = true;
  kx::GameObject* grid = contentsLayout.Get();
  if (auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr)
    layout->cellSize = {cellWidth, cellHeight};
}

void PartPage::OpenPage() {
  tweenList.clear();
  // PlayTween picks tweens by their place in this search result, so adding or moving a tween under
  // the page can change which one answers to 0 or 1.
  for (kx::TweenAnimation* t : gameObject()->GetComponentsInChildren<kx::TweenAnimation>(true))
    tweenList.emplace_back(t);
  PlayTween(1);
  if (LocalizedText* label = upgradeText.Get())
    if (auto* text = label->gameObject()->GetComponent<kx::Text>()) text->text.clear();
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby != nullptr) SetShown((lobby->*(kind_.tabDot)).Get(), false);
  // The grid build drops the selection, so the panel is emptied and the action frame hidden after
  // it, to match a page with nothing selected.
  MakeAllScroll();
  ClearInfo();
  SetActionFrame(false);
  OpenPanels();
  if (lobby != nullptr) lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
}

void PartPage::PlayTween(std::size_t index) {
  if (index < tweenList.size())
    if (kx::TweenAnimation* tween = tweenList[index].Get()) tween->DORestart();
}

// --- record access -------------------------------------------------------------------------------

std::vector<InvenItem>* PartPage::Inventory() {
  StateManager* state = Core::STATE();
  // This is the live list of the user's record, picked by the kind's member pointer, not a copy:
  // callers that write through it change what is saved.
  return state != nullptr ? &(state->user.*(kind_.inventory)) : nullptr;
}

EquipData* PartPage::Assembly() {
  StateManager* state = Core::STATE();
  return state != nullptr ? &(state->user.assembleData.*(kind_.assembly)) : nullptr;
}

bool PartPage::IsComplete(std::int64_t id) const {
  // An id without a card answers false, like a part card. Using find keeps the lookup from adding
  // an entry to the map.
  const auto found = completeCards_.find(id);
  return found != completeCards_.end() && found->second;
}

// --- grid ----------------------------------------------------------------------------------------

int PartPage::SelectEquipItem() {
  const std::vector<InvenItem>* list = Inventory();
  const EquipData* equipped = Assembly();
  if (list == nullptr || equipped == nullptr) return -1;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].id == equipped->id) return static_cast<int>(i);
  return -1;
}

void PartPage::BuildGrid(bool completeOnly) {
  for (auto& [id, card] : dicItems)
    if (ItemBase* c = card.Get()) kx::Object::Destroy(c->gameObject());
  dicItems.clear();
  completeCards_.clear();
  // The selected card has just been destroyed, so the reference to it must go too. The copy in
  // selectedEntry_ stays for the code that runs after a rebuild.
  ClearSelection();
  const std::vector<InvenItem>* list = Inventory();
  if (list == nullptr) return;
  // A copy: a card's set-up never reaches back into the list it is built from.
  const std::vector<InvenItem> entries = *list;
  const int equipped = SelectEquipItem();
  // The equipped part goes first and is built as complete whatever its flag says, so the filter
  // below never drops it. Ids 5, 8 and 9 with 8 equipped give the order 8, 5, 9.
  if (equipped >= 0) AddScrollItem(entries[static_cast<std::size_t>(equipped)], true, true);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (static_cast<int>(i) == equipped) continue;
    if (completeOnly && !entries[i].isCompleteItem) continue;
    AddScrollItem(entries[i], false, entries[i].isCompleteItem);
  }
}

void PartPage::MakeAllScroll() {
  BuildGrid(false);
  // The assembly entry is refreshed from the inventory before the total is taken, so that a level
  // just gained is in place when UpdateTotalCP runs.
  if (StateManager* state = Core::STATE()) (state->*(kind_.updateEquipData))();
  UpdateTotalCP();
}

void PartPage::MakeCompleteScroll() {
  BuildGrid(true);
  // BuildGrid has emptied selectItem, so the new card is found by the id in the kept copy.
  const auto found = dicItems.find(selectedEntry_.id);
  if (found != dicItems.end())
    if (ItemBase* card = found->second.Get()) card->OnSelectMark();
}

void PartPage::AddScrollItem(const InvenItem& info, bool equip, bool isCompleteItem) {
  const ResourceManager* rss = Core::RSS();
  kx::GameObject* source = CardTemplate(isCompleteItem);
  kx::GameObject* grid = contentsLayout.Get();
  if (rss == nullptr || source == nullptr || grid == nullptr) return;
  int cp = 0;
  const std::optional<std::string> icon = lobby::ItemPictureName(*rss, info.itemcode);
  // Picture and combat power are settled before anything is cloned, so an entry that lacks either
  // leaves no half-filled card in the grid.
  if (!icon || !CardCP(info, &cp)) {
    kx::Debug::Log(std::string(kind_.pageKey) + ": no card for " + info.itemcode);
    return;
  }
  kx::GameObject* object = kx::Object::Instantiate(source, grid->transform());
  ItemBase* card = CardOf(object);
  if (card == nullptr) {
    // The clone is not yet in dicItems, so no later grid build would find and remove it.
    if (object != nullptr) kx::Object::Destroy(object);
    return;
  }
  // Named by its place in the grid: scripts and the tutorial tap cards by position.
  object->SetName(std::to_string(dicItems.size()));
  object->SetActive(true);
  card->SetItem(info);
  SetShown(card->objEquipMark.Get(), equip);
  FillCard(card, info, isCompleteItem, cp);
  if (isCompleteItem && UpgradeArrow(info)) SetCardUpIcon(card, true);
  SetCardNewFrame(card, !info.isNewCheck);
  card->SetItem(*icon, ItemName(info.itemcode), equip::BrandOf(info.itemcode));
  const std::int64_t id = info.id;
  // The tap carries the id and not the card. ItemBtnClick looks the card up again, so an id whose
  // card is gone is refused there.
  equip::card::OnClick(card->uiBtn.Get(), this, &PartPage::ItemBtnClick, id);
  equip::card::OnClick(CardSetButton(card), this, &PartPage::EquipItem);
  equip::card::OnClick(CardStatusButton(card), this, &PartPage::StatusBtnClick);
  dicItems[id] = card;
  // Kept in step with dicItems: IsComplete reads this map to tell a complete part from a part card
  // when a card is tapped or refreshed.
  completeCards_[id] = isCompleteItem;
}

bool PartPage::UpgradeArrow(const InvenItem& entry) const {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return false;
  const UserData& user = state->user;
  const InvenItem* first = nullptr;
  for (const InvenItem& owned : user.*(kind_.inventory))
    if (owned.itemcode == entry.itemcode) {
      first = &owned;
      break;
    }
  if (first == nullptr || !equip::CanRaise(*rss, entry.itemcode, entry.level, user.level))
    return false;
  // The cost is that of the level above the present one: a part at level 4 is priced by row 5.
  // Without such a row there is no arrow.
  const std::optional<equip::LevelCost> cost =
      equip::LevelRow(*rss, entry.itemcode, entry.level + 1);
  if (!cost || user.gold < cost->nuts || first->parts < cost->pieces) return false;
  // More stones than the cost: the arrow promises a margin the upgrade itself does not need.
  const std::int64_t* stones = equip::BrandStones(user, equip::BrandOf(entry.itemcode));
  // At a cost of 10 stones, 10 in hand show no arrow and 11 do. Gold and pieces need only equal
  // their costs. No stone counter for the brand means no arrow.
  return stones != nullptr && *stones > cost->stones;
}

void PartPage::RefreshItem(ItemBase* item) {
  if (item == nullptr) return;
  // Copied first, so that SetItem is not handed a reference into the very card it is setting.
  const InvenItem copy = item->item;
  item->SetItem(copy);
  int cp = 0;
  if (!CardCP(copy, &cp)) kx::Debug::Log(std::string(kind_.pageKey) + ": RefreshItem: no rows");
  FillCard(item, copy, IsComplete(copy.id), cp);
}

void PartPage::RefreshScroll() {
  // The cards are updated in place, so the selection and the panel survive, unlike after a grid
  // build. A newly equipped part therefore gets its mark at once but moves to the front only at
  // the next build.
  for (auto& [id, ref] : dicItems) {
    ItemBase* card = ref.Get();
    if (card == nullptr) continue;
    SetShown(card->objEquipMark.Get(), IsEquip(id));
    if (hasSelection_ && id == selectedEntry_.id) card->OnSelectMark();
  }
  UpdateTotalCP();
}

bool PartPage::IsEquip(std::int64_t id) {
  const EquipData* equipped = Assembly();
  return equipped != nullptr && equipped->id == id;
}

// --- selection -----------------------------------------------------------------------------------

void PartPage::ClearSelection() {
  // Only the card reference and the flag are cleared. selectedEntry_ and selectedComplete_ keep
  // their last values, so code must test hasSelection_ before it acts on them.
  selectItem = nullptr;
  hasSelection_ = false;
}

ItemBase* PartPage::GetSelectItem() {
  return hasSelection_ ? selectItem.Get() : nullptr;
}

ETutoResult PartPage::ItemBtnClick(std::int64_t id) {
  if (isProceeding) return ETutoResult::Busy;
  const auto found = dicItems.find(id);
  ItemBase* card = found != dicItems.end() ? found->second.Get() : nullptr;
  if (card == nullptr)
    return ETutoResult::Refused;  // an id without a card (a stale tutorial pick) is ignored
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (state == nullptr || rss == nullptr) return ETutoResult::Refused;
  SetActionFrame(true);
  // All cards are reset first, including the one tapped, so at most one mark and one status face
  // are on afterwards. The tapped card gets its own back below unless this tap deselects it.
  for (auto& [other, ref] : dicItems)
    if (ItemBase* c = ref.Get()) {
      c->OffSelectMark();
      SetCardStatusView(c, false, 0.0f, 0.0f);
    }
  // A second tap on the selected card deselects it. After a rebuild selectItem is empty, so the
  // first tap on any card selects.
  if (hasSelection_ && selectItem.Get() == card) {
    ClearSelection();
    ClearInfo();
    SetActionFrame(false);
    PlayTween(1);
    return ETutoResult::Done;
  }
  selectItem = card;
  hasSelection_ = true;
  // The copy and the selection flag must be set before NewCardSync, which does nothing without a
  // selection and finds the inventory entry by the copy's id.
  selectedEntry_ = card->item;
  selectedComplete_ = IsComplete(id);
  card->OnSelectMark();
  SelectBrand(card);
  if (!selectedEntry_.isNewCheck) NewCardSync();
  if (selectedComplete_) {
    if (LocalizedText* label = upgradeText.Get()) label->UpdateText("Reinforce_Text");
    if (kx::Image* image = uiButton.Get(); image != nullptr && lobby != nullptr)
      image->sprite = lobby->ui_Upgrade;
    const InvenItem& entry = selectedEntry_;
    if (kind_.hideFrameAtLimit &&
        !equip::CanRaise(*rss, entry.itemcode, entry.level, state->user.level))
      SetActionFrame(false);
    if (state->user.firstExample.lobby_Tuto6) PlayTween(0);
  } else {
    if (LocalizedText* label = upgradeText.Get()) label->UpdateText("Made_Text");
    if (kx::Image* image = uiButton.Get(); image != nullptr && lobby != nullptr)
      image->sprite = lobby->ui_Making;
    FirstInfoPop(card);
    PlayTween(1);
  }
  // This fills nextRowFound_ and the costs for the new selection, so it has to run before the test
  // of nextRowFound_ below.
  SetInfo(card, true);
  SetText(uiNameText.Get(), ItemName(selectedEntry_.itemcode));
  // Kinds that hide the frame at the limit are left out, since showing it here would undo the
  // hiding done above.
  if (!kind_.hideFrameAtLimit) SetActionFrame(true);
  // No row for the next step: there is none to offer.
  if (!nextRowFound_) SetActionFrame(false);
  return ETutoResult::Done;
}

void PartPage::NewCardSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr || !hasSelection_) return;
  // The flag is kept in three places: the selected copy, the card's copy and the inventory entry.
  // The last is the one that counts after a rebuild, because new cards are built from it; without
  // it the new frame would come back.
  selectedEntry_.isNewCheck = true;
  if (ItemBase* card = selectItem.Get()) {
    card->item.isNewCheck = true;
    SetCardNewFrame(card, false);
  }
  if (InvenItem* entry = FindEntry(Inventory(), selectedEntry_.id)) {
    entry->isNewCheck = true;
    state->PushItem(kind_.itemTable, *entry, false);
  }
  state->SaveUserData();
}

void PartPage::FirstInfoPop(ItemBase* item) {
  const StateManager* state = Core::STATE();
  // Part cards only: a complete part's explainer stays on the pop-up's help buttons.
  if (item == nullptr || state == nullptr || IsComplete(item->item.id)) return;
  // The flag is only read here, so the explainer opens at each selection of a part card until the
  // flag is set elsewhere.
  if (state->user.firstExample.*(kind_.firstPiece)) return;
  if (FirstPopUp* pop = firstPopUp.Get()) pop->OpenPopUp(kind_.firstPopPiece);
}

// --- info panel ----------------------------------------------------------------------------------

void PartPage::SetInfo(ItemBase* item, bool view) {
  if (item == nullptr) return;
  const InvenItem entry = item->item;
  // The equipped part's card is built as complete even when the entry's own flag is not set, so
  // both sources are asked.
  ShowInfo(entry, entry.isCompleteItem || IsComplete(entry.id), item, view);
}

void PartPage::ShowInfo(const InvenItem& entry, bool complete, ItemBase* item, bool view) {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  const UserData& user = state->user;
  float first = 0.0f;
  float second = 0.0f;
  if (!LevelStats(entry, &first, &second)) {
    kx::Debug::Log(std::string(kind_.pageKey) + ": SetInfo: no rows for " + entry.itemcode);
    return;
  }
  if (item != nullptr) SetCardStatusView(item, view, first, second);
  // Reset first, so that a missing row cannot leave the previous part's costs behind. Zero does
  // not mean free: UpgradeItem refuses when nextRowFound_ is false.
  needNutCost = needStoneCost = needPieceCost = 0;
  // A complete part at level 4 is priced for level 5. A part card has yet to be made, so it is
  // priced for the level at which its code starts.
  nextLevel = complete ? entry.level + 1 : equip::StartLevel(*rss, entry.itemcode);
  const std::optional<equip::LevelCost> cost = equip::LevelRow(*rss, entry.itemcode, nextLevel);
  nextRowFound_ = cost.has_value();
  if (cost) {
    needNutCost = static_cast<int>(cost->nuts);
    needStoneCost = static_cast<int>(cost->stones);
    needPieceCost = static_cast<int>(cost->pieces);
  }
  const bool capped = complete && equip::AtCap(*rss, entry.itemcode, entry.level);
  // With a next level of 8, a user at level 7 sees the limit frame and one at level 8 does not. A
  // complete part at its cap shows none, as no account level would help it.
  SetShown(objLimitFrame.Get(), user.level < nextLevel && !capped);
  if (user.level < nextLevel) SetText(uiLimitLevel.Get(), std::to_string(nextLevel));
  SetText(uiPriceNut.Get(), equip::CostLine(user.gold, needNutCost));
  if (const equip::Brand* brand = equip::FindBrand(equip::BrandOf(entry.itemcode))) {
    if (kx::Image* image = uiStoneSprite.Get()) {
      const auto sprite = rss->GetUIImage(std::string(brand->stoneIcon));
      image->sprite = sprite ? sprite->path : std::string();
    }
    SetText(uiPriceStone.Get(), equip::CostLine(user.*(brand->stones), needStoneCost));
  }
  SetText(uiPricePiece.Get(), equip::PieceLine(entry.parts, needPieceCost));
  ShowToolArea(item, entry, complete);
}

void PartPage::ClearInfo() {
  // The stored costs keep their last values. Without a selection UpgradeItem refuses before it
  // reads them.
  SetText(uiPriceNut.Get(), "0 / 0");
  SetText(uiPriceStone.Get(), "0 / 0");
  SetText(uiPricePiece.Get(), "0 / 0");
  SetText(uiNameText.Get(), "");
  nextLevel = 0;
  SetShown(objLimitFrame.Get(), false);
}

void PartPage::SetActionFrame(bool set) {
  SetShown(objActionBtn.Get(), set);
  SetShown(objMaterialFrame.Get(), set);
}

void PartPage::MakeMultiplyText(kx::Text* txt, float value, float addValue) {
  if (txt == nullptr || addValue == 0.0f) return;
  // 50 × 1.25 shows "62.5" and 40 × 1.5 shows "60": the decimal appears only when there is one.
  txt->text = kx::Format("{0:0.#}", value * addValue);
}

// --- making and upgrading ------------------------------------------------------------------------

ETutoResult PartPage::UpgradeItem() {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (isProceeding) return ETutoResult::Busy;
  if (!hasSelection_ || state == nullptr || rss == nullptr) return ETutoResult::Refused;
  // No level row for the next step: nothing to buy.
  if (!nextRowFound_) return ETutoResult::Refused;
  // Taken before the checks, so every refusal from here on must go through refuse, which releases
  // it. A plain return would leave the page busy for good.
  isProceeding = true;
  UserData& user = state->user;
  const InvenItem entry = selectedEntry_;
  const bool complete = selectedComplete_;
  const std::string brand = equip::BrandOf(entry.itemcode);
  std::int64_t* stones = equip::BrandStones(user, brand);
  // A shortage of gold, pieces or stones opens the warning for making or upgrading. A level limit
  // passes false and is refused silently.
  const auto refuse = [this, complete](bool warn) {
    if (warn) {
      if (WarningPop* pop = WarningPop::instance.Get())
        pop->OpenWarningPop(complete ? EWarningType::Upgrade : EWarningType::Making);
    }
    isProceeding = false;
    return ETutoResult::Refused;
  };
  if (user.gold < needNutCost) return refuse(true);
  if (complete && equip::AtCap(*rss, entry.itemcode, entry.level)) return refuse(false);
  // A complete part must be below the account level: at account level 5 a level 5 part is refused
  // and a level 4 part passes. A part card may equal it, since making does not raise its level.
  if (complete ? entry.level >= user.level : entry.level > user.level) return refuse(false);
  if (entry.parts < needPieceCost) return refuse(true);
  if (stones != nullptr && *stones < needStoneCost) return refuse(true);

  // Held apart from selectItem, which the grid build after making empties. It lets the end of this
  // method see whether the card outlived the operation.
  const kx::Ref<ItemBase> card = selectItem;
  InvenItem* owned = FindEntry(Inventory(), entry.id);
  if (complete) {
    if (owned != nullptr) {
      owned->level += 1;
      owned->parts -= needPieceCost;
    }
    selectedEntry_.level += 1;
  }
  selectedEntry_.parts -= needPieceCost;
  user.gold -= needNutCost;
  if (stones != nullptr) *stones -= needStoneCost;
  if (complete) {
    nextLevel += 1;
  } else {
    nextLevel = equip::StartLevel(*rss, entry.itemcode);
    selectedEntry_.isCompleteItem = true;
    // The remaining pieces are assigned and not subtracted, because selectedEntry_.parts has
    // already paid: 30 pieces at a cost of 20 leave 10 in both. Setting the flag here, before the
    // grid is rebuilt, is what makes the new card a complete part.
    for (InvenItem& same : *Inventory())
      if (same.id == entry.id) {
        same.parts = selectedEntry_.parts;
        same.isCompleteItem = true;
      }
  }
  if (card) {
    card->item.level = selectedEntry_.level;
    card->item.parts = selectedEntry_.parts;
    card->item.isCompleteItem = selectedEntry_.isCompleteItem;
  }
  (state->*(kind_.addUpCount))();
  state->AddSpendNutCount(needNutCost);
  state->PushAsset();
  // The owned entry, after the change (the card's copy carries no value).
  if (owned != nullptr) state->PushItem(kind_.itemTable, *owned, false);
  // An upgrade hands the rebuild and the release of isProceeding to the routine, which waits for
  // the particle. Making has no wait, so it does both here.
  if (complete) {
    StartRoutine(UpgradeItemReaction());
  } else {
    MakeAllScroll();
    MakingItemPop();
    isProceeding = false;
  }
  // After making, the grid was rebuilt and the card is gone: the panel follows its copy.
  ItemBase* still = card.Get();
  if (still != nullptr) still->item = selectedEntry_;
  // Prices the step after the one just bought: a part raised from level 4 to 5 now shows the cost
  // of 6. Completeness is passed as true because a part card has become a complete part by now.
  ShowInfo(selectedEntry_, true, still, true);
  state->SaveUserData();
  return ETutoResult::Done;
}

kx::Routine PartPage::UpgradeItemReaction() {
  ItemBase* card = selectItem.Get();
  if (card != nullptr) SetShown(CardUpgradeParticle(card), true);
  co_await kx::WaitSeconds{kUpgradeReactionSeconds};
  // Read again after the wait, as a grid build in the meantime may have removed the card.
  if (ItemBase* still = selectItem.Get()) SetShown(CardUpgradeParticle(still), false);
  PlayTween(1);
  // The particle has to be handled before this call, which destroys the cards and clears the
  // selection. The status pop-up below therefore takes its code and level from selectedEntry_.
  MakeAllScroll();
  SetActionFrame(false);
  StatusReaction();
  if (StatusPop* pop = StatusPop::instance.Get())
    pop->OpenStatusPop(selectedEntry_.itemcode, selectedEntry_.level);
  // The page stays busy for one more frame, so a tap in the same frame as the rebuild is still
  // turned away.
  co_await kx::NextFrame{};
  isProceeding = false;
}

void PartPage::MakingItemPop() {
  if (MakingPop* pop = MakingPop::instance.Get()) pop->OpenMakingPop(selectedEntry_.itemcode);
}

void PartPage::StatusReaction() {
  if (StatusPop* pop = StatusPop::instance.Get()) pop->SetParticle(true);
}

void PartPage::StatusBtnClick() {
  if (!hasSelection_) return;
  if (StatusPop* pop = StatusPop::instance.Get())
    pop->OpenStatusPop(selectedEntry_.itemcode, selectedEntry_.level);
}

// --- equipping -----------------------------------------------------------------------------------

ETutoResult PartPage::EquipItem() {
  StateManager* state = Core::STATE();
  EquipData* equipped = Assembly();
  if (isProceeding) return ETutoResult::Busy;
  // Part cards cannot be equipped, so the selection must be a complete part as well as present.
  if (!hasSelection_ || !selectedComplete_ || state == nullptr || equipped == nullptr)
    return ETutoResult::Refused;
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby != nullptr) lobby->SoundEFXPlay("Equip_6");
  const InvenItem& part = selectedEntry_;
  equipped->key = part.itemcode;
  equipped->exp = part.exp;
  equipped->id = part.id;
  equipped->level = part.level;
  equipped->hasTool = part.isLinkTool;
  // Bounded by both counts: with four slots and two linked tools only entries 0 and 1 are written,
  // and a longer tool list never runs past the kind's slots.
  for (std::size_t k = 0; k < kind_.equipToolSlots && k < part.linkTools.size(); ++k)
    equipped->linkTool[k] = part.linkTools[k];
  // The preview mounts the weapons on the new body and drops those of slots it lacks; the
  // shortened list reaches the file and the server at the next save and assembly update.
  if (lobby != nullptr) lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
  (state->*(kind_.updateEquipData))();
  RefreshScroll();
  state->SaveUserData();
  state->PushAssembly();
  return ETutoResult::Done;
}

// --- total combat power --------------------------------------------------------------------------

void PartPage::UpdateTotalCP() {
  const int total = lobby::PlayerTotalCP();
  // From 1200 to 1350 a "+150" floats. A nowCP of 0 means no total has been shown yet, so the
  // first display floats nothing. The difference must be taken before nowCP is overwritten below.
  if (nowCP != 0 && total != nowCP) {
    kx::Text* text = uiTotalCP.Get();
    NumText::ShowChange(text != nullptr ? text->gameObject()->transform() : nullptr, total - nowCP);
  }
  SetText(uiTotalCP.Get(), kind_.groupedTotal ? equip::FormatAmount(total) : std::to_string(total));
  nowCP = total;
  HandOnNowCP(kind_.otherPages, std::size(kind_.otherPages), total);
}

void PartPage::UpdateSelectItem(std::int64_t id, std::string itemcode) {
  (void)itemcode;  // the panel passes it; the id alone finds the entry
  MakeCompleteScroll();
  const InvenItem* entry = FindEntry(Inventory(), id);
  if (entry == nullptr) return;
  // The rebuild leaves selectedEntry_ as it was, so the new exp and level are copied in from the
  // record. Its other fields keep their earlier values.
  selectedEntry_.exp = entry->exp;
  selectedEntry_.level = entry->level;
  if (ItemBase* card = selectItem.Get()) {
    card->item.exp = entry->exp;
    card->item.level = entry->level;
  }
}

// --- pop-ups and the tool link -------------------------------------------------------------------

void PartPage::CloseToolEquipPage() {
  SetShown(objToolEquipPage.Get(), false);
}

void PartPage::BrandDataPop() {
  // Opening is held back while an upgrade runs; closing is allowed at any time.
  if (!isProceeding) SetShown(objBrandPopup.Get(), true);
}

void PartPage::BrandDataClose() {
  SetShown(objBrandPopup.Get(), false);
}

void PartPage::UpdateBrand(const std::string& brand) {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  if (LocalizedText* label = brandText.Get()) label->UpdateText(brand);
  // The emblem is a member pointer into LobbyUI, so it can be read only while a lobby exists. The
  // text above needs no lobby and changes even for a brand outside the table.
  if (const equip::Brand* found = equip::FindBrand(brand); found != nullptr && lobby != nullptr)
    if (kx::Image* image = brandImage.Get()) image->sprite = lobby->*(found->emblem);
}

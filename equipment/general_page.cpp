/*
 * Builds a scrolling grid of general cards from the player's inventory and runs everything the
 * player does with one selected card: buying its next step, placing it in a slot, taking it out,
 * and opening its pop-ups. A tap or a slot icon goes through SelectCard and then SetInfo, which
 * works out the price and whether a next step exists; UpgradeGeneral relies on those stored
 * results, so a selection has to come first. Equip and release write straight into the user's two
 * slots, then redraw the slot icons and the equip marks. Inventory changes rebuild the whole grid,
 * which destroys the cards, so data needed afterwards is kept as ids or copied strings. A busy
 * flag turns away most operations while a purchase is running.
 */
#include "equipment/general_page.h"
#include "equipment/graded_card.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "equipment/equip_rules.h"
#include "equipment/general_item.h"
#include "equipment/illust_pop.h"
#include "equipment/item_base.h"
#include "equipment/making_pop.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "lobby/status_pop.h"
#include "lobby/tutorial_routine.h"
#include "lobby/warning_pop.h"
#include "state/state_manager.h"

KX_COMPONENT(GeneralPage, key, canvasGroup, checkMaker, contentsLayout, objGeneralItem,
             objLimitFrame, objMaterialFrame, objActionBtn, objEquipFrame, upgradeText, uiPriceNut,
             uiPricePiece, uiLimitLevel, uiButton, objGeneralSkillL, objGeneralSkillR,
             objGeneralSelectL, objGeneralSelectR, objillustPop, firstPopUp);
// These five are the operations bound in the scene. The buttons on the cards are absent because
// AddScrollItem connects them in code for each new card.
KX_UI_METHOD_ARG(GeneralPage, SetSelectSide, int);
KX_UI_METHOD(GeneralPage, UpgradeGeneral);
KX_UI_METHOD_ARG(GeneralPage, EquipCheck, int);
KX_UI_METHOD(GeneralPage, EquipCheckCancel);
KX_UI_METHOD(GeneralPage, IllustClose);

kx::Ref<GeneralPage> GeneralPage::instance;

namespace {

/// The card template's size: the cards scale from it to the cell.
constexpr float kCardWidth = 429.0f;
constexpr float kCardHeight = 119.0f;
// Close to the template's own 429 / 119 = 3.605, so the two scale rates nearly agree: a cell 858
// wide is 238.3 high, giving 2.0 across and about 2.003 down.
constexpr float kCellAspect = 3.6f;
constexpr float kScrollBar = 20.0f;
/// The reaction's wait with the upgrade particle on.
constexpr float kUpgradeReactionSeconds = 0.7f;

// Accepts nullptr, so callers can pass a scene reference that is not filled in without testing it
// first.
void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

void SetText(kx::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

// EquipGeneral hides the bar while the slot chooser is open; EquipCheck and EquipCheckCancel show
// it again when they close the chooser.
void SetSideBar(bool shown) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) SetShown(lobby->objLeftSideBar.Get(), shown);
}

void PlaySound(const char* key) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->SoundEFXPlay(key);
}

/// The slot of side 0 (left) or 1 (right); nullptr for another side.
EquipData* SlotOf(UserData& user, int side) {
  // The pointer leads into the user's own record, so a write through it changes the assembly at
  // once; it still has to be pushed afterwards.
  if (side == 0) return &user.assembleData.generalDataL;
  if (side == 1) return &user.assembleData.generalDataR;
  return nullptr;
}

/// The UI picture "GeneralItem\<name>" as a sprite path; "" when the picture is unknown.
std::string GeneralPicture(const ResourceManager& rss, const std::string& name) {
  const std::optional<Sprite> sprite = rss.GetUIImage("GeneralItem\\" + name);
  return sprite ? sprite->path : std::string();
}

}  // namespace

// --- set-up and opening --------------------------------------------------------------------------

void GeneralPage::Awake() {
  // A later page does not take over while the first one is still there.
  if (!instance) instance = this;
  PageSetUp();
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  // Without the grid's layout and rectangle the two cell sizes and the font rate keep their
  // initial 0.
  if (layout == nullptr || rect == nullptr) return;
  // One width decides the rest: a result of 858 gives a height of 238.3 and a font rate of 2.
  cellWidth = UtilFunction::GetCellSize(
      rect->rect().width, static_cast<float>(layout->padding.left),
      static_cast<float>(layout->padding.right), layout->spacing.x, 1, kScrollBar);
  cellHeight = cellWidth / kCellAspect;
  fontRate = cellWidth / kCardWidth;
}

void GeneralPage::OnEnable() {
  // The grid is sized on the first enable only, from the values Awake computed; enabling the page
  // again leaves the cells alone.
  if (cellSizeSet_) return;
  cellSizeSet_ = true;
  equip::card::SetGridCellSize(contentsLayout.Get(), cellWidth, cellHeight);
}

void GeneralPage::OpenPage() {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) SetShown(lobby->objGeneralDot.Get(), false);
  SetShown(objLimitFrame.Get(), false);
  // The label stays blank until SelectCard writes the make or the reinforce text for a chosen
  // card.
  if (LocalizedText* label = upgradeText.Get())
    if (auto* text = label->gameObject()->GetComponent<kx::Text>()) text->text.clear();
  MakeNormalScroll();
  ClearInfo();
  SetActionFrame(false);
  SetShown(objEquipFrame.Get(), false);
  // Rebuilding the list drops the selected card but not the side, so the side is reset separately;
  // ReleaseGeneral would otherwise still find a slot to empty.
  selectSide = 2;
  MakeSlot();
}

// --- the list ------------------------------------------------------------------------------------

std::vector<int> GeneralPage::SelectEquipItem() {
  std::vector<int> out;
  const StateManager* state = Core::STATE();
  if (state == nullptr) return out;
  const MechaData& slots = state->user.assembleData;
  const std::vector<InvenItem>& generals = state->user.invenGeneralItems;
  // Walking the inventory instead of the slots fixes the order: with the left general at index 4
  // and the right one at index 1 the result is 1, 4.
  for (std::size_t i = 0; i < generals.size() && out.size() < 2; ++i) {
    // An id of 0 means an empty slot, so each slot is tested for 0 before it is compared; an entry
    // with id 0 can then never match an empty slot.
    const std::int64_t id = generals[i].id;
    // One card per general, even when a damaged record names it in both slots.
    if ((slots.generalDataL.id != 0 && id == slots.generalDataL.id) ||
        (slots.generalDataR.id != 0 && id == slots.generalDataR.id))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

void GeneralPage::MakeNormalScroll() {
  for (auto& [id, card] : dicItems)
    if (ItemBase* c = card.Get()) kx::Object::Destroy(c->gameObject());
  // Must happen before the first AddScrollItem, which numbers cards by the size of this map;
  // leftover entries would shift every name.
  dicItems.clear();
  // The selected card was one of those just destroyed. Callers that want a selection have to make
  // it after the rebuild.
  ClearSelection();
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // A copy: a card's set-up never reaches back into the list it is built from.
  const std::vector<InvenItem> generals = state->user.invenGeneralItems;
  const std::vector<int> equipped = SelectEquipItem();
  const auto isEquipped = [&equipped](std::size_t i) {
    return std::find(equipped.begin(), equipped.end(), static_cast<int>(i)) != equipped.end();
  };
  // Equipped cards go in first and are skipped by the loops below, so each inventory entry is
  // offered to AddScrollItem once.
  for (int index : equipped) AddScrollItem(generals[static_cast<std::size_t>(index)], true);
  FirstExample& first = state->user.firstExample;
  // Taken at most once per user record, because the branch sets lobby_Tuto8 itself. With entry 3
  // equipped and Mark at 5 among six generals the order is 3, 5, 0, 1, 2, 4, which puts Mark's
  // card at position 1.
  if (!first.lobby_Tuto8 && first.firstMarkPieceDrop) {
    // The general tutorial is due: the general it makes comes right after the equipped ones.
    const auto mark = std::find_if(generals.begin(), generals.end(),
                                   [](const InvenItem& g) { return g.itemcode == "Mark"; });
    // The end test has to come first, since the position is only meaningful for a found entry. A
    // Mark that is equipped already has its card from the loop above.
    if (mark != generals.end() && !isEquipped(static_cast<std::size_t>(mark - generals.begin())))
      AddScrollItem(*mark, false);
    for (std::size_t i = 0; i < generals.size(); ++i)
      if (!isEquipped(i) && generals[i].itemcode != "Mark") AddScrollItem(generals[i], false);
    first.lobby_Tuto8 = true;
    state->PushUserState("lobbyTuto8", true);
    // The general stage's gift goes with the flag that ends the stage, so it is granted once.
    state->AddNut(TutorialRoutine::kGeneralStageNuts);
    // Saved once, after both the flag and the gift, so the two are stored together.
    state->SaveUserData();
    return;
  }
  for (std::size_t i = 0; i < generals.size(); ++i)
    if (!isEquipped(i)) AddScrollItem(generals[i], false);
}

void GeneralPage::MakeCompleteScroll() {
  // Same clearing as MakeNormalScroll, except that selectItem is left to the caller;
  // UpdateSelectItem assigns it straight after the build.
  for (auto& [id, card] : dicItems)
    if (ItemBase* c = card.Get()) kx::Object::Destroy(c->gameObject());
  dicItems.clear();
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const std::vector<InvenItem> generals = state->user.invenGeneralItems;
  const std::vector<int> equipped = SelectEquipItem();
  // Equipped generals are added without a completeness test, as EquipCheck lets only complete ones
  // into a slot.
  for (int index : equipped) AddScrollItem(generals[static_cast<std::size_t>(index)], true);
  for (std::size_t i = 0; i < generals.size(); ++i)
    if (generals[i].isCompleteItem &&
        std::find(equipped.begin(), equipped.end(), static_cast<int>(i)) == equipped.end())
      AddScrollItem(generals[i], false);
}

void GeneralPage::AddScrollItem(const InvenItem& info, bool equip) {
  const ResourceManager* rss = Core::RSS();
  kx::GameObject* source = objGeneralItem.Get();
  kx::GameObject* grid = contentsLayout.Get();
  if (rss == nullptr || source == nullptr || grid == nullptr) return;
  const GeneralData* row = rss->GetGeneralInfo(info.itemcode);
  // A general without a table row gets no card and no entry in dicItems, so a later tap or slot
  // selection for its id finds nothing.
  if (row == nullptr) {
    kx::Debug::Log("GeneralPage: no general row for " + info.itemcode + "; no card");
    return;
  }
  kx::GameObject* object = kx::Object::Instantiate(source, grid->transform());
  GeneralItem* card = object != nullptr ? object->GetComponent<GeneralItem>() : nullptr;
  // A copy that carries no GeneralItem is destroyed again, or it would stay in the grid as a cell
  // nobody tracks.
  if (card == nullptr) {
    if (object != nullptr) kx::Object::Destroy(object);
    return;
  }
  // Named by its place in the list: scripts and the tutorial tap cards by position.
  object->SetName(std::to_string(dicItems.size()));
  object->SetActive(true);
  // The card works on its own copy of the record. Later changes are therefore written twice, to
  // card->item and to the owned entry.
  card->SetItem(info);
  SetShown(card->objEquipMark.Get(), equip);
  // isNewCheck is true once the card has been seen, hence the negation.
  card->SetNewCardFrame(!info.isNewCheck);
  card->SetItem("GeneralItem\\" + row->imageBig, row->key, "None");
  card->SetFrameRate(cellWidth / kCardWidth, cellHeight / kCardHeight, fontRate);
  // Every card reads its general's skill, not only the selected one.
  card->SetSkillDetailText(info.itemcode, info.level, fontRate);
  const std::int64_t id = info.id;
  // Only this button passes an id. The other four act on the current selection, or on clickData
  // for the illustration, so they depend on an earlier tap on the card.
  equip::card::OnClick(card->uiBtn.Get(), this, &GeneralPage::GeneralBtnClick, id);
  equip::card::OnClick(card->objEquipBtn.Get(), this, &GeneralPage::EquipGeneral);
  equip::card::OnClick(card->objReleaseBtn.Get(), this, &GeneralPage::ReleaseGeneral);
  equip::card::OnClick(card->objIllustBtn.Get(), this, &GeneralPage::IllustPopup);
  equip::card::OnClick(card->objStatusBtn.Get(), this, &GeneralPage::StatusBtnClick);
  // Registered last, so the size used for the name above counts only the cards before this one:
  // the third card is named 2.
  dicItems[id] = card;
}

bool GeneralPage::IsEquip(std::int64_t id) {
  const StateManager* state = Core::STATE();
  // Id 0 is refused because an empty slot also holds 0 and would count as a match.
  if (state == nullptr || state->user.invenGeneralItems.empty() || id == 0) return false;
  const MechaData& slots = state->user.assembleData;
  return id == slots.generalDataL.id || id == slots.generalDataR.id;
}

void GeneralPage::RefreshScroll() {
  // Updates the existing cards in place. A newly equipped general keeps its position and moves to
  // the front only at the next rebuild.
  for (auto& [id, ref] : dicItems) {
    auto* card = dynamic_cast<GeneralItem*>(ref.Get());
    if (card == nullptr) continue;
    SetShown(card->objEquipMark.Get(), IsEquip(id));
    if (card == selectItem.Get()) {
      card->OffSelectMark();
      card->SetStatusView(false);
    }
  }
  ClearSelection();
}

// --- the slots -----------------------------------------------------------------------------------

void GeneralPage::MakeSlot() {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  const MechaData& slots = state->user.assembleData;
  const auto show = [rss](kx::GameObject* icon, const EquipData& slot) {
    if (icon == nullptr) return;
    const GeneralData* row = rss->GetGeneralInfo(slot.key);
    if (row == nullptr) kx::Debug::Log("GeneralPage: no general row for slot key " + slot.key);
    // When the row is missing the icon is still shown, but with an empty sprite path instead of
    // the previous general's picture.
    if (auto* image = icon->GetComponent<kx::Image>())
      image->sprite = row != nullptr ? GeneralPicture(*rss, row->imageSkill) : std::string();
    icon->SetActive(true);
  };
  // The id alone decides whether a slot is filled; the key can still name the last general after a
  // release.
  if (slots.generalDataL.id != 0)
    show(objGeneralSkillL.Get(), slots.generalDataL);
  else
    ClearLSlot();
  if (slots.generalDataR.id != 0)
    show(objGeneralSkillR.Get(), slots.generalDataR);
  else
    ClearRSlot();
}

void GeneralPage::ClearLSlot() {
  SetShown(objGeneralSelectL.Get(), false);
  SetShown(objGeneralSkillL.Get(), false);
}

void GeneralPage::ClearRSlot() {
  SetShown(objGeneralSelectR.Get(), false);
  SetShown(objGeneralSkillR.Get(), false);
}

// --- selection -----------------------------------------------------------------------------------

GeneralItem* GeneralPage::SelectedCard() {
  // An empty selection and a card of another type both give nullptr, so callers need a single
  // test.
  return dynamic_cast<GeneralItem*>(selectItem.Get());
}

void GeneralPage::ClearSelection() {
  // Only the reference is dropped. The mark and status view on the card must be switched off by
  // the caller beforehand, while the card can still be reached.
  selectItem = nullptr;
}

InvenItem* GeneralPage::FindOwned(std::int64_t id) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return nullptr;
  // The result points into the inventory list itself, so it holds only until that list is resized
  // or replaced.
  for (InvenItem& general : state->user.invenGeneralItems)
    if (general.id == id) return &general;
  return nullptr;
}

void GeneralPage::SelectCard(GeneralItem* card) {
  LobbyUI* lobby = LobbyUI::instance.Get();
  // Set before NewCardSync, which finds its card through the selection. The callers have already
  // cleared the other cards' marks and call SetInfo next for the prices.
  selectItem = card;
  card->OnSelectMark();
  if (!card->item.isNewCheck) NewCardSync();
  const bool complete = card->item.isCompleteItem;
  if (LocalizedText* label = upgradeText.Get())
    label->UpdateText(complete ? "Reinforce_Text" : "Made_Text");
  if (kx::Image* image = uiButton.Get(); image != nullptr && lobby != nullptr)
    image->sprite = complete ? lobby->ui_Upgrade : lobby->ui_Making;
  if (!complete) FirstInfoPop(card);
}

ETutoResult GeneralPage::GeneralBtnClick(std::int64_t id) {
  if (isProceeding) return ETutoResult::Busy;
  const auto found = dicItems.find(id);
  auto* card = found != dicItems.end() ? dynamic_cast<GeneralItem*>(found->second.Get()) : nullptr;
  // An id without a card (a stale tutorial pick) is ignored.
  if (card == nullptr) return ETutoResult::Refused;
  // Every card is cleared before the tapped one is compared with the selection, so a second tap on
  // the same card only has to reset the shared state.
  for (auto& [other, ref] : dicItems)
    if (auto* c = dynamic_cast<GeneralItem*>(ref.Get())) {
      c->OffSelectMark();
      c->SetStatusView(false);
    }
  if (card == SelectedCard()) {
    ClearSelection();
    ClearInfo();
    SetActionFrame(false);
    selectSide = 2;
    SetShown(objGeneralSelectL.Get(), false);
    SetShown(objGeneralSelectR.Get(), false);
    return ETutoResult::Done;
  }
  SelectCard(card);
  const StateManager* state = Core::STATE();
  if (IsEquip(id) && state != nullptr) {
    card->SetEquipAndRelease(true);
    const MechaData& slots = state->user.assembleData;
    // The left slot is tested first, so an id standing in both slots selects the left side.
    if (slots.generalDataL.id == id) {
      selectSide = 0;
      SetShown(objGeneralSelectL.Get(), true);
      SetShown(objGeneralSelectR.Get(), false);
    } else if (slots.generalDataR.id == id) {
      selectSide = 1;
      SetShown(objGeneralSelectL.Get(), false);
      SetShown(objGeneralSelectR.Get(), true);
    }
  } else {
    card->SetEquipAndRelease(false);
    selectSide = 2;
    SetShown(objGeneralSelectL.Get(), false);
    SetShown(objGeneralSelectR.Get(), false);
  }
  // Must precede SetActionFrame below, which reads the nextRowFound_ this call sets.
  SetInfo(card, true);
  // No row for the next step: there is none to offer.
  SetActionFrame(nextRowFound_);
  return ETutoResult::Done;
}

void GeneralPage::SetSelectSide(int select) {
  StateManager* state = Core::STATE();
  if (isProceeding || state == nullptr) return;
  const EquipData* slot = SlotOf(state->user, select);
  if (slot == nullptr) return;
  const std::int64_t id = slot->id;
  // An empty slot skips the lookup and is treated as having no card.
  const auto found = id != 0 ? dicItems.find(id) : dicItems.end();
  auto* card = found != dicItems.end() ? dynamic_cast<GeneralItem*>(found->second.Get()) : nullptr;
  kx::GameObject* marker = select == 0 ? objGeneralSelectL.Get() : objGeneralSelectR.Get();
  kx::GameObject* other = select == 0 ? objGeneralSelectR.Get() : objGeneralSelectL.Get();
  // The side is already selected, so this tap deselects it; with an empty slot nothing happens.
  if (select == selectSide) {
    if (id == 0) return;
    if (card != nullptr) {
      card->OffSelectMark();
      card->SetStatusView(false);
      ClearInfo();
      SetActionFrame(false);
      ClearSelection();
      selectSide = 2;
      SetShown(marker, false);
      return;
    }
  }
  SetActionFrame(false);
  for (auto& [cardId, ref] : dicItems)
    if (auto* c = dynamic_cast<GeneralItem*>(ref.Get())) {
      c->OffSelectMark();
      c->SetStatusView(false);
    }
  // Tapping the other, empty slot removes the selection altogether; the marks and the action
  // buttons were cleared just above.
  if (id == 0) {
    SetShown(objGeneralSelectL.Get(), false);
    SetShown(objGeneralSelectR.Get(), false);
    selectSide = 2;
    ClearSelection();
    return;
  }
  if (card == nullptr) return;
  SelectCard(card);
  card->SetEquipAndRelease(IsEquip(id));
  SetInfo(card, true);
  SetActionFrame(nextRowFound_);
  // Recorded only once a card is really selected, because ReleaseGeneral empties whichever slot
  // this names.
  selectSide = select;
  SetShown(marker, true);
  SetShown(other, false);
}

// --- info panel ----------------------------------------------------------------------------------

void GeneralPage::SetInfo(ItemBase* item, bool view) {
  auto* card = dynamic_cast<GeneralItem*>(item);
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (card == nullptr || state == nullptr || rss == nullptr) return;
  const UserData& user = state->user;
  const InvenItem& entry = card->item;
  const GeneralData* row = rss->GetGeneralInfo(entry.itemcode);
  // A copy, so the illustration can still open after the card is gone. A missing row leaves the
  // key empty, and IllustPopup then does nothing.
  clickData = row != nullptr ? *row : GeneralData{};
  card->SetStatusView(view);
  needNutCost = needPieceCost = nextLevel = 0;
  // A complete general at level 4 leads to 5; a card of pieces leads to 1 whatever level it
  // carries.
  nextLevel = entry.isCompleteItem ? entry.level + 1 : 1;
  nextRowFound_ = false;
  // A missing level row is an expected end, reported by exception. The costs then stay 0, and it
  // is nextRowFound_, not the zero price, that keeps UpgradeGeneral from going ahead.
  try {
    const LevelGeneral& cost = rss->GetLevelGeneral(entry.itemcode, nextLevel);
    needNutCost = cost.nutValue;
    needPieceCost = cost.generalParts;
    nextRowFound_ = true;
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("GeneralPage: no next step: ") + e.what());
  }
  // With a user at level 4, a complete general at level 4 needs 5, so the notice appears and shows
  // 5.
  const bool limited = user.level < nextLevel;
  SetShown(objLimitFrame.Get(), limited);
  if (limited) SetText(uiLimitLevel.Get(), std::to_string(nextLevel));
  card->SetSkillDetailText(entry.itemcode, entry.level, fontRate);
  SetText(uiPriceNut.Get(), equip::CostLine(user.gold, needNutCost));
  SetText(uiPricePiece.Get(), equip::PieceLine(entry.parts, needPieceCost));
}

void GeneralPage::ClearInfo() {
  // Resets the displayed prices and the limit notice; the action buttons are separate, and callers
  // hide them with SetActionFrame.
  SetText(uiPriceNut.Get(), "0 / 0");
  SetText(uiPricePiece.Get(), "0 / 0");
  nextLevel = 0;
  SetShown(objLimitFrame.Get(), false);
}

void GeneralPage::SetActionFrame(bool set) {
  SetShown(objActionBtn.Get(), set);
  SetShown(objMaterialFrame.Get(), set);
}

void GeneralPage::NewCardSync() {
  StateManager* state = Core::STATE();
  GeneralItem* card = SelectedCard();
  if (state == nullptr || card == nullptr) return;
  card->item.isNewCheck = true;
  card->SetNewCardFrame(false);
  // The owned record is looked up by id because the card holds only a copy; without this write the
  // new mark would return at the next rebuild.
  if (InvenItem* owned = FindOwned(card->item.id)) {
    owned->isNewCheck = true;
    state->PushItem(ETableName::GeneralItem_table, *owned, false);
  }
  state->SaveUserData();
}

void GeneralPage::FirstInfoPop(ItemBase* item) {
  const StateManager* state = Core::STATE();
  // Once gr_FirstPiece is set, selecting a card of pieces no longer opens the explanation.
  if (item == nullptr || state == nullptr || state->user.firstExample.gr_FirstPiece) return;
  if (FirstPopUp* pop = firstPopUp.Get()) pop->OpenPopUp("expop_generalA");
}

// --- make and upgrade ----------------------------------------------------------------------------

ETutoResult GeneralPage::UpgradeGeneral() {
  StateManager* state = Core::STATE();
  GeneralItem* card = SelectedCard();
  if (isProceeding) return ETutoResult::Busy;
  if (card == nullptr || state == nullptr) return ETutoResult::Refused;
  // No level row for the next step: nothing to buy.
  if (!nextRowFound_) return ETutoResult::Refused;
  // Raised before the checks, so each refusal below has to lower it again. Nothing is spent or
  // changed until all of them have passed.
  isProceeding = true;
  UserData& user = state->user;
  const bool complete = card->item.isCompleteItem;
  const EWarningType shortage = complete ? EWarningType::Upgrade : EWarningType::Making;
  if (user.gold < needNutCost) {
    if (WarningPop* pop = WarningPop::instance.Get()) pop->OpenWarningPop(shortage);
    isProceeding = false;
    return ETutoResult::Refused;
  }
  const int level = card->item.level;
  // For a user at level 5, a complete general at 4 may rise to 5 but one at 5 is refused; a card
  // of pieces is refused only from level 6 on.
  if (complete ? level >= user.level : level > user.level) {
    isProceeding = false;  // the limit notice already shows the level needed
    return ETutoResult::Refused;
  }
  if (card->item.parts < needPieceCost) {
    if (WarningPop* pop = WarningPop::instance.Get()) pop->OpenWarningPop(shortage);
    isProceeding = false;
    return ETutoResult::Refused;
  }
  InvenItem* owned = FindOwned(card->item.id);
  if (owned == nullptr) {
    kx::Debug::Log("GeneralPage: the selected general is no longer owned");
    isProceeding = false;
    return ETutoResult::Refused;
  }
  if (complete) {
    // The owned record changes first and the card copies it. With 30 pieces held and a cost of 20,
    // both end at 10 and the level is one higher.
    owned->level += 1;
    owned->parts -= needPieceCost;
    card->item.level = owned->level;
    card->item.parts = owned->parts;
    user.gold -= needNutCost;
    state->AddGeneralUpCount();
    // The slots keep their own copy of the level, filled by EquipCheck, which raising the owned
    // record does not touch; hence this call after the raise.
    state->UpdateUserGeneralEquipData();
  } else {
    card->item.parts -= needPieceCost;
    card->item.isCompleteItem = true;
    owned->parts = card->item.parts;
    owned->isCompleteItem = true;
    user.gold -= needNutCost;
    if (LocalizedText* label = upgradeText.Get()) label->UpdateText("Reinforce_Text");
    if (LobbyUI* lobby = LobbyUI::instance.Get())
      if (kx::Image* image = uiButton.Get()) image->sprite = lobby->ui_Upgrade;
  }
  state->PushAsset();
  state->PushItem(ETableName::GeneralItem_table, *owned, false);
  state->SaveUserData();
  // A level-up returns with isProceeding still set, and the routine clears it when it ends. Making
  // a general finishes within this call.
  if (complete) {
    // Only the id is carried over the wait; the routine looks the record up again.
    reactionId_ = owned->id;
    StartRoutine(UpgradeGeneralReaction());
    return ETutoResult::Done;
  }
  // Copied before the rebuild, because the card and the selection do not survive it.
  madeCode_ = owned->itemcode;
  MakeNormalScroll();
  SetActionFrame(false);
  MakingItemPop();
  ClearSelection();
  isProceeding = false;
  return ETutoResult::Done;
}

kx::Routine GeneralPage::UpgradeGeneralReaction() {
  if (GeneralItem* card = SelectedCard()) card->SetParticle(true);
  co_await kx::WaitSeconds{kUpgradeReactionSeconds};
  // Asked for again after the wait, since OpenPage is not held back by isProceeding and may have
  // dropped the selection meanwhile.
  if (GeneralItem* card = SelectedCard()) card->SetParticle(false);
  const InvenItem* owned = FindOwned(reactionId_);
  // Code and level are copied before the rebuild, so the pop-up below does not read through the
  // pointer again and only tests it for nullptr.
  const std::string code = owned != nullptr ? owned->itemcode : std::string();
  const int level = owned != nullptr ? owned->level : 0;
  MakeNormalScroll();
  SetActionFrame(false);
  StatusReaction();
  if (StatusPop* pop = StatusPop::instance.Get(); pop != nullptr && owned != nullptr)
    pop->OpenStatusPop(code, level);
  ClearSelection();
  // Holds the busy state one frame past the pop-up's opening, so guarded taps in that frame are
  // still turned away.
  co_await kx::NextFrame{};
  isProceeding = false;
}

void GeneralPage::MakingItemPop() {
  if (madeCode_.empty()) return;
  if (MakingPop* pop = MakingPop::instance.Get()) pop->OpenMakingPop(madeCode_);
}

void GeneralPage::StatusReaction() {
  if (StatusPop* pop = StatusPop::instance.Get()) pop->SetParticle(true);
}

// --- equip and release ---------------------------------------------------------------------------

ETutoResult GeneralPage::EquipGeneral() {
  GeneralItem* card = SelectedCard();
  if (isProceeding) return ETutoResult::Busy;
  // A card that is still only pieces cannot open the chooser; EquipCheck repeats the test because
  // it can be called on its own.
  if (card == nullptr || !card->item.isCompleteItem) return ETutoResult::Refused;
  SetShown(objEquipFrame.Get(), true);
  SetSideBar(false);
  return ETutoResult::Done;
}

ETutoResult GeneralPage::EquipCheck(int slot) {
  StateManager* state = Core::STATE();
  GeneralItem* card = SelectedCard();
  EquipData* target = state != nullptr ? SlotOf(state->user, slot) : nullptr;
  // Only a complete general sits in a slot; without one the chooser has nothing to place.
  if (card == nullptr || target == nullptr || !card->item.isCompleteItem)
    return ETutoResult::Refused;
  const InvenItem& general = card->item;
  // 1 - slot turns 0 into 1 and 1 into 0. Since target exists, slot is 0 or 1 and this pointer is
  // never nullptr.
  const EquipData* otherSlot = SlotOf(state->user, 1 - slot);
  // Already in the other slot: the chooser closes with nothing moved.
  if (otherSlot->id == general.id) {
    SetShown(objEquipFrame.Get(), false);
    SetSideBar(true);
    return ETutoResult::Refused;
  }
  // Overwrites whatever the slot held, so the previous general leaves without a separate release.
  // All four fields are set before the push below.
  target->key = general.itemcode;
  target->exp = general.exp;
  target->id = general.id;
  target->level = general.level;
  PlaySound("Equip_6");
  state->PushAssembly();
  // Both redraws read the slots, so they come after the write; RefreshScroll also ends the
  // selection.
  MakeSlot();
  RefreshScroll();
  SetShown(objEquipFrame.Get(), false);
  SetSideBar(true);
  return ETutoResult::Done;
}

void GeneralPage::EquipCheckCancel() {
  SetShown(objEquipFrame.Get(), false);
  SetSideBar(true);
}

void GeneralPage::ReleaseGeneral() {
  StateManager* state = Core::STATE();
  if (isProceeding || SelectedCard() == nullptr || state == nullptr) return;
  // With side 2, no slot, this gives nullptr and nothing is released.
  EquipData* slot = SlotOf(state->user, selectSide);
  if (slot == nullptr) return;
  PlaySound("Equip_6");
  // A zero id is what empties the slot; the key stays, and readers such as MakeSlot go by the id.
  slot->id = 0;
  slot->exp = 0;
  slot->level = 0;
  state->PushAssembly();
  MakeSlot();
  RefreshScroll();
}

// --- pop-ups -------------------------------------------------------------------------------------

void GeneralPage::IllustPopup() {
  kx::GameObject* pop = objillustPop.Get();
  // Uses the row last shown in the panel rather than the selection, so it refuses only until a
  // general with a known row has been shown.
  if (isProceeding || clickData.key.empty() || pop == nullptr) return;
  pop->SetActive(true);
  if (auto* illust = pop->GetComponent<IllustPop>()) illust->StartZoom(clickData.key);
}

void GeneralPage::IllustClose() {
  kx::GameObject* pop = objillustPop.Get();
  if (pop == nullptr) return;
  // The zoom is cancelled while the object is still active, then the object is hidden. Closing is
  // possible during a running operation too.
  if (auto* illust = pop->GetComponent<IllustPop>()) illust->CancelZoom();
  pop->SetActive(false);
}

void GeneralPage::StatusBtnClick() {
  GeneralItem* card = SelectedCard();
  if (card == nullptr) return;
  if (StatusPop* pop = StatusPop::instance.Get())
    pop->OpenStatusPop(card->item.itemcode, card->item.level);
}

// --- after a level-up from the panel -------------------------------------------------------------

void GeneralPage::UpdateSelectItem(std::int64_t id, std::string /*itemcode*/) {
  MakeCompleteScroll();
  const auto found = dicItems.find(id);
  auto* card = found != dicItems.end() ? dynamic_cast<GeneralItem*>(found->second.Get()) : nullptr;
  // Assigned even when no card was found, so the selection never keeps pointing at a card the
  // rebuild destroyed.
  selectItem = card;
  if (card == nullptr) return;
  card->OnSelectMark();
  if (const InvenItem* owned = FindOwned(id)) {
    card->item.exp = owned->exp;
    card->item.level = owned->level;
  }
}

/*
 * Runs the lobby's weapon page: MakeNormalScroll turns the player's weapons and piece stacks into
 * rows_, and a CardGrid calls back into SetUpCard, FillCard and ReleaseCard for the cards in view.
 * Cards are reused while scrolling, so the selection lives as a copy in selectedEntry_ with
 * hasSelection_, and selectItem points to a card only while that card shows it. A card click and a
 * slot choice both end in SelectCard, which fills the panel through SetInfo and then decides
 * whether the action button stays. The helpers at the end search the shared player data for slots,
 * stacks and tools.
 */
#include "equipment/weapons_page.h"
#include "equipment/graded_card.h"

#include <algorithm>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "equipment/button_selecter_group.h"
#include "equipment/card_grid.h"
#include "equipment/equip_rules.h"
#include "equipment/equip_selecter_group.h"
#include "equipment/mecha_body_image.h"
#include "equipment/num_text.h"
#include "equipment/part_page.h"
#include "equipment/tool_link_page.h"
#include "equipment/weapon_item.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "lobby/player_total_cp.h"
#include "lobby/status_pop.h"
#include "state/state_manager.h"

KX_COMPONENT(WeaponsPage, key, canvasGroup, checkMaker, contentsLayout, objWeaponItem,
             objWeaponPartItem, uiItemName, uiPriceNut, uiPriceStone, uiPricePiece, uiStoneSprite,
             uiPieceSprite, objLimitFrame, uiLimitLevel, objActionBtn, objMaterialFrame,
             upgradeText, uiButton, uiTotalCP, objPlayerPoint, selecterGroup, equipGroup,
             objWeaponEquipPage, objToolEquipPage, objToolImg, uiToolImg, objToolText,
             objBrandPopup, objWeaponPopup, brandText, brandImage, weaponText, weaponImage,
             imgKnife, imgFuel, imgBomb, imgRocket, imgBullet, imgEnergy, imgKMD, imgIMT, img288,
             imgSVH, objSellPop, uiSellPrice, uiSellItemName, uiSellItemImage, firstPopUp);
KX_UI_METHOD(WeaponsPage, BrandDataPop);
KX_UI_METHOD(WeaponsPage, BrandDataClose);
KX_UI_METHOD(WeaponsPage, WeaponTypePop);
KX_UI_METHOD(WeaponsPage, WeaponTypeClose);
KX_UI_METHOD(WeaponsPage, OpenToolEquipPage);
KX_UI_METHOD(WeaponsPage, CloseToolEquipPage);
KX_UI_METHOD(WeaponsPage, EquipCheckCancel);
KX_UI_METHOD(WeaponsPage, UpgradeWeapon);
KX_UI_METHOD(WeaponsPage, SellPopUpBtn);
KX_UI_METHOD(WeaponsPage, SellBtn);
KX_UI_METHOD(WeaponsPage, SellClosePop);

kx::Ref<WeaponsPage> WeaponsPage::instance;

using weapons_page::SetShown;
using weapons_page::SetText;

namespace {

// The reference cell that SetUpCard divides the real cell by. Awake makes cells 1.8 times as high
// as wide, so a 108 wide cell is 194.4 high and gives the rates 1.0 and 1.08.
constexpr float kCardWidth = 108.0f;
constexpr float kCardHeight = 180.0f;
constexpr int kCardsPerRow = 4;
constexpr float kScrollBar = 20.0f;

/// `value` × `factor` to one decimal when a tool scales the stat; the card's own text otherwise.
void MakeMultiplyText(kx::Text* text, float value, float factor) {
  // A factor of 0 means the tool leaves this stat alone, so the text written by SetStatusView
  // stays. With a value of 10, a factor of 1.25 gives "12.5" and 1.5 gives "15", without a
  // decimal.
  if (text == nullptr || factor == 0.0f) return;
  text->text = kx::Format("{0:0.#}", value * factor);
}

// Gives the text key of a weapon type, or nullptr for a type outside these nine, such as Shield;
// the caller has to test for it before updating a label.
const char* WeaponTypeKey(EWeaponType type) {
  switch (type) {
    case EWeaponType::Pistol:
      return "Pistol_Text";
    case EWeaponType::MachineGun:
      return "MachineGun_Text";
    case EWeaponType::Sniper:
      return "Sniper_Text";
    case EWeaponType::Missile:
      return "Missile_Text";
    case EWeaponType::GuidedMissile:
      return "GuidedMissile_Text";
    case EWeaponType::HighAngleCannon:
      return "HighAngleCannon_Text";
    case EWeaponType::Melee:
      return "Melee_Text";
    case EWeaponType::FlameThrower:
      return "FlameThrower_Text";
    case EWeaponType::Laser:
      return "Laser_Text";
    default:
      return nullptr;
  }
}

// The pointer leads into the lobby's own field, so it is used at once and not kept beyond the
// lobby's life.
const std::string* WeaponTypeSprite(const LobbyUI& lobby, EWeaponType type) {
  switch (type) {
    case EWeaponType::Pistol:
      return &lobby.imgPistol;
    case EWeaponType::MachineGun:
      return &lobby.imgMachinGun;
    case EWeaponType::Sniper:
      return &lobby.imgSniper;
    case EWeaponType::Missile:
      return &lobby.imgMissile;
    case EWeaponType::GuidedMissile:
      return &lobby.imgGuidedMissile;
    case EWeaponType::HighAngleCannon:
      return &lobby.imgHighAngleCannon;
    case EWeaponType::Melee:
      return &lobby.imgMelee;
    case EWeaponType::FlameThrower:
      return &lobby.imgFlameThrower;
    case EWeaponType::Laser:
      return &lobby.imgLaser;
    default:
      return nullptr;
  }
}

// Any code but the first three gets the SVH emblem. SetInfo calls this after FindBrand has
// matched, so an unknown brand does not reach the fallback from there.
const std::string& PageEmblem(const WeaponsPage& page, std::string_view brand) {
  if (brand == "KMD") return page.imgKMD;
  if (brand == "IMT") return page.imgIMT;
  if (brand == "288") return page.img288;
  return page.imgSVH;
}

const std::string* ToolTypeSprite(const WeaponsPage& page, EToolType type) {
  switch (type) {
    case EToolType::Knife:
      return &page.imgKnife;
    case EToolType::Fuel:
      return &page.imgFuel;
    case EToolType::Bomb:
      return &page.imgBomb;
    case EToolType::Rocket:
      return &page.imgRocket;
    case EToolType::Bullet:
      return &page.imgBullet;
    case EToolType::Energy:
      return &page.imgEnergy;
    default:
      return nullptr;
  }
}

}  // namespace

// --- set-up and opening --------------------------------------------------------------------------

void WeaponsPage::Awake() {
  // The first page to wake takes the instance; a later one does not replace it while it is set.
  if (!instance) instance = this;
  PageSetUp();
  SetShown(objWeaponEquipPage.Get(), true);
  SetShown(objToolImg.Get(), false);
  SetShown(objToolText.Get(), false);
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  // Without the layout or its rectangle the cell size keeps its initial value, and OnEnable has
  // nothing better to apply.
  if (layout == nullptr || rect == nullptr) return;
  // The cell width is worked out from the content's width less padding, spacing and scroll bar,
  // for four cards in a row. OnEnable gives the result to the layout, and SetUpCard scales each
  // clone by it.
  cellWidth = UtilFunction::GetCellSize(
      rect->rect().width, static_cast<float>(layout->padding.left),
      static_cast<float>(layout->padding.right), layout->spacing.x, kCardsPerRow, kScrollBar);
  cellHeight = cellWidth * 1.8f;
}

void WeaponsPage::OnEnable() {
  // The layout gets its cell size on the first enable and no more. The flag is set before the grid
  // is looked up, so a missing grid is not tried again.
  if (cellSizeSet_) return;
  cellSizeSet_ = true;
  kx::GameObject* grid = contentsLayout.Get();
  if (auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr)
    layout->cellSize = {cellWidth, cellHeight};
}

void WeaponsPage::OpenPage() {
  // The list is gathered anew on each opening, inactive children included, and has to be filled
  // before PlayTween below, which picks an animation by its position in it.
  tweenList.clear();
  for (kx::TweenAnimation* t : gameObject()->GetComponentsInChildren<kx::TweenAnimation>(true))
    tweenList.emplace_back(t);
  PlayTween(1);
  // The action label stays empty until SelectCard writes the text for upgrading or making.
  if (LocalizedText* label = upgradeText.Get())
    if (auto* text = label->gameObject()->GetComponent<kx::Text>()) text->text.clear();
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (lobby != nullptr) SetShown(lobby->objWeaponDot.Get(), false);
  SetShown(objWeaponEquipPage.Get(), true);
  SetShown(objLimitFrame.Get(), false);
  ClearInfo();
  SetActionFrame(false);
  if (EquipSelecterGroup* overlay = equipGroup.Get()) overlay->EquipGroupSet(false);
  // This also drops the earlier selection and reads the player's lists again, so changes made
  // while the page was closed appear now.
  MakeNormalScroll();
  if (lobby != nullptr) lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
}

// Index 0 is played for a selected complete weapon; index 1 when the selection is cleared, a piece
// stack is selected or a slot has no card. An index past the list is ignored.
void WeaponsPage::PlayTween(std::size_t index) {
  if (index < tweenList.size())
    if (kx::TweenAnimation* tween = tweenList[index].Get()) tween->DORestart();
}

// --- grid ----------------------------------------------------------------------------------------

void WeaponsPage::WeaponsSort() {
  // Sorts the player's own lists in place, not a copy. Indices from SelectEquipItem and pointers
  // from FirstStackOf taken before this call may name another entry afterwards.
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // Stable: the tutorial picks entries by position, so equal levels keep their stored order.
  const auto higher = [](const InvenItem& a, const InvenItem& b) { return a.level > b.level; };
  std::stable_sort(state->user.invenWeaponItems.begin(), state->user.invenWeaponItems.end(),
                   higher);
  std::stable_sort(state->user.invenWeaponPartItems.begin(), state->user.invenWeaponPartItems.end(),
                   higher);
}

// Gives the positions of the equipped weapons in slot order, not list order. With weapons of ids
// 5, 7, 9 and slots holding 9 and 5, the result is {2, 0}. A slot whose id matches no owned weapon
// adds nothing.
std::vector<int> WeaponsPage::SelectEquipItem() {
  std::vector<int> out;
  const StateManager* state = Core::STATE();
  if (state == nullptr) return out;
  const std::vector<InvenItem>& weapons = state->user.invenWeaponItems;
  for (const ConnectKeyData& slot : state->user.assembleData.weaponKeyList) {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
      if (weapons[i].id != slot.weaponData.id) continue;
      out.push_back(static_cast<int>(i));
      break;
    }
  }
  return out;
}

// Rebuilds the whole list: equipped weapons in slot order, then the other weapons by falling
// level, then the piece stacks. It is the call to use when entries were added, removed or should
// be sorted again; RefreshScroll is enough for changed equip marks.
void WeaponsPage::MakeNormalScroll() {
  rows_.clear();
  completeCards_.clear();
  ClearSelection();
  // Sorting comes before SelectEquipItem because the latter returns positions in the sorted list.
  WeaponsSort();
  StateManager* state = Core::STATE();
  if (state != nullptr) {
    const std::vector<InvenItem>& weapons = state->user.invenWeaponItems;
    const std::vector<int> equipped = SelectEquipItem();
    for (int index : equipped) AddScrollItem(weapons[static_cast<std::size_t>(index)], true, true);
    // The search skips what the loop above has already added, so an equipped weapon gets one row
    // and not two.
    for (std::size_t i = 0; i < weapons.size(); ++i)
      if (std::find(equipped.begin(), equipped.end(), static_cast<int>(i)) == equipped.end())
        AddScrollItem(weapons[i], false, true);
    for (const InvenItem& stack : state->user.invenWeaponPartItems)
      AddScrollItem(stack, false, false);
    state->UpdateUserWeaponEquipData();
  }
  // Only the cards in view are built; the others are filled as they scroll in.
  if (CardGrid* grid = Grid()) grid->Build(rows_.size());
  UpdateTotalCP();
  if (ButtonSelecterGroup* slots = selecterGroup.Get()) slots->AllResetSelecters();
  if (EquipSelecterGroup* overlay = equipGroup.Get()) overlay->AllResetSelecters();
  IsButtonImageChange();
}

void WeaponsPage::AddScrollItem(const InvenItem& entry, bool equipped, bool complete) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  try {
    // Both lookups are made for their exception alone. A code missing from either table gets no
    // row, so RowOf and CardOf will not find its id, and one bad entry does not stop the rest of
    // the list.
    rss->GetWeaponData(entry.itemcode);
    rss->GetWeaponInfo(entry.itemcode);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("WeaponsPage: no card for " + entry.itemcode + " (" + e.what() + ")");
    return;
  }
  // The row holds a copy of the entry. A later change to the player's list has to be written here
  // too, as RefreshItem and NewCardSync do, or a card scrolling back in shows the old values.
  rows_.push_back({entry, equipped, complete});
  // Keyed by id alone, for weapons and piece stacks together, so the page relies on ids that
  // differ across both lists.
  completeCards_[entry.id] = complete;
}

// Returns the grid on the content object and creates it on first use. It is nullptr while the
// content or one of the two card templates is not linked, so callers test it.
CardGrid* WeaponsPage::Grid() {
  kx::GameObject* content = contentsLayout.Get();
  if (content == nullptr || objWeaponItem.Get() == nullptr || objWeaponPartItem.Get() == nullptr)
    return nullptr;
  // An existing grid already has its callbacks and is returned as it is.
  if (auto* grid = content->GetComponent<CardGrid>()) return grid;
  auto* grid = content->AddComponent<CardGrid>();
  // The callbacks hold a reference and test it on each call instead of capturing the bare pointer,
  // so a call that comes after the page is gone does nothing.
  const kx::Ref<WeaponsPage> self(this);
  grid->SetUp(
      {objWeaponItem, objWeaponPartItem},
      [self](std::size_t row) -> std::size_t {
        // Picks the template by its place in the list above: 1 for a piece stack, 0 for a complete
        // weapon and for a row out of range.
        const WeaponsPage* page = self.Get();
        return page != nullptr && row < page->rows_.size() && !page->rows_[row].complete ? 1 : 0;
      },
      [self](kx::GameObject* card, std::size_t row) {
        if (WeaponsPage* page = self.Get()) page->SetUpCard(card, row);
      },
      [self](kx::GameObject* card, std::size_t row) {
        if (WeaponsPage* page = self.Get()) page->FillCard(card, row);
      },
      [self](kx::GameObject* card, std::size_t row) {
        if (WeaponsPage* page = self.Get()) page->ReleaseCard(card, row);
      });
  return grid;
}

void WeaponsPage::SetUpCard(kx::GameObject* object, std::size_t row) {
  auto* card = object->GetComponent<WeaponItem>();
  if (card == nullptr) return;
  // Fitting reads the entry's kind, and scales the template's parts: once per clone.
  if (row < rows_.size()) card->SetItem(rows_[row].entry);
  card->SetFrameRate(cellWidth / kCardWidth, cellHeight / kCardHeight);
  const kx::Ref<WeaponsPage> self(this);
  const kx::Ref<WeaponItem> shown(card);
  // A clone shows another entry after each scroll: the click reads the one it shows now.
  if (kx::Button* button = card->uiBtn.Get())
    button->onClick.AddListener([self, shown] {
      WeaponsPage* page = self.Get();
      WeaponItem* c = shown.Get();
      if (page != nullptr && c != nullptr) page->WeaponBtnClick(c->item.id);
    });
  // Listeners are added here and not in FillCard, which runs again for each entry a clone shows
  // and would stack one more listener each time. These handlers are given no id; StatusBtnClick,
  // for one, works on the selected entry.
  equip::card::OnClick(card->objEquipBtn.Get(), this, &WeaponsPage::EquipWeapon);
  equip::card::OnClick(card->objReleaseBtn.Get(), this, &WeaponsPage::ReleaseWeapon);
  equip::card::OnClick(card->objStatusBtn.Get(), this, &WeaponsPage::StatusBtnClick);
}

// Draws one row on a clone that may have shown a different one before. Each part that depends on
// the entry therefore has to be set or reset here, whatever its state was.
void WeaponsPage::FillCard(kx::GameObject* object, std::size_t row) {
  const ResourceManager* rss = Core::RSS();
  auto* card = object->GetComponent<WeaponItem>();
  if (card == nullptr || rss == nullptr || row >= rows_.size()) return;
  const GridRow& place = rows_[row];
  const InvenItem& entry = place.entry;
  // Everything a clone may carry over from the entry it showed before.
  card->shieldCheck = false;
  card->SetParticle(false);
  card->SetItem(entry);
  SetShown(card->objEquipMark.Get(), place.equipped);
  if (place.complete) {
    try {
      const WeaponData& data = rss->GetWeaponData(entry.itemcode);
      // The level is applied first and a linked tool's factors go on top of the levelled values.
      // RefreshItem follows the same order, so both give the same combat power.
      WeaponData stats = UtilFunction::GetWeaponDataWithLevel(
          *rss, data, entry.level, UtilFunction::GetWeaponTypeString(data));
      if (entry.isLinkTool)
        stats = UtilFunction::GetWeaponDataWithTool(*rss, stats, entry.linkTools[0],
                                                    weapons_page::ToolCodeOfPlayer());
      // The frame goes before the combat power because it sets shieldCheck, which decides how a
      // value of 0 is written.
      card->SetFrameImage(stats.eWeaponType, equip::BrandOf(entry.itemcode));
      card->SetCP(UtilFunction::GetWeaponCP(stats, 1));
    } catch (const KeyNotFound& e) {
      kx::Debug::Log("WeaponsPage: no stats for " + entry.itemcode + " (" + e.what() + ")");
      // The card stays usable without stats: the label becomes empty, unless the shield frame had
      // already been set, in which case it reads "0".
      card->SetCP(0);
    }
    card->SetUpIcon(UpgradeArrow(entry));
  } else {
    card->SetParts(entry.parts);
  }
  // isNewCheck means the player has already looked at the entry, so the new-card frame shows while
  // it is false.
  card->SetNewCardFrame(!entry.isNewCheck);
  card->SetLevel();
  std::string name;
  try {
    name = weapons_page::ItemName(rss->GetWeaponInfo(entry.itemcode));
  } catch (const KeyNotFound&) {
  }
  card->SetItem(lobby::ItemPictureName(*rss, entry.itemcode).value_or(""), name,
                equip::BrandOf(entry.itemcode));
  // dicItems holds just the cards now in view, by entry id; ReleaseCard takes them out again.
  dicItems[entry.id] = card;
  if (hasSelection_ && entry.id == selectedEntry_.id) {
    // The selected entry scrolled back in: its card looks selected again.
    selectItem = card;
    card->OnSelectMark();
    // Besides the status face, this computes the panel's costs and next level again from the row's
    // entry.
    SetInfo(card, true);
    if (place.complete) card->SetEquipAndRelease(IsEquip(entry.id));
    return;
  }
  // A clone that showed the selected entry before still has its mark and open face; both are taken
  // off for an unselected one.
  card->OffSelectMark();
  card->SetStatusView(false, 0.0f, 0.0f);
}

// Called when a card stops showing a row. It forgets the card but not the selection: hasSelection_
// and selectedEntry_ stay, and FillCard uses them to mark the entry when it scrolls back in.
void WeaponsPage::ReleaseCard(kx::GameObject* object, std::size_t) {
  auto* card = object->GetComponent<WeaponItem>();
  if (card == nullptr) return;
  // The same id may already be shown by another clone. Comparing the card keeps this call from
  // removing that newer entry.
  if (const auto it = dicItems.find(card->item.id);
      it != dicItems.end() && it->second.Get() == card)
    dicItems.erase(it);
  if (selectItem.Get() == card) selectItem = nullptr;
}

// Returns the number of rows when the id has none, so each caller compares the result with
// rows_.size() before using it as an index.
std::size_t WeaponsPage::RowOf(std::int64_t id) const {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (rows_[row].entry.id == id) return row;
  return rows_.size();
}

// Finds the card of an entry. One in view comes straight from dicItems; otherwise the grid is
// asked to bring its row into view, so this call can scroll the list. It returns nullptr for an id
// without a row.
WeaponItem* WeaponsPage::CardOf(std::int64_t id) {
  if (const auto it = dicItems.find(id); it != dicItems.end())
    if (auto* card = dynamic_cast<WeaponItem*>(it->second.Get())) return card;
  const std::size_t row = RowOf(id);
  CardGrid* grid = Grid();
  if (row >= rows_.size() || grid == nullptr) return nullptr;
  // Showing another row can fill and release cards, which changes dicItems and may clear
  // selectItem. Do not call this from inside a loop over dicItems.
  kx::GameObject* object = grid->ShowRow(row);
  return object != nullptr ? object->GetComponent<WeaponItem>() : nullptr;
}

// Tells whether a weapon can be raised now: below its limits, with enough nuts, pieces and stones.
// The first stack of the same code settles a shortage of nuts or pieces, and the search ends
// there.
bool WeaponsPage::UpgradeArrow(const InvenItem& entry) const {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return false;
  const UserData& user = state->user;
  for (const InvenItem& stack : user.invenWeaponPartItems) {
    if (stack.itemcode != entry.itemcode) continue;
    if (!equip::CanRaise(*rss, entry.itemcode, entry.level, user.level)) return false;
    const std::optional<equip::LevelCost> cost =
        equip::LevelRow(*rss, entry.itemcode, entry.level + 1);
    if (!cost || user.gold < cost->nuts || stack.parts < cost->pieces) return false;
    // More stones than the cost: the arrow promises a margin the upgrade itself does not need.
    const std::int64_t* stones = equip::BrandStones(user, equip::BrandOf(entry.itemcode));
    // With a cost of 10 stones, holding 10 gives no arrow and holding 11 does.
    if (stones != nullptr && *stones > cost->stones) return true;
  }
  // Also reached when the player has no piece stack of this weapon: without one there is no arrow,
  // whatever the next level costs.
  return false;
}

void WeaponsPage::RefreshScroll() {
  // Updates the equip marks without building the list again. The rows are changed as well as the
  // visible cards, since a card outside the view takes its mark from the row later. The order of
  // the rows stays until the next MakeNormalScroll.
  for (GridRow& row : rows_) row.equipped = IsEquip(row.entry.id);
  for (auto& [id, ref] : dicItems) {
    auto* card = dynamic_cast<WeaponItem*>(ref.Get());
    if (card == nullptr) continue;
    SetShown(card->objEquipMark.Get(), IsEquip(id));
    if (card == selectItem.Get()) {
      card->SetStatusView(false, 0.0f, 0.0f);
      card->OffSelectMark();
    }
  }
  ClearSelection();
  UpdateTotalCP();
}

void WeaponsPage::RefreshItem(ItemBase* base) {
  auto* card = dynamic_cast<WeaponItem*>(base);
  const ResourceManager* rss = Core::RSS();
  if (card == nullptr || rss == nullptr) return;
  // The caller has already changed card->item, and this method spreads the change. The local copy
  // keeps SetItem from being handed a reference into the very card it writes to.
  const InvenItem copy = card->item;
  // The grid's place keeps the change for when this card shows another entry and comes back.
  if (const std::size_t row = RowOf(copy.id); row < rows_.size()) rows_[row].entry = copy;
  card->SetItem(copy);
  try {
    const WeaponData& row = rss->GetWeaponData(copy.itemcode);
    WeaponData stats = UtilFunction::GetWeaponDataWithLevel(*rss, row, copy.level,
                                                            UtilFunction::GetWeaponTypeString(row));
    // As in FillCard, the tool's factors are applied to the levelled values. The frame is not set
    // again, so shieldCheck keeps the value it got there.
    if (copy.isLinkTool)
      stats = UtilFunction::GetWeaponDataWithTool(*rss, stats, copy.linkTools[0],
                                                  weapons_page::ToolCodeOfPlayer());
    card->SetCP(UtilFunction::GetWeaponCP(stats, 1));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WeaponsPage: RefreshItem: ") + e.what());
  }
  card->SetLevel();
}

// --- the assembly ------------------------------------------------------------------------------

std::int64_t WeaponsPage::FirstSelectEquipItemID() {
  const StateManager* state = Core::STATE();
  // The positions come in slot order, so the front one belongs to the first slot that holds an
  // owned weapon, not to the highest level. The result is 0 when nothing is equipped.
  const std::vector<int> equipped = SelectEquipItem();
  if (state == nullptr || equipped.empty()) return 0;
  return state->user.invenWeaponItems[static_cast<std::size_t>(equipped.front())].id;
}

bool WeaponsPage::IsEquip(std::int64_t id) {
  return weapons_page::FindSlotOf(id) != nullptr;
}

std::string WeaponsPage::GetEquipSlotKey(std::int64_t id) {
  const ConnectKeyData* slot = weapons_page::FindSlotOf(id);
  return slot != nullptr ? slot->slotKey : std::string();
}

// Asks the body now shown in the lobby whether it has this weapon slot. Without a lobby, a body or
// its image component the answer is false, which makes IsButtonImageChange disable the slot
// buttons.
bool WeaponsPage::IsCorrectSlot(std::string slot) {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  kx::GameObject* body = lobby != nullptr ? lobby->objMechaBody.Get() : nullptr;
  MechaBodyImage* image = body != nullptr ? body->GetComponent<MechaBodyImage>() : nullptr;
  return image != nullptr && image->IsCorrectWeaponSlot(slot);
}

WeaponItem* WeaponsPage::GetSelectItem() {
  return selectItem.Get();
}

// --- selection ---------------------------------------------------------------------------------

void WeaponsPage::ClearSelection() {
  // selectedEntry_ keeps its old content, so hasSelection_ has to be tested before that copy is
  // read.
  selectItem = nullptr;
  hasSelection_ = false;
}

// A click on a card selects it, and a second click on the same card clears the selection. Clicking
// A, then B, moves the selection straight to B. The result tells the tutorial whether the click
// took effect.
ETutoResult WeaponsPage::WeaponBtnClick(std::int64_t id) {
  if (isProceeding) return ETutoResult::Busy;
  // The card is fetched before the loop below, because fetching it may scroll the grid and change
  // dicItems.
  WeaponItem* card = CardOf(id);
  // An id without a card (a stale tutorial pick) is ignored.
  if (card == nullptr) return ETutoResult::Refused;
  if (ButtonSelecterGroup* slots = selecterGroup.Get()) slots->AllResetSelecters();
  // The action button is shown first and taken away again by SelectCard when the weapon cannot be
  // raised or the next step has no table row.
  SetActionFrame(true);
  for (auto& [other, ref] : dicItems)
    if (auto* c = dynamic_cast<WeaponItem*>(ref.Get())) {
      c->OffSelectMark();
      c->SetStatusView(false, 0.0f, 0.0f);
    }
  if (hasSelection_ && selectItem.Get() == card) {
    ClearSelection();
    ClearInfo();
    SetActionFrame(false);
    PlayTween(1);
    return ETutoResult::Done;
  }
  SelectCard(card, false);
  // Checked again because SelectCard returns without selecting when the player data or the tables
  // are not there.
  return hasSelection_ && selectItem.Get() == card ? ETutoResult::Done : ETutoResult::Refused;
}

// The slot buttons' way to select: `on` selects the weapon in the slot, otherwise the selection is
// cleared. A slot that the current body does not have is ignored, apart from hiding the action
// button.
void WeaponsPage::ManualSelectWeaponItem(std::string slot, bool on) {
  if (isProceeding) return;
  SetActionFrame(false);
  if (!IsCorrectSlot(slot)) return;
  for (auto& [other, ref] : dicItems)
    if (auto* c = dynamic_cast<WeaponItem*>(ref.Get())) {
      c->OffSelectMark();
      c->SetStatusView(false, 0.0f, 0.0f);
    }
  const ConnectKeyData* entry = weapons_page::FindSlot(slot);
  WeaponItem* card = entry != nullptr ? CardOf(entry->weaponData.id) : nullptr;
  // The slot is unknown, or its weapon has no row in the grid, so there is nothing to open.
  if (card == nullptr) {
    PlayTween(1);
    return;
  }
  if (on) {
    SelectCard(card, true);
    return;
  }
  ClearSelection();
  card->OffSelectMark();
  ClearInfo();
  SetActionFrame(false);
  PlayTween(1);
}

// Makes a card the selection and fills the panel for it. `bySlot` is true when a slot was chosen
// instead of a card; then the new-card flag, the first-time pop-up and the slot highlight are left
// alone.
void WeaponsPage::SelectCard(WeaponItem* card, bool bySlot) {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (state == nullptr || rss == nullptr) return;
  selectItem = card;
  hasSelection_ = true;
  // Copied because the card may scroll away and show another entry while this one stays selected.
  selectedEntry_ = card->item;
  selectedBrand_ = card->brandName;
  selectedComplete_ = completeCards_[card->item.id];
  const InvenItem& entry = selectedEntry_;
  BrandDataUpdate(card->brandName, entry.itemcode);
  card->OnSelectMark();
  if (selectedComplete_ && !bySlot) FirstInfoPop(card);
  // This has to run before the end of the method: it sets nextRowFound_, which the last step reads
  // to take the action button away.
  SetInfo(card, true);
  try {
    SetText(uiItemName.Get(), weapons_page::ItemName(rss->GetWeaponInfo(entry.itemcode)));
  } catch (const KeyNotFound&) {
    SetText(uiItemName.Get(), "");
  }
  const std::int64_t id = entry.id;
  if (selectedComplete_) {
    // ManualSelectWeaponItem has hidden the action button by now, whereas WeaponBtnClick has shown
    // it, so the slot path turns it on here.
    if (bySlot) SetActionFrame(true);
    // The weapon is at its own highest level or held back by the account level, so no upgrade is
    // offered.
    if (!equip::CanRaise(*rss, entry.itemcode, entry.level, state->user.level))
      SetActionFrame(false);
    // The first direct click on a new card marks it as seen, on the card, in its row and in the
    // saved data.
    if (!bySlot && !entry.isNewCheck) NewCardSync(true);
    if (LocalizedText* label = upgradeText.Get()) label->UpdateText("Reinforce_Text");
    if (kx::Image* image = uiButton.Get(); image != nullptr && lobby != nullptr)
      image->sprite = lobby->ui_Upgrade;
    if (bySlot) {
      card->SetEquipAndRelease(IsEquip(id));
    } else if (IsEquip(id)) {
      // An equipped weapon offers its release, and the button of the slot it sits in is
      // highlighted too.
      card->SetEquipAndRelease(true);
      if (ButtonSelecterGroup* slots = selecterGroup.Get())
        slots->ManualSelectButton(GetEquipSlotKey(id));
    } else {
      card->SetEquipAndRelease(false);
    }
    // The animation waits until this tutorial flag is set in the player's data.
    if (state->user.firstExample.lobby_Tuto4) PlayTween(0);
  } else {
    if (bySlot) SetActionFrame(true);
    if (!bySlot && !entry.isNewCheck) NewCardSync(false);
    if (LocalizedText* label = upgradeText.Get()) label->UpdateText("Made_Text");
    if (kx::Image* image = uiButton.Get(); image != nullptr && lobby != nullptr)
      image->sprite = lobby->ui_Making;
    // A piece stack is not a weapon yet and takes no tool, so the animation for "no weapon
    // selected" plays.
    PlayTween(1);
  }
  // No row for the next step: there is none to offer.
  if (!nextRowFound_) SetActionFrame(false);
}

// --- info panel ----------------------------------------------------------------------------------

void WeaponsPage::SetInfo(WeaponItem* card, bool view) {
  // Computes the selected entry's levelled stats and next step, then writes them to the card's
  // status face and the panel. It leaves its results in clickData, levelUpdata, nextLevel and the
  // three cost fields.
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (card == nullptr || state == nullptr || rss == nullptr) return;
  const UserData& user = state->user;
  const InvenItem& entry = card->item;
  const bool complete = completeCards_[entry.id];
  try {
    clickData = rss->GetWeaponData(entry.itemcode);
    levelUpdata = UtilFunction::GetWeaponDataWithLevel(
        *rss, clickData, entry.level, UtilFunction::GetWeaponTypeString(clickData));
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WeaponsPage: SetInfo: ") + e.what());
    return;
  }
  card->SetStatusView(view, levelUpdata.attackDamage, levelUpdata.defensePenetration);
  // The costs start at 0 so that a next level without a table row shows 0 and not the cost of the
  // entry selected before.
  needNutCost = needStoneCost = needPieceCost = 0;
  // A complete weapon looks up the level above its own: level 7 reads row 8. A piece stack has no
  // level to raise, so it reads the level a finished weapon starts at.
  nextLevel = complete ? entry.level + 1 : equip::StartLevel(*rss, entry.itemcode);
  const std::optional<equip::LevelCost> cost = equip::LevelRow(*rss, entry.itemcode, nextLevel);
  nextRowFound_ = cost.has_value();
  if (cost) {
    needNutCost = static_cast<int>(cost->nuts);
    needStoneCost = static_cast<int>(cost->stones);
    needPieceCost = static_cast<int>(cost->pieces);
  }
  const bool capped = complete && equip::AtCap(*rss, entry.itemcode, entry.level);
  // The limit frame says which account level the next step needs. With the account at 20 and a
  // weapon at 20, nextLevel is 21 and the frame appears with "21"; at the weapon's own highest
  // level it stays hidden, since a higher account level would not help.
  SetShown(objLimitFrame.Get(), user.level < nextLevel && !capped);
  if (user.level < nextLevel) SetText(uiLimitLevel.Get(), std::to_string(nextLevel));
  SetText(uiPriceNut.Get(), equip::CostLine(user.gold, needNutCost));
  if (const equip::Brand* brand = equip::FindBrand(card->brandName)) {
    if (kx::Image* image = uiStoneSprite.Get()) {
      const auto sprite = rss->GetUIImage(std::string(brand->stoneIcon));
      image->sprite = sprite ? sprite->path : std::string();
    }
    if (kx::Image* image = uiPieceSprite.Get()) image->sprite = PageEmblem(*this, brand->code);
    SetText(uiPriceStone.Get(), equip::CostLine(user.*(brand->stones), needStoneCost));
  }
  // Without a stack of this weapon the line shows 0 pieces held against the cost.
  const InvenItem* stack = weapons_page::FirstStackOf(user, entry.itemcode);
  SetText(uiPricePiece.Get(), stack != nullptr ? equip::PieceLine(stack->parts, needPieceCost)
                                               : equip::PieceLine(0, needPieceCost));
  // The tool frame: the linked tool's picture and factors, or the weapon's tool type.
  if (complete && entry.isLinkTool) {
    SetShown(objToolImg.Get(), true);
    SetShown(objToolText.Get(), false);
    const std::string tool =
        UtilFunction::GetToolItemCodeByID(entry.linkTools[0], weapons_page::ToolCodeOfPlayer());
    try {
      // Both table rows are read before anything is drawn, so a tool missing from either table
      // changes neither the picture nor the stat texts.
      const ItemInfo& info = rss->GetToolInfo(tool);
      const ToolData& row = rss->GetToolData(tool);
      if (kx::Image* image = uiToolImg.Get()) {
        const auto sprite = rss->GetUIImage("ToolItem\\" + info.itemImage);
        image->sprite = sprite ? sprite->path : std::string();
      }
      // This replaces the plain values that SetStatusView wrote above, so it has to come after
      // that call.
      MakeMultiplyText(card->attackText.Get(), levelUpdata.attackDamage, row.attackDamage);
      MakeMultiplyText(card->penetrateText.Get(), levelUpdata.defensePenetration,
                       row.defensePenetration);
    } catch (const KeyNotFound& e) {
      kx::Debug::Log(std::string("WeaponsPage: linked tool: ") + e.what());
    }
  } else {
    SetShown(objToolImg.Get(), true);
    SetShown(objToolText.Get(), true);
    if (const std::string* sprite = ToolTypeSprite(*this, clickData.eToolType))
      if (kx::Image* image = uiToolImg.Get()) image->sprite = *sprite;
  }
}

// Puts the panel into its state without a selection. The action button is separate: callers hide
// it with SetActionFrame.
void WeaponsPage::ClearInfo() {
  SetText(uiPriceNut.Get(), "0 / 0");
  SetText(uiPriceStone.Get(), "0 / 0");
  SetText(uiPricePiece.Get(), "0 / 0");
  SetText(uiItemName.Get(), "");
  nextLevel = 0;
  SetShown(objLimitFrame.Get(), false);
}

void WeaponsPage::SetActionFrame(bool on) {
  SetShown(objActionBtn.Get(), on);
  SetShown(objMaterialFrame.Get(), on);
}

// Marks the selected entry as seen everywhere a copy of it is kept: the selection, the grid row,
// the visible card and the player's list. If the row were left out, the new-card frame would
// return after a scroll.
void WeaponsPage::NewCardSync(bool complete) {
  StateManager* state = Core::STATE();
  WeaponItem* card = selectItem.Get();
  if (state == nullptr || !hasSelection_) return;
  selectedEntry_.isNewCheck = true;
  if (const std::size_t row = RowOf(selectedEntry_.id); row < rows_.size())
    rows_[row].entry.isNewCheck = true;
  // The card may have scrolled out of view; the row then carries the flag until it is drawn again.
  if (card != nullptr) {
    card->item.isNewCheck = true;
    card->SetNewCardFrame(false);
  }
  // `complete` chooses the list here and the matching table for PushItem below, so the two have to
  // agree.
  std::vector<InvenItem>& list =
      complete ? state->user.invenWeaponItems : state->user.invenWeaponPartItems;
  for (InvenItem& entry : list) {
    if (entry.id != selectedEntry_.id) continue;
    entry.isNewCheck = true;
    state->PushItem(complete ? ETableName::WeaponItem_table : ETableName::WeaponPartItem_table,
                    entry, false);
    break;
  }
  state->SaveUserData();
}

void WeaponsPage::UpdateTotalCP() {
  const int total = lobby::PlayerTotalCP();
  // A nowCP of 0 means no total has been shown yet, so the first one appears without a floating
  // number. Going from 1200 to 1250 shows a change of 50, and the way back shows -50.
  if (nowCP != 0 && total != nowCP) {
    kx::Text* text = uiTotalCP.Get();
    NumText::ShowChange(text != nullptr ? text->gameObject()->transform() : nullptr, total - nowCP);
  }
  SetText(uiTotalCP.Get(), equip::FormatAmount(total));
  // Stored after the comparison above, which needs the previous total.
  nowCP = total;
  // The part pages show no second floating number for a change shown here.
  static constexpr const char* kOtherPages[] = {"WheelsPage", "BodiesPage"};
  HandOnNowCP(kOtherPages, std::size(kOtherPages), total);
}

void WeaponsPage::IsButtonImageChange() {
  // Matches both slot groups to the current body. The page's own buttons stay in place and are
  // disabled when the body lacks the slot, while the overlay's selecters are hidden altogether. It
  // has to run again when the body changes.
  if (ButtonSelecterGroup* slots = selecterGroup.Get()) {
    for (const kx::Ref<ButtonSelecter>& ref : slots->buttonselecters) {
      ButtonSelecter* selecter = ref.Get();
      if (selecter == nullptr) continue;
      const bool has = IsCorrectSlot(selecter->slotKey);
      SetShown(selecter->objEnableMark.Get(), has);
      if (kx::Button* button = selecter->button.Get()) button->SetEnabled(has);
    }
  }
  if (EquipSelecterGroup* overlay = equipGroup.Get()) {
    for (const kx::Ref<EquipSelecter>& ref : overlay->equipSelecters) {
      EquipSelecter* selecter = ref.Get();
      if (selecter == nullptr) continue;
      const bool has = IsCorrectSlot(selecter->slotKey);
      selecter->gameObject()->SetActive(has);
      SetShown(selecter->objEnableMark.Get(), has);
      if (kx::Button* button = selecter->button.Get()) button->SetEnabled(has);
    }
  }
}

void WeaponsPage::BrandDataUpdate(std::string brand, std::string code) {
  const LobbyUI* lobby = LobbyUI::instance.Get();
  const ResourceManager* rss = Core::RSS();
  // The brand code itself serves as the text key.
  if (LocalizedText* label = brandText.Get()) label->UpdateText(brand);
  if (const equip::Brand* found = equip::FindBrand(brand); found != nullptr && lobby != nullptr)
    if (kx::Image* image = brandImage.Get()) image->sprite = lobby->*(found->emblem);
  // The brand label needs neither of these, so it is already updated; the type picture and label
  // need both.
  if (rss == nullptr || lobby == nullptr) return;
  try {
    const EWeaponType type = rss->GetWeaponData(code).eWeaponType;
    if (const std::string* sprite = WeaponTypeSprite(*lobby, type))
      if (kx::Image* image = weaponImage.Get()) image->sprite = *sprite;
    if (const char* key = WeaponTypeKey(type))
      if (LocalizedText* label = weaponText.Get()) label->UpdateText(key);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("WeaponsPage: BrandDataUpdate: ") + e.what());
  }
}

void WeaponsPage::FirstInfoPop(WeaponItem* card) {
  const StateManager* state = Core::STATE();
  if (card == nullptr || state == nullptr || !completeCards_[card->item.id]) return;
  // Until this flag is set the pop-up opens on every direct selection of a complete weapon,
  // because the flag is read here but not set.
  if (state->user.firstExample.wp_FirstLevelUp) return;
  if (FirstPopUp* pop = firstPopUp.Get()) pop->OpenPopUp("expop_weapon");
}

// --- pop-ups and the tool link -------------------------------------------------------------------

void WeaponsPage::BrandDataPop() {
  // Opening is refused while an operation is in progress. Closing has no such test, so a pop-up
  // that is already open can still be dismissed.
  if (!isProceeding) SetShown(objBrandPopup.Get(), true);
}

void WeaponsPage::BrandDataClose() {
  SetShown(objBrandPopup.Get(), false);
}

void WeaponsPage::WeaponTypePop() {
  if (!isProceeding) SetShown(objWeaponPopup.Get(), true);
}

void WeaponsPage::WeaponTypeClose() {
  SetShown(objWeaponPopup.Get(), false);
}

// Opens the tool page for the selected weapon. The tutorial can tell a page that is busy, which
// may be tried again later, from a request that is refused.
ETutoResult WeaponsPage::OpenToolEquipPage() {
  if (isProceeding) return ETutoResult::Busy;
  // Both tests are needed: an entry can stay selected while its card is out of view, and the tool
  // page is given the card itself.
  if (!hasSelection_ || selectItem.Get() == nullptr) return ETutoResult::Refused;
  kx::GameObject* sub = objToolEquipPage.Get();
  SetShown(sub, true);
  WeaponToolPage* tools = sub != nullptr ? sub->GetComponent<WeaponToolPage>() : nullptr;
  if (tools == nullptr) return ETutoResult::Refused;
  tools->InitPage(selectItem.Get(), selectItem->item.id);
  return ETutoResult::Done;
}

void WeaponsPage::CloseToolEquipPage() {
  SetShown(objToolEquipPage.Get(), false);
}

void WeaponsPage::EquipToolFrameHide() {
  // Plays the same animation as a cleared selection, without touching the selection.
  PlayTween(1);
}

void WeaponsPage::StatusBtnClick() {
  // Reads the kept copy and not the card, so the pop-up gets the code and level of the selected
  // entry.
  if (!hasSelection_) return;
  if (StatusPop* pop = StatusPop::instance.Get())
    pop->OpenStatusPop(selectedEntry_.itemcode, selectedEntry_.level);
}

void WeaponsPage::StatusReaction() {
  if (StatusPop* pop = StatusPop::instance.Get()) pop->SetParticle(true);
}

// --- shared helpers ------------------------------------------------------------------------------

namespace weapons_page {

std::string ItemName(const ItemInfo& info) {
  // Takes the first text of the item; an item without texts gives an empty name instead of an
  // error.
  return info.itemTexts.empty() ? std::string() : info.itemTexts.front().itemName;
}

// Returns a function that turns a tool's id into its item code. It captures nothing and reads the
// player's tools when it is called, so it sees tools gained since and does not depend on the page.
// An unknown id gives an empty string.
UtilFunction::ToolCodeLookup ToolCodeOfPlayer() {
  return [](std::int64_t id) {
    const StateManager* state = Core::STATE();
    if (state != nullptr)
      for (const InvenItem& tool : state->user.invenToolItems)
        if (tool.id == id) return tool.itemcode;
    return std::string();
  };
}

// Finds a weapon slot by its key. The pointer leads into the player's own data, so writing through
// it changes the assembly, and it must not be kept across a change to the slot list.
ConnectKeyData* FindSlot(const std::string& slotKey) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return nullptr;
  for (ConnectKeyData& slot : state->user.assembleData.weaponKeyList)
    if (slot.slotKey == slotKey) return &slot;
  return nullptr;
}

// Finds the slot that holds a weapon, or nullptr when it is not equipped, which is what IsEquip
// tests. If two slots held the same id, the first would be returned.
ConnectKeyData* FindSlotOf(std::int64_t weaponId) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return nullptr;
  for (ConnectKeyData& slot : state->user.assembleData.weaponKeyList)
    if (slot.weaponData.id == weaponId) return &slot;
  return nullptr;
}

// Finds the first piece stack of a weapon code. The pointer leads into the list that WeaponsSort
// reorders, so it is used before the next sort.
const InvenItem* FirstStackOf(const UserData& user, const std::string& code) {
  for (const InvenItem& stack : user.invenWeaponPartItems)
    if (stack.itemcode == code) return &stack;
  return nullptr;
}

}  // namespace weapons_page

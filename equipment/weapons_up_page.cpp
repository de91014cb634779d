/*
 * Draws a weapon's stats at its current and next level side by side, shows what the next level
 * costs, and carries out the upgrade. InitUpPage has to run first, because it stores the card and
 * both levels that the other methods read. UpdateBottomUI then keeps the drawn price in cost_,
 * gainNutCost and gainBrandCost, and UpgradeWeapon spends exactly those, so the player pays what
 * was last shown. The shared upgrade effect comes from the UpPage base through StartEffect.
 */
#include "equipment/weapons_up_page.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/text/format.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "equipment/equip_rules.h"
#include "equipment/item_base.h"
#include "equipment/weapons_page.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(WeaponsUpPage, contentsLayout, uiCurrentLevel, uiCurrentCP, uiCurrentAttackPoint,
             uiCurrentAttackPiercing, uiCurrentAttackSpeed, uiCurrentHealthPoint,
             uiCurrentDefensivePower, uiCurrentFireDistance, uiCurrentProjectileSpeed,
             uiCurrentExplosionRange, uiNextLevel, uiNextCP, uiNextCuAttackPoint,
             uiNextAttackPiercing, uiNextAttackSpeed, uiNextHealthPoint, uiNextDefensivePower,
             uiNextFireDistance, uiNextProjectileSpeed, uiNextExplosionRange, uiAmountText,
             uiPriceNut, uiPriceBrand, objFill, uiUpStoneIcon, objAllClearBtn, parentPage);
KX_UI_METHOD(WeaponsUpPage, UpgradeWeapon);

using weapons_page::SetText;

namespace {

/// Cards a row of the panel's grid.
constexpr float kCellsPerRow = 4.0f;
constexpr float kScrollBar = 20.0f;

std::string Decimal(float value) {
  return kx::ToString(value);
}

/// Shots a second, two decimals; a weapon without a fire interval reads "0.00".
std::string AttackSpeed(float fireInterval) {
  // The test avoids dividing by a zero interval; an interval of 0.4 gives 2.5 shots and reads
  // "2.50".
  return kx::ToString(fireInterval != 0.0f ? 1.0f / fireInterval : 0.0f, "F");
}

}  // namespace

void WeaponsUpPage::Awake() {
  if (kx::GameObject* btn = objAllClearBtn.Get()) btn->SetActive(false);
}

// Hides the button again, then calls the base version, which this override would otherwise
// replace.
void WeaponsUpPage::OnDisable() {
  if (kx::GameObject* btn = objAllClearBtn.Get()) btn->SetActive(false);
  UpPage::OnDisable();
}

LobbyPage* WeaponsUpPage::Page() const {
  return parentPage.Get();
}

UpPage::EffectRun WeaponsUpPage::Effect() const {
  return {objFill.Get(), 1.0f, true};
}

void WeaponsUpPage::FitCells() {
  kx::GameObject* grid = contentsLayout.Get();
  auto* layout = grid != nullptr ? grid->GetComponent<kx::GridLayoutGroup>() : nullptr;
  auto* rect = grid != nullptr ? grid->GetComponent<kx::RectTransform>() : nullptr;
  // Both components must sit on the grid object itself; if either is missing the cells keep their
  // present size.
  if (layout == nullptr || rect == nullptr) return;
  const float width = UtilFunction::GetCellSize(
      rect->rect().width, static_cast<float>(layout->padding.left),
      static_cast<float>(layout->padding.right), layout->spacing.x, kCellsPerRow, kScrollBar);
  // Cards keep a fixed shape, 1.8 times as tall as wide: a width of 100 gives a height of 180.
  layout->cellSize = {width, width * 1.8f};
}

// A null item leaves the panel as it was. The card is stored before drawing because PiecesHeld and
// AtMax read selectItem, not the argument.
void WeaponsUpPage::InitUpPage(ItemBase* item) {
  if (item == nullptr) return;
  FitCells();
  selectItem = item;
  cuLevel = item->item.level;
  // One level ahead, so EffectPasses, the difference between the two levels, is 1. UpgradeWeapon
  // changes neither number.
  nextLevel = cuLevel + 1;
  UpdateTopUI(item);
  UpdateBottomUI(item);
}

void WeaponsUpPage::UpdateTopUI(ItemBase* item) {
  const ResourceManager* rss = Core::RSS();
  if (item == nullptr || rss == nullptr) return;
  // One side of the comparison: the level to compute and its ten texts. Slot 0 is the level; slots
  // 1 to 9 must follow the order of the values array below, since they are matched by position
  // only.
  struct Column {
    int level;
    kx::Text* texts[10];
  };
  const Column columns[] = {
      {cuLevel,
       {uiCurrentLevel.Get(), uiCurrentCP.Get(), uiCurrentAttackPoint.Get(),
        uiCurrentAttackPiercing.Get(), uiCurrentAttackSpeed.Get(), uiCurrentHealthPoint.Get(),
        uiCurrentDefensivePower.Get(), uiCurrentFireDistance.Get(), uiCurrentProjectileSpeed.Get(),
        uiCurrentExplosionRange.Get()}},
      {nextLevel,
       {uiNextLevel.Get(), uiNextCP.Get(), uiNextCuAttackPoint.Get(), uiNextAttackPiercing.Get(),
        uiNextAttackSpeed.Get(), uiNextHealthPoint.Get(), uiNextDefensivePower.Get(),
        uiNextFireDistance.Get(), uiNextProjectileSpeed.Get(), uiNextExplosionRange.Get()}},
  };
  // A missing weapon row ends the drawing and leaves the earlier texts in both columns, while a
  // missing level, caught inside the loop, blanks one column and lets the other be drawn.
  try {
    weaponData = rss->GetWeaponData(item->item.itemcode);
  } catch (const KeyNotFound&) {
    kx::Debug::Log("weapon level-up panel: no data row of " + item->item.itemcode);
    return;
  }
  for (const Column& column : columns) {
    SetText(column.texts[0], "LV." + std::to_string(column.level));
    try {
      // Both columns are computed from the same base row, so the next level's stats never build on
      // the current column's result.
      const WeaponData stats = UtilFunction::GetWeaponDataWithLevel(
          *rss, weaponData, column.level, UtilFunction::GetWeaponTypeString(weaponData));
      const std::string values[] = {std::to_string(UtilFunction::GetWeaponCP(stats, 1)),
                                    Decimal(stats.attackDamage),
                                    Decimal(stats.defensePenetration),
                                    AttackSpeed(stats.fireInterval),
                                    Decimal(stats.healthPoint),
                                    Decimal(stats.defensivePower),
                                    Decimal(stats.fireDistance),
                                    Decimal(stats.projectileSpeed),
                                    Decimal(stats.explosionRange)};
      // The shift by one skips the level text in slot 0; nine values fill slots 1 to 9.
      for (std::size_t i = 0; i < std::size(values); ++i) SetText(column.texts[i + 1], values[i]);
    } catch (const KeyNotFound&) {
      // A level the stat tables lack: the column shows its level only.
      for (std::size_t i = 1; i < std::size(column.texts); ++i) SetText(column.texts[i], "");
    }
  }
}

int WeaponsUpPage::PiecesHeld() const {
  const StateManager* state = Core::STATE();
  const ItemBase* card = selectItem.Get();
  if (state == nullptr || card == nullptr) return 0;
  const std::vector<InvenItem>& stacks = state->user.invenWeaponPartItems;
  // Searching from the back makes the last entry of this code count, the same stack UpgradeWeapon
  // takes the pieces from.
  const auto it = std::find_if(stacks.rbegin(), stacks.rend(), [card](const InvenItem& s) {
    return s.itemcode == card->item.itemcode;
  });
  return it != stacks.rend() ? it->parts : 0;
}

// The level cap is ten times the weapon's grade: at grade 3, level 29 can still rise and level 30
// cannot. Without tables or a card it answers true, which blocks the upgrade.
bool WeaponsUpPage::AtMax() const {
  const ResourceManager* rss = Core::RSS();
  const ItemBase* card = selectItem.Get();
  if (rss == nullptr || card == nullptr) return true;
  return cuLevel >= equip::GradeOf(*rss, card->item.itemcode) * 10;
}

void WeaponsUpPage::UpdateBottomUI(ItemBase* item) {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (item == nullptr || state == nullptr || rss == nullptr) return;
  // The price belongs to the level being reached. Without a row cost_ stays empty, the amount
  // reads MAX, both prices become 0 and UpgradeWeapon refuses.
  const LevelWpExp* row = rss->GetWeaponExpPreset(nextLevel);
  cost_.reset();
  if (row != nullptr) cost_ = UpCost{0, row->weaponParts, row->nutValue, row->brandValue};
  const int pieces = PiecesHeld();
  float fill = 1.0f;
  if (AtMax() || !cost_) {
    SetText(uiAmountText.Get(), std::to_string(pieces) + " / MAX");
  } else {
    SetText(uiAmountText.Get(), std::to_string(pieces) + " / " + std::to_string(cost_->pieces));
    // Holding nothing gives an empty gauge. A surplus, such as 30 pieces against 20 needed, is cut
    // to 1 so the bar can't outgrow its frame.
    fill = pieces == 0
               ? 0.0f
               : std::min(1.0f, UtilFunction::GetDivideValue(static_cast<float>(pieces),
                                                             static_cast<float>(cost_->pieces)));
  }
  if (pieces == 0) firstScale = fill;
  SetFill(objFill.Get(), fill);
  // A weapon at its cap still shows a price if the table has a row for the next level; AtMax is
  // what stops the payment.
  gainNutCost = cost_ ? cost_->nuts : 0;
  gainBrandCost = cost_ ? cost_->stones : 0;
  DrawPrices(state->user, item->brandName, gainNutCost, gainBrandCost, uiPriceNut.Get(),
             uiPriceBrand.Get(), uiUpStoneIcon.Get());
}

void WeaponsUpPage::UpgradeWeapon() {
  StateManager* state = Core::STATE();
  ItemBase* card = selectItem.Get();
  // This check and those down to the owned weapon come before any change, so a refused upgrade
  // leaves inventory and card untouched.
  if (state == nullptr || card == nullptr || IsBusy() || AtMax() || !cost_) return;
  UserData& user = state->user;
  const std::string code = card->item.itemcode;
  std::vector<InvenItem>& stacks = user.invenWeaponPartItems;
  const auto isStack = [&code](const InvenItem& s) { return s.itemcode == code; };
  // Stacks are not added together: two stacks of 6 don't meet a price of 10. With no stack at all
  // this test passes, and the search below refuses instead.
  if (std::any_of(stacks.begin(), stacks.end(),
                  [&](const InvenItem& s) { return isStack(s) && s.parts < cost_->pieces; }))
    return;
  const auto stack = std::find_if(stacks.rbegin(), stacks.rend(), isStack);
  if (stack == stacks.rend()) return;
  // A weapon can't rise above the player's level: one at level 12 needs a player of at least level
  // 13.
  if (card->item.level >= user.level || !CanPay(user, card->brandName, gainNutCost, gainBrandCost))
    return;
  // The card holds its own item data, apart from the inventory entry, so both have to receive the
  // new level and the reset experience.
  InvenItem* owned = Owned(user.invenWeaponItems, card->item.id);
  if (owned == nullptr) {
    kx::Debug::Log("weapon level-up panel: no owned weapon of id " + std::to_string(card->item.id));
    return;
  }
  SetFill(objFill.Get(), firstScale);
  owned->exp = 0;
  owned->level = nextLevel;
  // A stack used up leaves the list (its row deleted); a larger one keeps the difference.
  if (stack->parts == cost_->pieces) {
    state->RemoveWeaponPartItem(stack->id);
  } else {
    stack->parts -= cost_->pieces;
    state->PushItem(ETableName::WeaponPartItem_table, *stack, false);
  }
  card->item.exp = 0;
  card->item.level = nextLevel;
  Pay(user, card->brandName, gainNutCost, gainBrandCost);
  state->UpdateUserWeaponEquipData();
  state->AddWeaponUpCount();
  state->AddSpendNutCount(gainNutCost);
  // The entry is copied before the effect and the asset push, so the row sent last holds the
  // values set here whatever those calls do to the list.
  const InvenItem sent = *owned;
  StartEffect();
  state->PushAsset();
  state->PushItem(ETableName::WeaponItem_table, sent, false);
}

/*
 * Fills the top of a level-up panel for a body or a wheel and answers the base panel's questions
 * about cost and level cap. UpdateTopUI has the subclass read the card's data row into its own
 * field, then asks StatsAt for two columns, one at cuLevel and one at nextLevel. ReadData must
 * therefore run before StatsAt, which scales the stored row and does not look the card's code up
 * again. KindOf binds each panel to its table, inventory list and StateManager calls, and NextCost
 * uses that table to choose between the two experience presets.
 */
#include "equipment/part_up_pages.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "engine/ui/persistent_call.h"
#include "equipment/bodies_page.h"
#include "equipment/equip_rules.h"
#include "equipment/item_base.h"
#include "equipment/weapons_page_support.h"
#include "equipment/wheels_page.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

// The fields in the panels' order: the top texts, the bottom texts and gauges, the data row's
// page.
#define KX_PART_UP_PAGE_FIELDS                                                                 \
  uiCurrentLevel, uiCurrentCP, uiCurrentHP, uiCurrentDefence, uiCurrentMoveSpeed,              \
      uiCurrentRotateSpeed, uiNextLevel, uiNextCP, uiNextHP, uiNextDefence, uiNextMoveSpeed,   \
      uiNextRotateSpeed, uiExpAmountText, uiPartAmountText, uiPriceNut, uiPriceBrand,          \
      uiUpStoneIcon, objExpFill, objPartFill, parentPage, uiUseSmall, uiUseMedium, uiUseLarge, \
      uiUseXLarge, uiSmallExp, uiMediumExp, uiLargeExp, uiXLargeExp

KX_COMPONENT(BodiesUpPage, KX_PART_UP_PAGE_FIELDS);
KX_COMPONENT(WheelsUpPage, KX_PART_UP_PAGE_FIELDS);
#undef KX_PART_UP_PAGE_FIELDS

// Registration happens as a side effect of initialising this constant, which nothing here reads
// afterwards. The && means the wheel panel is registered only if the body panel's call returned
// true.
[[maybe_unused]] static const bool kChoosing =
    ExpUpPage::RegisterChoosing<BodiesUpPage>("BodiesUpPage") &&
    ExpUpPage::RegisterChoosing<WheelsUpPage>("WheelsUpPage");
KX_UI_METHOD(BodiesUpPage, UpgradeBody);
KX_UI_METHOD(WheelsUpPage, UpgradeWheel);

using weapons_page::SetText;

// --- shared by both ------------------------------------------------------------------------------

void PartUpPage::UpdateTopUI(ItemBase* item) {
  if (item == nullptr) return;
  try {
    // Comes before any text is written, so an item code without a data row leaves the panel's
    // earlier texts standing.
    ReadData(*item);
  } catch (const KeyNotFound&) {
    kx::Debug::Log("level-up panel: no data row of " + item->item.itemcode);
    return;
  }
  // texts[0] takes the level and texts[1] to texts[5] take the stats in the order of Stats. The
  // clearing loop below relies on this by starting at 1.
  struct Column {
    int level;
    kx::Text* texts[6];
  };
  const Column columns[] = {
      {cuLevel,
       {uiCurrentLevel.Get(), uiCurrentCP.Get(), uiCurrentHP.Get(), uiCurrentDefence.Get(),
        uiCurrentMoveSpeed.Get(), uiCurrentRotateSpeed.Get()}},
      {nextLevel,
       {uiNextLevel.Get(), uiNextCP.Get(), uiNextHP.Get(), uiNextDefence.Get(),
        uiNextMoveSpeed.Get(), uiNextRotateSpeed.Get()}},
  };
  for (const Column& column : columns) {
    SetText(column.texts[0], "LV." + std::to_string(column.level));
    // The try is inside the loop so that one missing level blanks one column only. If the tables
    // hold level 10 but not 11, the current column is filled and the next one shows just "LV.11".
    // StatsAt finishes before the first stat is written, so a throw never leaves a mix of old and
    // new values.
    try {
      const Stats stats = StatsAt(*item, column.level);
      SetText(column.texts[1], std::to_string(stats.cp));
      SetText(column.texts[2], kx::ToString(stats.healthPoint));
      SetText(column.texts[3], kx::ToString(stats.defensivePower));
      SetText(column.texts[4], kx::ToString(stats.movingSpeed));
      SetText(column.texts[5], kx::ToString(stats.rotationSpeed));
    } catch (const KeyNotFound&) {
      // A level the stat tables lack: the column shows its level only.
      for (std::size_t i = 1; i < std::size(column.texts); ++i) SetText(column.texts[i], "");
    }
  }
}

// Each grade is worth ten levels, so a grade 3 card stops at 30. Without tables or a selected card
// the cap is 0.
int PartUpPage::MaxLevel() const {
  const ResourceManager* rss = Core::RSS();
  const ItemBase* card = selectItem.Get();
  if (rss == nullptr || card == nullptr) return 0;
  return equip::GradeOf(*rss, card->item.itemcode) * 10;
}

// The price is read from the row of the level being reached, not the current one: going from 4 to
// 5 with nextLevel at 5 reads row 5. No row for that level gives nullopt instead of a zero cost.
std::optional<UpCost> PartUpPage::NextCost() const {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return std::nullopt;
  const bool body = KindOf().table == ETableName::BodyItem_table;
  // Any table other than the body's falls through to the wheel presets, so a further kind of part
  // would need its own branch here.
  const LevelExp* row = body ? rss->GetBodyExpPreset(nextLevel) : rss->GetWheelExpPreset(nextLevel);
  if (row == nullptr) return std::nullopt;
  return UpCost{row->levelExp, row->parts, row->nutValue, row->brandValue};
}

// --- bodies --------------------------------------------------------------------------------------

const ExpUpPage::Kind& BodiesUpPage::KindOf() const {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold it.
  static const Kind kind{{"IT_BDEXP_001", "IT_BDEXP_002", "IT_BDEXP_003", "IT_BDEXP_004"},
                         &UserData::invenBodyItems,
                         ETableName::BodyItem_table,
                         &StateManager::UpdateUserBodyEquipData,
                         &StateManager::AddBodyUpCount,
                         true};
  return kind;
}

// A code without a row throws KeyNotFound, which UpdateTopUI catches.
void BodiesUpPage::ReadData(const ItemBase& card) {
  bodyData = Core::RSS()->GetBodyData(card.item.itemcode);
}

// The stored row stays as read and the scaled result is a separate value, so both columns start
// from the same base. The card contributes only its brand name, and CP is worked out from the
// scaled stats.
PartUpPage::Stats BodiesUpPage::StatsAt(const ItemBase& card, int level) const {
  const BodyData s =
      UtilFunction::GetBodyDataWithLevel(*Core::RSS(), bodyData, level, card.brandName);
  return {UtilFunction::GetBodyCP(s, 1), s.healthPoint, s.defensivePower, s.movingSpeed,
          s.RotationSpeed};
}

LobbyPage* BodiesUpPage::Page() const {
  return parentPage.Get();
}

void BodiesUpPage::RefreshPage() {
  UpdateSelectOn(parentPage.Get());
}

// --- wheels --------------------------------------------------------------------------------------

const ExpUpPage::Kind& WheelsUpPage::KindOf() const {
  static const Kind kind{{"IT_WHEXP_001", "IT_WHEXP_002", "IT_WHEXP_003", "IT_WHEXP_004"},
                         &UserData::invenWheelItems,
                         ETableName::WheelItem_table,
                         &StateManager::UpdateUserWheelEquipData,
                         &StateManager::AddWheelUpCount,
                         true};
  return kind;
}

void WheelsUpPage::ReadData(const ItemBase& card) {
  wheelData = Core::RSS()->GetWheelData(card.item.itemcode);
}

// The card is not needed: the rail type that wheel scaling asks for is derived from the stored row
// itself.
PartUpPage::Stats WheelsUpPage::StatsAt(const ItemBase& /*card*/, int level) const {
  const WheelData s = UtilFunction::GetWheelDataWithLevel(
      *Core::RSS(), wheelData, level, UtilFunction::GetRailTypeString(wheelData));
  return {UtilFunction::GetWheelCP(s, 1), s.healthPoint, s.defensivePower, s.movingSpeed,
          s.RotationSpeed};
}

LobbyPage* WheelsUpPage::Page() const {
  return parentPage.Get();
}

void WheelsUpPage::RefreshPage() {
  UpdateSelectOn(parentPage.Get());
}

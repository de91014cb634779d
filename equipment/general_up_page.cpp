/*
 * Fills the general's level-up panel and supplies the shared upgrade flow of ExpUpPage with what
 * is particular to generals. UpdateTopUI prints cuLevel and nextLevel, looks up the card's general
 * and passes its key to UpdateSkillData, which builds both descriptions from the level table. Both
 * depend on the base's level fields, so these have to be current before the top is redrawn.
 * NextCost prices nextLevel for the card in selectItem, while KindOf names the inventory, table
 * and state operations that belong to generals.
 */
#include "equipment/general_up_page.h"

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "engine/ui/persistent_call.h"
#include "equipment/general_page.h"
#include "equipment/item_base.h"
#include "equipment/weapons_page_support.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(GeneralUpPage, uiCurrentLevel, uiCurrentDesc, uiNextLevel, uiNextDesc, uiExpAmountText,
             uiPartAmountText, uiPriceNut, uiPriceBrand, objExpFill, objPartFill, parentPage,
             uiUseSmall, uiUseMedium, uiUseLarge, uiUseXLarge, uiSmallExp, uiMediumExp, uiLargeExp,
             uiXLargeExp);
// Initialising this constant is what performs the registration; its value is never read, hence the
// attribute.
[[maybe_unused]] static const bool kChoosing =
    ExpUpPage::RegisterChoosing<GeneralUpPage>("GeneralUpPage");
KX_UI_METHOD(GeneralUpPage, UpgradeGeneral);

using weapons_page::SetText;

namespace {

/// A skill description: fragment, value 1, fragment [, value 2, fragment].
struct SkillText {
  std::string_view key;
  std::string_view parts[3];
};

constexpr SkillText kSkillTexts[] = {
    {"Amber",
     {"지정 시간( <color=red>", "</color> )동안 본체의 방어력( <color=red>",
      "</color> )이 상승합니다."}},
    {"Mark",
     {"은신 상태가 유지( <color=red>",
      "</color> ) 되는 동안 적 시선을 분산시키고 이동 속도 ( <color=red>",
      "</color> )가 빨라집니다."}},
    {"Duke",
     {"특정 거리 내 가장 체력이 높은 적군 한 명을 지정하여 강력한 데미지( <color=red>",
      "</color> )를 줍니다.", ""}},
    {"Nino",
     {"지정 시간( <color=red>", "</color> )동안 공격형 포탑을 생성하여 화력( <color=red>",
      "</color> )을 지원합니다."}},
    {"Stella",
     {"플레이어의 요새가 이동하는 방향으로 돌진( <color=red>", "</color> )하며 적을 밀어냅니다.",
      ""}},
    {"Megi",
     {"지정 영역( <color=red>", "</color> )안에 들어온 적에게 공중 폭격 데미지 ( <color=red>",
      "</color> )를 입힙니다."}},
    {"Redeemer",
     {"플레이어 요새를 중심으로 원형 모양의( <color=red>",
      "</color> ) 화염을 분출하여 적을 공격( <color=red>", "</color> )합니다."}},
};

std::string Describe(const SkillText& skill, const LevelGeneral& row) {
  // Values go between the fragments. For "Duke" a first value printed as 50 gives "...(
  // <color=red>50</color> )를 줍니다."; its third fragment is empty, so the second value is left out.
  std::string out =
      std::string(skill.parts[0]) + kx::ToString(row.skill_Value1) + std::string(skill.parts[1]);
  if (!skill.parts[2].empty()) out += kx::ToString(row.skill_Value2) + std::string(skill.parts[2]);
  return out;
}

}  // namespace

const ExpUpPage::Kind& GeneralUpPage::KindOf() const {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const Kind kind{{"IT_GEEXP_001", "IT_GEEXP_002", "IT_GEEXP_003", "IT_GEEXP_004"},
                         &UserData::invenGeneralItems,
                         ETableName::GeneralItem_table,
                         &StateManager::UpdateUserGeneralEquipData,
                         &StateManager::AddGeneralUpCount,
                         false};
  return kind;
}

void GeneralUpPage::UpdateTopUI(ItemBase* item) {
  const ResourceManager* rss = Core::RSS();
  if (item == nullptr || rss == nullptr) return;
  SetText(uiCurrentLevel.Get(), "LV." + std::to_string(cuLevel));
  SetText(uiNextLevel.Get(), "LV." + std::to_string(nextLevel));
  const GeneralData* data = rss->GetGeneralInfo(item->item.itemcode);
  if (data == nullptr) {
    kx::Debug::Log("general level-up panel: no general " + item->item.itemcode);
    return;
  }
  // A copy is kept, so the panel holds the last general found; a failed lookup returns earlier and
  // leaves both it and the descriptions untouched.
  generalData = *data;
  UpdateSkillData(generalData.key);
}

void GeneralUpPage::UpdateSkillData(const std::string& key) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return;
  const SkillText* skill = nullptr;
  for (const SkillText& s : kSkillTexts)
    if (s.key == key) skill = &s;
  if (skill == nullptr) return;
  try {
    // Both rows are fetched before either text is written. If nextLevel has no row, the throw
    // comes first and the current description is not changed alone.
    const LevelGeneral& now = rss->GetLevelGeneral(key, cuLevel);
    const LevelGeneral& next = rss->GetLevelGeneral(key, nextLevel);
    SetText(uiCurrentDesc.Get(), Describe(*skill, now));
    SetText(uiNextDesc.Get(), Describe(*skill, next));
  } catch (const KeyNotFound&) {
    kx::Debug::Log("general level-up panel: no level row of " + key);
  }
}

std::optional<UpCost> GeneralUpPage::NextCost() const {
  const ResourceManager* rss = Core::RSS();
  const ItemBase* card = selectItem.Get();
  if (rss == nullptr || card == nullptr) return std::nullopt;
  try {
    // The row of the level being reached holds the price: going from 4 to 5 reads row 5. A missing
    // row becomes nullopt, the same answer as having no card or no tables.
    const LevelGeneral& row = rss->GetLevelGeneral(card->item.itemcode, nextLevel);
    return UpCost{row.levelExp, row.generalParts, row.nutValue, 0};
  } catch (const KeyNotFound&) {
    return std::nullopt;  // no further step
  }
}

LobbyPage* GeneralUpPage::Page() const {
  return parentPage.Get();
}

void GeneralUpPage::RefreshPage() {
  UpdateSelectOn(parentPage.Get());
}

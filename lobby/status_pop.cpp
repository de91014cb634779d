/*
 * Fills and shows the status pop-up for one item or general. The first part of the code selects an
 * entry of a fixed view table, and that entry's position is the type that steers labels, lookups
 * and values from then on. OpenStatusPop switches on the rows, writes picture, name and level
 * limits, then calls LocalTextSync for the labels and CalcStatusView for the numbers. A
 * KeyNotFound raised along this path is logged and hides the pop-up, so a half-filled one is not
 * left on screen.
 */
#include "lobby/status_pop.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/text/format.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/name_parts.h"

KX_COMPONENT(StatusPop, objParticle1, objParticle2, objArrow, objChangeText, itemImage, nameText,
             descriptionText, maxLevelText, startLevelText, curLevelText, nextLevelText,
             objStatusList, localizedTexts, curStatusTexts, nextStatusTexts);
KX_UI_METHOD(StatusPop, CloseStatusPop);

kx::Ref<StatusPop> StatusPop::instance;

namespace {

// These are the first three positions in Views(), which lets type <= kBody separate items from
// generals. Moving entries in the table means changing these too, as well as the literal 6 and 8
// in GeneralValues.
constexpr int kWeapon = 0, kWheel = 1, kBody = 2;
constexpr int kAllRows = -1;

// One kind of item as the pop-up lays it out. The labels must follow the order of the matching
// values function below, because label and number are paired only by row position.
struct View {
  const char* first;  // the code's first "_" part
  int rows;           // rows shown from the first; kAllRows: every row
  std::vector<const char*> labels;
};

// The position in this table is the view type: "WP" is 0, "Megi" 3, "Duke" 6 and "Mark" 9. The
// table is built on the first call and shared afterwards.
const std::array<View, 10>& Views() {
  static const std::array<View, 10> views{{
      {"WP",
       kAllRows,
       {"AttackDamage_Text", "Penetration_Text", "FireInterval_Text", "FireDistance_Text",
        "ProjectileSpeed_Text", "ExplosionRange_Text"}},
      {"WH",
       4,
       {"HealthPoint_Text", "DefensivePower_Text", "MovingSpeed_Text", "RotationSpeed_Text"}},
      {"BD",
       kAllRows,
       {"HealthPoint_Text", "DefensivePower_Text", "MovingSpeed_Text", "RotationSpeed_Text",
        "GetPriceAmount", "GetExpAmount"}},
      {"Megi", 3, {"CoolTime_Text", "SkillRange_Text", "DamageCoefficient_Text"}},
      {"Redeemer", 3, {"CoolTime_Text", "Duration_Text", "DamageCoefficient_Text"}},
      {"Amber", 3, {"CoolTime_Text", "Duration_Text", "DamageCoefficient_Text"}},
      {"Duke", 2, {"CoolTime_Text", "DamageCoefficient_Text"}},
      {"Nino", 3, {"CoolTime_Text", "Duration_Text", "DamageCoefficient_Text"}},
      {"Stella", 2, {"CoolTime_Text", "DamageCoefficient_Text"}},
      {"Mark", 3, {"CoolTime_Text", "Duration_Text", "DamageCoefficient_Text"}},
  }};
  return views;
}

std::string Number(float value) {
  return kx::ToString(value);
}

std::string Red(float value) {
  return "<color=red>" + Number(value) + "</color>";
}

void SetText(const kx::Ref<kx::Text>& label, const std::string& value) {
  if (kx::Text* t = label.Get()) t->text = value;
}

void SetShown(const kx::Ref<kx::GameObject>& object, bool shown) {
  if (kx::GameObject* o = object.Get()) o->SetActive(shown);
}

/// The values of a view's rows, in row order.
std::vector<float> WeaponValues(const WeaponData& d) {
  return {d.attackDamage, d.defensePenetration, d.fireInterval,
          d.fireDistance, d.projectileSpeed,    d.explosionRange};
}
std::vector<float> WheelValues(const WheelData& d) {
  return {d.healthPoint, d.defensivePower, d.movingSpeed, d.RotationSpeed};
}
std::vector<float> BodyValues(const BodyData& d) {
  return {d.healthPoint, d.defensivePower, d.movingSpeed, d.RotationSpeed, d.getMoney, d.getExp};
}
// The cool time comes first to match the labels. Types 6 and 8 have two rows, so their
// skill_Value1 stands beside the damage label, where the others have skill_Value2.
std::vector<float> GeneralValues(int type, const LevelGeneral& g) {
  if (type == 6 || type == 8) return {g.skill_CoolTime, g.skill_Value1};  // Duke, Stella
  return {g.skill_CoolTime, g.skill_Value1, g.skill_Value2};
}

// Stops at the shorter list. A wheel writes four values, so the fifth and sixth texts keep their
// old content in rows that OpenStatusPop has hidden.
void WriteColumn(const std::vector<kx::Ref<kx::Text>>& labels, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size() && i < labels.size(); ++i)
    SetText(labels[i], Number(values[i]));
}

}  // namespace

// The whole first part must match, not just its beginning: "WP_KMD_001" gives 0, while a first
// part of "WPX" gives -1.
int StatusPop::ViewType(const std::string& itemCode) {
  const std::string first = stage_ui::NamePart(itemCode, 0);
  for (std::size_t i = 0; i < Views().size(); ++i)
    if (first == Views()[i].first) return static_cast<int>(i);
  return -1;
}

// The two skill values change meaning with the general. skill_Value1 is a duration in seconds for
// Amber, Mark, Nino and Redeemer, a damage multiplier for Duke, a distance for Stella and a range
// for Megi. An unknown name gives an empty text.
std::string StatusPop::SkillText(const std::string& general, const LevelGeneral& row) {
  const float v1 = row.skill_Value1, v2 = row.skill_Value2;
  if (general == "Amber")
    return "( " + Red(v1) + " )초 동안\n본체의 방어력 ( " + Red(v2) + "배 ) 이 상승합니다.";
  if (general == "Mark")
    return "은신 상태가 유지 ( " + Red(v1) + "초 ) 되는 동안 적 시선을 분산시키고 이동 속도 ( " +
           Red(v2) + "배 ) 가 상승합니다.";
  if (general == "Duke")
    return "특정 거리 내 가장 체력이 높은 적군 한 명을\n지정하여 강력한 데미지 ( " + Red(v1) +
           "배 ) 를 줍니다.";
  if (general == "Nino")
    return "( " + Red(v1) + " )초 동안 공격형 포탑을 생성하여\n화력 ( " + Red(v2) +
           "배 ) 을 지원합니다.";
  // A distance of 7.5 is shown as 7.5 / 3 = 2.5 tiles.
  if (general == "Stella")  // tiles: a dash of 3 units a tile
    return "플레이어의 요새가 이동하는 방향으로 돌진\n ( " + Red(v1) + " [ " +
           kx::Format("{0:0.#}", v1 / 3.0f) + " 타일 ] ) 하며 적을 통과합니다.";
  // A range of 10 is shown as 10 / 2.5 = 4 tiles.
  if (general == "Megi")  // tiles: a radius of 2.5 units a tile
    return "일정 범위 ( " + Red(v1) + " [ 반경 " + kx::Format("{0:0.#}", v1 / 2.5) +
           " 타일 ] ) 안에 들어온\n적에게 공중 폭격 데미지 ( " + Red(v2) + "배 ) 를 입힙니다.";
  if (general == "Redeemer")
    return "플레이어 요새를 중심으로 원형 모양의\n화염을 ( " + Red(v1) +
           "초 ) 동안 분출하여\n적을 공격 ( " + Red(v2) + "배 ) 합니다.";
  return {};
}

void StatusPop::Init() {
  if (!instance) instance = this;
}

void StatusPop::OpenStatusPop(std::string itemCode, int level) {
  // The previous item may have used more rows: after a weapon's six, a wheel must show only four.
  for (const kx::Ref<kx::GameObject>& row : objStatusList) SetShown(row, false);
  const int type = ViewType(itemCode);
  if (type >= 0) {
    const View& view = Views()[static_cast<std::size_t>(type)];
    const std::size_t rows =
        view.rows == kAllRows ? objStatusList.size() : static_cast<std::size_t>(view.rows);
    for (std::size_t i = 0; i < rows && i < objStatusList.size(); ++i)
      SetShown(objStatusList[i], true);
    const ResourceManager* rss = Core::RSS();
    try {
      // Without tables the call ends before the final SetActive, so a hidden pop-up stays hidden.
      if (rss == nullptr) return;
      const std::string brand = stage_ui::NamePart(itemCode, 1);
      if (type <= kBody) {
        // The weapon and wheel getters return references while the body getter returns a pointer,
        // so the null check below matters for bodies. It throws KeyNotFound to send a missing body
        // to the same handler as other missing rows.
        const ItemInfo* info = type == kWeapon  ? &rss->GetWeaponInfo(itemCode)
                               : type == kWheel ? &rss->GetWheelInfo(itemCode)
                                                : rss->GetBodyInfo(itemCode);
        if (info == nullptr) throw KeyNotFound("bodyInfo", itemCode);
        const char* folder = type == kWeapon  ? "Weapon\\WP_"
                             : type == kWheel ? "Wheel\\WH_"
                                              : "Body\\BD_";
        if (kx::Image* picture = itemImage.Get()) {
          const auto sprite = rss->GetUIImage(folder + brand + "\\" + info->itemImage);
          picture->sprite = sprite ? sprite->path : std::string();
        }
        // An item without texts gets an empty pack, which blanks name and description instead of
        // leaving those of the item shown before.
        const ItemTextPack korean = info->itemTexts.empty() ? ItemTextPack{} : info->itemTexts[0];
        SetText(nameText, korean.itemName);
        SetText(descriptionText, korean.itemDesc);
        const int start = rss->GetStartLevel(itemCode);
        // Each grade adds five levels: a start level of 10 and grade 3 give a maximum of 25.
        // CalcStatusView repeats this rule to detect the maximum, so the two must change together.
        SetText(maxLevelText, std::to_string(start + 5 * info->itemGrade));
        SetText(startLevelText, std::to_string(start));
      } else {
        const GeneralData* general = rss->GetGeneralInfo(itemCode);
        if (general == nullptr) throw KeyNotFound("generalInfo", itemCode);
        if (kx::Image* picture = itemImage.Get()) {
          const auto sprite = rss->GetUIImage("Skill\\Skill_" + itemCode);
          picture->sprite = sprite ? sprite->path : std::string();
        }
        SetText(nameText, general->generalName[0]);
        SetText(descriptionText, SkillText(itemCode, rss->GetLevelGeneral(itemCode, level)));
        SetText(maxLevelText, std::to_string(kGeneralMaxLevel));
        SetText(startLevelText, "1");
      }
      SetText(curLevelText, "Lv." + std::to_string(level));
      SetText(nextLevelText, "Lv." + std::to_string(level + 1));
      LocalTextSync(type);
      CalcStatusView(itemCode, level, type);
    } catch (const KeyNotFound& e) {
      // Some fields may already hold the new item's data when the exception arrives, which is why
      // the pop-up is hidden even if it was open.
      kx::Debug::Log("StatusPop: " + itemCode + " at level " + std::to_string(level) +
                     " not shown: " + e.what());
      gameObject()->SetActive(false);
      return;
    }
  }
  gameObject()->SetActive(true);
}

// The type indexes the view table unchecked, so it must not be -1; OpenStatusPop calls this only
// for a recognised code.
void StatusPop::LocalTextSync(int type) {
  const View& view = Views()[static_cast<std::size_t>(type)];
  for (std::size_t i = 0; i < view.labels.size() && i < localizedTexts.size(); ++i)
    if (LocalizedText* label = localizedTexts[i].Get()) label->UpdateText(view.labels[i]);
}

// Needs loaded tables, since the pointer is dereferenced without a check; OpenStatusPop has tested
// it by then.
void StatusPop::CalcStatusView(const std::string& code, int level, int type) {
  const ResourceManager& rss = *Core::RSS();
  bool belowMax = false;
  if (type <= kBody) {
    const ItemInfo* info = type == kWeapon  ? &rss.GetWeaponInfo(code)
                           : type == kWheel ? &rss.GetWheelInfo(code)
                                            : rss.GetBodyInfo(code);
    // With start level 10 and grade 3, level 24 gives 14, which differs from 15, so the next level
    // is shown. Level 25 gives 15 and counts as the maximum.
    belowMax = level - rss.GetStartLevel(code) != 5 * info->itemGrade;
  } else {
    belowMax = level != kGeneralMaxLevel;
  }
  SetViewNextText(belowMax);
  // Captures by reference and reads the member rows only when called, so those rows must be loaded
  // before the first call below. One function serves both columns, which keeps current and next
  // values on the same calculation.
  const auto values = [&](int at) -> std::vector<float> {
    switch (type) {
      case kWeapon:
        return WeaponValues(UtilFunction::GetWeaponDataWithLevel(
            rss, weaponData, at, UtilFunction::GetWeaponTypeString(weaponData)));
      case kWheel:
        return WheelValues(UtilFunction::GetWheelDataWithLevel(
            rss, wheelData, at, UtilFunction::GetRailTypeString(wheelData)));
      case kBody:
        return BodyValues(
            UtilFunction::GetBodyDataWithLevel(rss, bodyData, at, stage_ui::NamePart(code, 1)));
      default:
        return GeneralValues(type, rss.GetLevelGeneral(code, at));
    }
  };
  // Only the row of the current type is reloaded; the other two members keep what an earlier item
  // left there. Generals use none of them and read their level row directly.
  if (type == kWeapon) weaponData = rss.GetWeaponData(code);
  if (type == kWheel) wheelData = rss.GetWheelData(code);
  if (type == kBody) bodyData = rss.GetBodyData(code);
  WriteColumn(curStatusTexts, values(level));
  // At the maximum the next level is not looked up at all: a general at 59 never asks for a row of
  // level 60.
  if (belowMax) WriteColumn(nextStatusTexts, values(level + 1));
}

// Switches everything that belongs to the next level together. It runs on each recognised item, so
// what a maxed item hid comes back for the next one below its maximum.
void StatusPop::SetViewNextText(bool set) {
  SetShown(objArrow, set);
  SetShown(objChangeText, set);
  if (kx::Text* t = nextLevelText.Get()) t->gameObject()->SetActive(set);
  for (const kx::Ref<kx::Text>& label : nextStatusTexts)
    if (kx::Text* t = label.Get()) t->gameObject()->SetActive(set);
}

void StatusPop::SetParticle(bool set) {
  SetShown(objParticle1, set);
  SetShown(objParticle2, set);
}

void StatusPop::CloseStatusPop() {
  // Opening the pop-up does not reset the particles, so they are turned off here to keep an old
  // effect from showing next time.
  SetParticle(false);
  gameObject()->SetActive(false);
}

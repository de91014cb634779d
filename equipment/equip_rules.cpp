/*
 * Amounts, grades and item codes come in here, and display text, lit marks and level costs go out.
 * For levels, the code's first part picks the kind, the kind decides whether a grade is looked up,
 * and start level plus grade give the cap that AtCap, CanRaise and LevelLabel share. Costs take a
 * separate path: NextStepLevel picks the target level and LevelRow reads it from that kind's
 * table, without looking at the cap. The functions keep no state between calls, and the non-const
 * BrandStones is the one that hands out a writable pointer into the player record.
 */
#include "equipment/equip_rules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/text/format.h"
#include "foundation/records/inven_item.h"
#include "foundation/records/user_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "stage_ui/name_parts.h"

namespace equip {

namespace {

const std::string kRedOpen = "<color=red>";
const std::string kRedClose = "</color>";
const std::string kSlash = " / ";

// Unassigned references are skipped, so a prefab may leave out stars or badges.
void SetShown(const kx::Ref<kx::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

std::string FactorText(float factor) {
  // Seven significant digits with sign, point and exponent stay far below 32 characters. From
  // eight whole digits on the text turns to exponent form: 12345678 gives "1.234568E+07".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(factor));
  return buffer;
}

std::string FormatAmount(std::int64_t amount) {
  return kx::Format("{0:#,###}", amount);
}

std::string CostLine(std::int64_t held, std::int64_t cost) {
  // "{0:#,###}" prints 0 as nothing, so a held 0 is written out by hand to read as a shortage.
  if (held == 0) return kRedOpen + "0" + kRedClose + kSlash + FormatAmount(cost);
  // Held 1200 against 5000 gives "<color=red>1,200</color> / 5,000"; equal amounts are not red.
  if (held < cost) return kRedOpen + FormatAmount(held) + kRedClose + kSlash + FormatAmount(cost);
  return FormatAmount(held) + kSlash + FormatAmount(cost);
}

std::string PieceLine(std::int64_t held, std::int64_t cost) {
  // Plain decimals print 0 as "0", so no zero case is needed. Unlike in CostLine, 0 held against a
  // cost of 0 stays uncoloured.
  const std::string have = std::to_string(held);
  const std::string need = std::to_string(cost);
  if (held < cost) return kRedOpen + have + kRedClose + kSlash + need;
  return have + kSlash + need;
}

GradeStars StarsOf(int grade) {
  const int g = std::min(grade, kMaxStarGrade);
  if (g < 1) return {};
  if (g <= kStarsPerRow) return {0, 0, g};
  // Purple stars replace yellow ones from the left: grade 7 gives {2, 2, 5}, so purple 0 and 1 and
  // yellow 2 to 4. Grade 10 gives {5, 5, 5}, whose yellow range is empty.
  return {g - kStarsPerRow, g - kStarsPerRow, kStarsPerRow};
}

void ShowGradeStars(const std::vector<kx::Ref<kx::GameObject>>& yellow,
                    const std::vector<kx::Ref<kx::GameObject>>& purple, int grade) {
  // Both rows are cleared first, so showing a lower grade leaves no star lit from an earlier one.
  for (const auto& star : yellow) SetShown(star, false);
  for (const auto& star : purple) SetShown(star, false);
  const GradeStars stars = StarsOf(grade);
  for (int i = 0; i < stars.purple && i < static_cast<int>(purple.size()); ++i)
    SetShown(purple[i], true);
  for (int i = stars.yellowBegin; i < stars.yellowEnd && i < static_cast<int>(yellow.size()); ++i)
    SetShown(yellow[i], true);
}

std::optional<std::size_t> BadgeIndex(int grade, std::size_t badgeCount) {
  // Both tests must come before the arithmetic: a negative grade cast to size_t would be huge and
  // clamp to the last badge, and a count of 0 would wrap below zero. With 5 badges, grade 7 gives
  // index 4.
  if (grade < 1 || badgeCount == 0) return std::nullopt;
  return std::min(static_cast<std::size_t>(grade), badgeCount) - 1;
}

void ShowGradeBadge(const std::vector<kx::Ref<kx::GameObject>>& badges, int grade) {
  for (const auto& badge : badges) SetShown(badge, false);
  if (const auto index = BadgeIndex(grade, badges.size())) SetShown(badges[*index], true);
}

const std::vector<Brand>& Brands() {
  // Built once on the first call and kept until the program ends, so the pointers FindBrand
  // returns stay valid.
  static const std::vector<Brand> kBrands = {
      {"KMD", &UserData::brandValue_KMD, "RewardItem\\IT_GreenStone_001", &LobbyUI::imgKMD},
      {"IMT", &UserData::brandValue_IMT, "RewardItem\\IT_RedStone_001", &LobbyUI::imgIMT},
      {"288", &UserData::brandValue_288, "RewardItem\\IT_YellowStone_001", &LobbyUI::img288},
      {"SVH", &UserData::brandValue_SVH, "RewardItem\\IT_PurpleStone_001", &LobbyUI::imgSVH},
  };
  return kBrands;
}

const Brand* FindBrand(std::string_view brand) {
  for (const Brand& b : Brands())
    if (b.code == brand) return &b;
  return nullptr;
}

std::int64_t* BrandStones(UserData& user, std::string_view brand) {
  const Brand* b = FindBrand(brand);
  // Points at the field inside `user` itself: writing through it changes the record, and it must
  // not outlive that record.
  return b == nullptr ? nullptr : &(user.*(b->stones));
}

const std::int64_t* BrandStones(const UserData& user, std::string_view brand) {
  const Brand* b = FindBrand(brand);
  return b == nullptr ? nullptr : &(user.*(b->stones));
}

std::string CodePart(std::string_view code, std::size_t index) {
  return stage_ui::NamePart(std::string(code), index);
}

EItemKind KindOf(std::string_view code) {
  // The whole first part must match, case included: "WP_KMD_001" is a Weapon, while a part such as
  // "WPX" or "wp" falls through to Other.
  const std::string kind = CodePart(code, 0);
  if (kind == "WP") return EItemKind::Weapon;
  if (kind == "BD") return EItemKind::Body;
  if (kind == "WH") return EItemKind::Wheel;
  if (kind == "TO") return EItemKind::Tool;
  if (kind == "IT") return EItemKind::Item;
  return EItemKind::Other;
}

std::string BrandOf(std::string_view code) {
  return CodePart(code, 1);
}

bool HasGradeLevels(EItemKind kind) {
  return kind == EItemKind::Weapon || kind == EItemKind::Body || kind == EItemKind::Wheel;
}

bool IsGeneralCode(const ResourceManager& rss, const std::string& code) {
  return rss.GetGeneralInfo(code) != nullptr;
}

int GradeOf(const ResourceManager& rss, const std::string& code) {
  // Other kinds get grade 0 before the display row is looked up.
  if (!HasGradeLevels(KindOf(code))) return 0;
  const ItemInfo* row = lobby::ItemDisplayRow(rss, code);
  return row == nullptr ? 0 : row->itemGrade;
}

int StartLevel(const ResourceManager& rss, const std::string& code) {
  return rss.GetStartLevel(code);
}

int CapLevel(const ResourceManager& rss, const std::string& code) {
  // Start level 10 with grade 3 gives 10 + 5 × 3 = 25. Without a display row the grade is 0, so
  // the cap is the start level itself.
  return StartLevel(rss, code) + kLevelsPerGrade * GradeOf(rss, code);
}

bool AtCap(const ResourceManager& rss, const std::string& code, int level) {
  // At or above: stored data and the level-up panels (whose own cap is higher) can leave an
  // item past start + 5 × grade, and such an item must not read as upgradable.
  return level >= CapLevel(rss, code);
}

bool CanRaise(const ResourceManager& rss, const std::string& code, int level, int accountLevel) {
  // Both limits are strict: with a cap of 25, an item at level 24 can be raised at account level
  // 25 but not at 24.
  return !AtCap(rss, code, level) && level < accountLevel;
}

std::string LevelLabel(const ResourceManager& rss, const std::string& code, int level) {
  if (HasGradeLevels(KindOf(code)))
    return AtCap(rss, code, level) ? "lv.Max" : "lv." + std::to_string(level);
  return level >= kMaxCardLevel ? "lvMax" : "lv." + std::to_string(level);
}

std::optional<LevelCost> LevelRow(const ResourceManager& rss, const std::string& code, int level) {
  switch (KindOf(code)) {
    // Each kind has its own table, and a null row means that table has no such level. Body and
    // wheel rows fill the sale price with 0.
    case EItemKind::Weapon:
      if (const LevelWpExp* row = rss.GetWeaponExpPreset(level))
        return LevelCost{level, row->nutValue, row->brandValue, row->weaponParts, row->sellPrice};
      return std::nullopt;
    case EItemKind::Body:
      if (const LevelExp* row = rss.GetBodyExpPreset(level))
        return LevelCost{level, row->nutValue, row->brandValue, row->parts, 0};
      return std::nullopt;
    case EItemKind::Wheel:
      if (const LevelExp* row = rss.GetWheelExpPreset(level))
        return LevelCost{level, row->nutValue, row->brandValue, row->parts, 0};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

int NextStepLevel(const ResourceManager& rss, const InvenItem& item) {
  // A card of pieces ignores its stored level and aims at the start level; a complete item at
  // level 12 aims at 13.
  return item.isCompleteItem ? item.level + 1 : StartLevel(rss, item.itemcode);
}

std::optional<LevelCost> NextStepCost(const ResourceManager& rss, const InvenItem& item) {
  return LevelRow(rss, item.itemcode, NextStepLevel(rss, item));
}

}  // namespace equip

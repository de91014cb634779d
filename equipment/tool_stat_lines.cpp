/*
 * Turns a tool type and a stat row into up to three label and value texts through one constant
 * table. The type picks a table row, and each entry there names the field to read from the given
 * data. Supporting another type means extending the table in enum order, because the position is
 * the lookup key.
 */
#include "equipment/tool_stat_lines.h"

#include "equipment/equip_rules.h"

namespace equip {

namespace {

// The factor is a pointer to a member, so the table is fixed at compile time and works with
// whichever stat row is passed in.
struct Line {
  const char* title;
  float ToolData::*factor;
};

// The null factor is what marks a line as unused.
constexpr Line kNone{"", nullptr};
constexpr Line kHealth{"체력", &ToolData::healthPoint};
constexpr Line kDefence{"방어력", &ToolData::defensivePower};
constexpr Line kAttack{"공격력", &ToolData::attackDamage};
constexpr Line kSpeed{"공격속도", &ToolData::fireInterval};
constexpr Line kPenetration{"방어관통력", &ToolData::defensePenetration};
constexpr Line kProjectile{"발사체속도", &ToolData::projectileSpeed};
constexpr Line kRange{"공격범위", &ToolData::explosionRange};
constexpr Line kMove{"이동속도", &ToolData::moveSpeed};
constexpr Line kRotation{"회전속도", &ToolData::rotationSpeed};
constexpr Line kMoney{"재화증가", &ToolData::getMoney};
constexpr Line kExp{"경험치증가", &ToolData::getExp};

/// By tool type 1 (Knife) to 13 (Hydraulic).
constexpr std::array<std::array<Line, 3>, 13> kLines{{
    {kHealth, kDefence, kAttack},          // Knife
    {kHealth, kAttack, kSpeed},            // Fuel
    {kAttack, kPenetration, kProjectile},  // Bomb
    {kAttack, kProjectile, kRange},        // Rocket
    {kAttack, kPenetration, kSpeed},       // Bullet
    {kHealth, kAttack, kPenetration},      // Energy
    {kHealth, kMove, kNone},               // Engine
    {kHealth, kDefence, kNone},            // Shield
    {kMove, kRotation, kNone},             // Transmission
    {kMoney, kExp, kNone},                 // Collector
    {kHealth, kMove, kRotation},           // Gear
    {kDefence, kMove, kRotation},          // Roller
    {kHealth, kDefence, kMove},            // Hydraulic
}};

}  // namespace

std::optional<std::array<ToolStatLine, 3>> ToolStatLines(EToolType type, const ToolData& data) {
  // Knife (1) gives index 0 and Hydraulic (13) gives 12; None falls below 0 and is refused.
  const int index = static_cast<int>(type) - 1;
  if (index < 0 || index >= static_cast<int>(kLines.size())) return std::nullopt;
  std::array<ToolStatLine, 3> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Line& line = kLines[static_cast<std::size_t>(index)][i];
    // Skipping leaves both strings empty, so a panel writing all three lines wipes the old third
    // one.
    if (line.factor == nullptr) continue;
    out[i] = {line.title, FactorText(data.*(line.factor))};
  }
  return out;
}

}  // namespace equip

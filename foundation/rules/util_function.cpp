/*
 * Works out damage, combat power, stat rows, item ids and layout values from its arguments and the
 * tables, keeping no state between calls. A machine's power takes the same path for each part: the
 * table row is scaled by its level preset, that copy is scaled by its linked tools, and the result
 * is turned into a whole number and added to the total. The level and tool steps return copies, so
 * the shared table rows stay unchanged. Float results become integers through one saturating
 * conversion.
 */
#include "foundation/rules/util_function.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/anim/sprite_renderer.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"

namespace {

// How many redraws GetID makes before it walks the window for a free id (only reachable when
// the clock stands still and the window is nearly full).
constexpr int kMaxIdDraws = 1000;
// Draws fall in [0, 100000), so an id lies at most 99,999 ticks, just under 10 ms, ahead of the
// clock reading.
constexpr int kIdWindow = 100000;

// Turns a missing preset into an exception naming the table, class and level, such as "Tire level
// 7", before a null pointer can be read.
template <class Preset>
const Preset& RequirePreset(const Preset* preset, const char* table, int level,
                            const std::string& brand) {
  if (!preset) throw KeyNotFound(table, brand + " level " + std::to_string(level));
  return *preset;
}

// The copies keep every field but the tool kinds (and a wheel's type), as new rows have them.
WeaponData CopyForStats(const WeaponData& data) {
  WeaponData copy = data;
  copy.eToolType = WeaponData{}.eToolType;
  return copy;
}
WheelData CopyForStats(const WheelData& data) {
  WheelData copy = data;
  copy.eWheelType = WheelData{}.eWheelType;
  copy.eToolType = WheelData{}.eToolType;
  return copy;
}
BodyData CopyForStats(const BodyData& data) {
  BodyData copy = data;
  copy.eToolTypes = BodyData{}.eToolTypes;
  return copy;
}

// A factor of 1.2 turns 100 into 120; 0, a negative number or NaN leaves 100, so a tool column
// without a factor does not wipe out the stat.
void Scale(float& stat, float factor) {
  if (factor > 0) stat *= factor;
}

// The tool row of an owned tool id, or nullptr (with a warning) when no owned tool has it.
const ToolData* ToolOf(const ResourceManager& rss, std::int64_t id,
                       const UtilFunction::ToolCodeLookup& toolCode) {
  const std::string code = UtilFunction::GetToolItemCodeByID(id, toolCode);
  const ToolData* row = FindRow(rss.toolDataInfo.dicToolDataList, code);
  if (!row)
    kx::Debug::LogWarning("linked tool " + std::to_string(id) + " has no tool row; not applied");
  return row;
}

}  // namespace

// The range is tested before the cast because converting an out-of-range float to int is
// undefined. 2147483648 is exact as a float but one too large for int, hence >=; -2147483648 still
// fits and goes on to the cast. 3.9 gives 3 and -3.9 gives -3.
int UtilFunction::TruncToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Scales the damage by penetration over defence, then divides by a factor from the level gap. With
// damage 100, defence 50, penetration 25 and equal levels, the ratio is 0.5 and the divisor 2.5 /
// 2.5 = 1, so 50 is taken.
int UtilFunction::CalcDamage(float damage, float defensivePower, float defensePenetraition,
                             int attackerLevel, int defenderLevel) {
  // The negated test also sends NaN damage to 0.
  if (!(damage > 0)) return 0;
  float ratio;
  // Penetration above defence counts as full damage and no more: 80 against 50 gives 1, not 1.6.
  if (defensivePower - defensePenetraition < 0) {
    ratio = 1;
  } else if (defensivePower == 0 && defensePenetraition == 0) {
    // Handled apart because the division below would be 0/0.
    ratio = 0;
  } else {
    ratio = defensePenetraition / defensivePower;
  }
  float divisor;
  // A defender 5 levels higher gives 5 * 0.2 + 1 = 2, which halves the hit; an attacker 5 levels
  // higher gives 2.5 / 7.5, which triples it.
  if (attackerLevel < defenderLevel) {
    divisor = static_cast<float>(defenderLevel - attackerLevel) * 0.2f + 1.0f;
  } else {
    const float sum = static_cast<float>(attackerLevel) + 2.5f;
    divisor = 2.5f / (sum - static_cast<float>(defenderLevel));
  }
  const float taken = ratio * damage / divisor;
  const int result = TruncToInt(taken);
  return result == 0 ? 1 : result;
}

// Adds a tenth of the health to shots per second times firepower times a range factor. Health 100,
// interval 0.5, attack 20, penetration 10 and distance 30 give 10 + 2 * 30 * 1.5 = 100. The early
// return keeps the interval out of a division by zero.
int UtilFunction::GetWeaponCP(const WeaponData& d, int /*level*/) {
  if (d.fireInterval == 0) return 0;
  // With no attack the firepower term is 0/0; such a weapon hits for nothing, so it counts
  // only its health.
  const float fire =
      d.attackDamage == 0 ? 0.0f : d.attackDamage * (d.defensePenetration / d.attackDamage + 1.0f);
  const float range = (d.fireDistance - 5.0f) / 50.0f + 1.0f;
  const float cp = d.healthPoint / 10.0f + 1.0f / d.fireInterval * fire * range;
  return TruncToInt(cp);
}

// Defence 50 is the neutral point, where the armour factor is 1. Health 100, defence 150, moving
// speed 50 and rotation speed 10 give 1 * (1 * (100 * 2)) = 200.
int UtilFunction::GetBodyCP(const BodyData& d, int /*level*/) {
  const float armour = (d.defensivePower - 50.0f) / 100.0f + 1.0f;
  const float cp =
      d.RotationSpeed / 10.0f * ((d.movingSpeed / 100.0f + 0.5f) * (d.healthPoint * armour));
  return TruncToInt(cp);
}

// Defence weighs a third as much as for a body, and moving speed has no added 0.5, so a wheel with
// speed 0 has no power. Health 100, defence 350, speed 100 and rotation 180 give 0.5 * (1 * 200) =
// 100.
int UtilFunction::GetWheelCP(const WheelData& d, int /*level*/) {
  const float armour = (d.defensivePower - 50.0f) / 300.0f + 1.0f;
  const float cp = d.RotationSpeed / 360.0f * (d.movingSpeed / 100.0f * (d.healthPoint * armour));
  return TruncToInt(cp);
}

int UtilFunction::GetTotalCP(const ResourceManager& rss, const Machine& m,
                             const ToolCodeLookup& toolCode) {
  // Summed in 64 bits because a single part may already sit at the int limit; clamping waits until
  // the last weapon is added.
  std::int64_t total = 0;
  {
    const BodyData& row = rss.GetBodyData(m.body.key);
    const BodyData levelled =
        GetBodyDataWithLevel(rss, row, m.body.level, GetBodyBrandString(m.body.key));
    total += GetBodyCP(GetBodyDataWithTool(rss, levelled, m.body.linkTool, toolCode), 0);
  }
  {
    const WheelData& row = rss.GetWheelData(m.wheel.key);
    // The class must come from the table row: the levelled copy has its wheel type reset to the
    // default and would name the wrong class.
    const WheelData levelled =
        GetWheelDataWithLevel(rss, row, m.wheel.level, GetRailTypeString(row));
    total += GetWheelCP(GetWheelDataWithTool(rss, levelled, m.wheel.linkTool[0], toolCode), 0);
  }
  for (const MachinePart& weapon : m.weapons) {
    const WeaponData& row = rss.GetWeaponData(weapon.key);
    const WeaponData levelled =
        GetWeaponDataWithLevel(rss, row, weapon.level, GetWeaponTypeString(row));
    total += GetWeaponCP(GetWeaponDataWithTool(rss, levelled, weapon.linkTool[0], toolCode), 0);
  }
  if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(total);
}

// The word returned is the class GetTotalCP uses to look up level presets, so it must match the
// preset tables' spelling. Type 9 belongs with 6 and 7, while 8 stands alone.
std::string UtilFunction::GetWeaponTypeString(const WeaponData& data) {
  switch (static_cast<int>(data.eWeaponType)) {
    case 0:
    case 1:
    case 2:
      return "Bullet";
    case 3:
    case 4:
    case 5:
      return "Missile";
    case 6:
    case 7:
    case 9:
      return "Melee";
    case 8:
      return "Laser";
    default:
      return "";
  }
}

std::string UtilFunction::GetRailTypeString(const WheelData& data) {
  switch (static_cast<int>(data.eWheelType)) {
    case 0:
    case 1:
      return "Tire";
    case 2:
    case 3:
      return "Rail";
    case 4:
    case 5:
      return "Leg";
    default:
      return "";
  }
}

// "body_abc_01" gives "ABC"; with no second underscore the rest of the code is taken, so
// "body_abc" gives "ABC" too.
std::string UtilFunction::GetBodyBrandString(const std::string& itemCode) {
  const auto first = itemCode.find('_');
  if (first == std::string::npos) return "";
  const auto second = itemCode.find('_', first + 1);
  std::string brand = itemCode.substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // The unsigned cast is needed because toupper is undefined for negative char values.
  for (char& c : brand) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return brand;
}

WeaponData UtilFunction::GetWeaponDataWithLevel(const ResourceManager& rss, const WeaponData& data,
                                                int level, const std::string& brand) {
  const LevelWPInfo& p =
      RequirePreset(rss.GetWeaponLevelPreset(level, brand), "levelWeaponInfo", level, brand);
  // Presets hold factors, not finished values: health 200 with factor 1.5 becomes 300. Passing in
  // a row that is already levelled would apply them twice.
  WeaponData c = CopyForStats(data);
  c.healthPoint *= p.healthPoint;
  c.defensivePower *= p.defensivePower;
  c.attackDamage *= p.attackDamage;
  c.defensePenetration *= p.defensePenetration;
  c.rotationAngle *= p.rotationAngle;
  c.rotationSpeed *= p.rotationSpeed;
  // A factor below 1 shortens the wait between shots, which raises the result of GetWeaponCP.
  c.fireInterval *= p.fireInterval;
  c.fireDistance *= p.fireDistance;
  c.projectileSpeed *= p.projectileSpeed;
  c.explosionRange *= p.explosionRange;
  return c;
}

WheelData UtilFunction::GetWheelDataWithLevel(const ResourceManager& rss, const WheelData& data,
                                              int level, const std::string& brand) {
  const LevelWHInfo& p =
      RequirePreset(rss.GetWheelLevelPreset(level, brand), "levelWheelInfo", level, brand);
  WheelData c = CopyForStats(data);
  c.healthPoint *= p.healthPoint;
  c.defensivePower *= p.defensivePower;
  c.movingSpeed *= p.movingSpeed;
  c.RotationSpeed *= p.rotationSpeed;
  return c;
}

BodyData UtilFunction::GetBodyDataWithLevel(const ResourceManager& rss, const BodyData& data,
                                            int level, const std::string& brand) {
  const LevelBDInfo& p =
      RequirePreset(rss.GetBodyLevelPreset(level, brand), "levelBodyInfo", level, brand);
  BodyData c = CopyForStats(data);
  c.healthPoint *= p.healthPoint;
  c.defensivePower *= p.defensivePower;
  c.movingSpeed *= p.movingSpeed;
  c.RotationSpeed *= p.rotationSpeed;
  // Experience and money grow with the level too, though GetBodyCP does not read them.
  c.getExp *= p.getExp;
  c.getMoney *= p.getMoney;
  return c;
}

BodyData UtilFunction::GetBodyDataWithTool(const ResourceManager& rss, const BodyData& data,
                                           const std::array<std::int64_t, 4>& toolId,
                                           const ToolCodeLookup& toolCode) {
  BodyData c = CopyForStats(data);
  // Tools multiply one after another, so two factors of 1.1 give 1.21, not 1.2. An empty or
  // unknown slot is skipped without stopping the later ones.
  for (const std::int64_t id : toolId) {
    if (id == 0) continue;
    const ToolData* t = ToolOf(rss, id, toolCode);
    if (!t) continue;
    Scale(c.healthPoint, t->healthPoint);
    Scale(c.defensivePower, t->defensivePower);
    Scale(c.movingSpeed, t->moveSpeed);
    Scale(c.RotationSpeed, t->rotationSpeed);
    Scale(c.getExp, t->getExp);
    Scale(c.getMoney, t->getMoney);
  }
  return c;
}

WheelData UtilFunction::GetWheelDataWithTool(const ResourceManager& rss, const WheelData& data,
                                             std::int64_t toolId, const ToolCodeLookup& toolCode) {
  WheelData c = CopyForStats(data);
  if (toolId == 0) return c;
  if (const ToolData* t = ToolOf(rss, toolId, toolCode)) {
    Scale(c.healthPoint, t->healthPoint);
    Scale(c.defensivePower, t->defensivePower);
    Scale(c.movingSpeed, t->moveSpeed);
    Scale(c.RotationSpeed, t->rotationSpeed);
  }
  return c;
}

WeaponData UtilFunction::GetWeaponDataWithTool(const ResourceManager& rss, const WeaponData& data,
                                               std::int64_t toolId,
                                               const ToolCodeLookup& toolCode) {
  WeaponData c = CopyForStats(data);
  if (toolId == 0) return c;
  // Tools leave rotationAngle and fireDistance at their levelled values, so the range factor in
  // GetWeaponCP does not change with a tool.
  if (const ToolData* t = ToolOf(rss, toolId, toolCode)) {
    Scale(c.healthPoint, t->healthPoint);
    Scale(c.defensivePower, t->defensivePower);
    Scale(c.attackDamage, t->attackDamage);
    Scale(c.defensePenetration, t->defensePenetration);
    Scale(c.rotationSpeed, t->rotationSpeed);
    Scale(c.projectileSpeed, t->projectileSpeed);
    Scale(c.fireInterval, t->fireInterval);
    Scale(c.explosionRange, t->explosionRange);
  }
  return c;
}

std::int64_t UtilFunction::GetID(const UtcNow& now, const RandomRange& random,
                                 const IsOwnedId& owned) {
  for (int draw = 0; draw < kMaxIdDraws; ++draw) {
    const std::int64_t id = now() + random(0, kIdWindow);
    // Without an ownership test the first draw is returned, so the walk below can call owned
    // freely. Only ids already owned are seen: store a new item before asking for the next id.
    if (!owned || !owned(id)) return id;
  }
  // A clock that stands still with the window nearly full: take the first free id from the
  // window's start instead of drawing for ever.
  for (std::int64_t id = now();; ++id)
    if (!owned(id)) return id;
}

float UtilFunction::GetCellSize(float cuWidth, float leftPadding, float rightPadding, float gap,
                                float rowCount, float barSize) {
  // rowCount is the number of cells in one row, with one gap fewer than cells. Width 500, paddings
  // 10 and 10, gap 5, 4 cells and a bar of 25 leave 440, or 110 each.
  return (cuWidth - (leftPadding + rightPadding) - (rowCount - 1.0f) * gap - barSize) / rowCount;
}

float UtilFunction::GetDivideValue(float value, float max) {
  if (max == 0 || value == 0) return 0;
  // Not clamped: 150 of 100 gives 1.5.
  return value / max;
}

bool UtilFunction::IsVisible(const kx::SpriteRenderer& renderer, const kx::Camera& camera) {
  const kx::Transform& t = *renderer.transform();
  const kx::Vector3 p = t.position();
  const kx::Vector3 scale = t.lossyScale();
  // Half the width, made positive because a mirrored object has a negative scale, which would swap
  // the box's corners.
  const float hx = std::fabs(renderer.size.x * scale.x) * 0.5f;
  const float hy = std::fabs(renderer.size.y * scale.y) * 0.5f;
  // The axis-aligned box around the turned rectangle.
  const float radians = t.rotation() * 3.14159265f / 180.0f;
  const float c = std::fabs(std::cos(radians));
  const float s = std::fabs(std::sin(radians));
  // At 90 degrees c is about 0 and s is 1, so half extents of 2 by 1 become 1 by 2. The box is
  // centred on the object's position.
  const float ex = c * hx + s * hy;
  const float ey = s * hx + c * hy;
  return camera.IsVisible({p.x - ex, p.y - ey}, {p.x + ex, p.y + ey});
}

#pragma once
// The game's number rules: the damage rule, combat power, levelled and tool-modified stat rows,
// new item ids and two layout helpers. All stat arithmetic is single-precision, each operation in
// the order written (the build forbids fused multiply-adds).
//
// The rules read tables through the ResourceManager passed in, and the player's owned items
// through small callables, so that they stay free of the player record's types: the state
// holder passes `ToolCodeLookup` (owned tool id -> its item code, "" when none) and, for GetID,
// a test of every owned id.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tables/item_rows.h"

class ResourceManager;
namespace kx {
class Camera;
class SpriteRenderer;
}  // namespace kx

class UtilFunction final {
 public:
  /// The item code of the owned tool with this id, or "" when the player owns none.
  using ToolCodeLookup = std::function<std::string(std::int64_t id)>;
  /// The current UTC time in its 64-bit encoding (ticks of 100 ns since 0001-01-01, bit 62 set).
  using UtcNow = std::function<std::int64_t()>;
  /// A whole number drawn uniformly from [a, b).
  using RandomRange = std::function<int(int a, int b)>;
  /// True when an owned item of any kind (bodies, wheels, weapons, tools, ...) carries this id.
  using IsOwnedId = std::function<bool(std::int64_t id)>;

  /// One part of the assembled machine: item code, level and linked tool ids (wheel and weapons
  /// use entry 0). Mirrors the assembly record's equipped entries.
  struct MachinePart {
    std::string key;
    int level = 0;
    std::array<std::int64_t, 4> linkTool{};
  };
  struct Machine {
    MachinePart body;
    MachinePart wheel;
    std::vector<MachinePart> weapons;  // in the assembly's slot order
  };

  UtilFunction() = delete;

  /// Damage a part takes from one hit; every positive hit takes at least 1. Never undefined:
  /// a result beyond the 32-bit range saturates.
  static int CalcDamage(float damage, float defensivePower, float defensePenetraition,
                        int attackerLevel, int defenderLevel);

  /// Combat power of the row passed in (the level takes no part). A weapon with no fire interval
  /// has 0; a weapon with no attack counts only its health.
  static int GetWeaponCP(const WeaponData& data, int level);
  static int GetBodyCP(const BodyData& data, int level);
  static int GetWheelCP(const WheelData& data, int level);
  /// Combat power of an assembled machine: each part levelled, then tool-scaled, summed
  /// (saturating at the 32-bit range). Throws KeyNotFound for a code the stat tables lack.
  static int GetTotalCP(const ResourceManager& rss, const Machine& machine,
                        const ToolCodeLookup& toolCode);

  /// "Bullet", "Missile", "Melee", "Laser" by weapon type; "" for any other value.
  static std::string GetWeaponTypeString(const WeaponData& data);
  /// "Tire", "Rail", "Leg" by wheel type; "" for any other value.
  static std::string GetRailTypeString(const WheelData& data);
  /// A body's level class: the second "_" part of its code, upper-cased ("" when there is none).
  static std::string GetBodyBrandString(const std::string& itemCode);

  /// New rows scaled by the level preset of (level, class `brand`); the given row is unchanged.
  /// An unknown class scales every stat to 0; a level its list lacks throws KeyNotFound.
  static WeaponData GetWeaponDataWithLevel(const ResourceManager& rss, const WeaponData& data,
                                           int level, const std::string& brand);
  static WheelData GetWheelDataWithLevel(const ResourceManager& rss, const WheelData& data,
                                         int level, const std::string& brand);
  static BodyData GetBodyDataWithLevel(const ResourceManager& rss, const BodyData& data, int level,
                                       const std::string& brand);

  /// New rows scaled by the linked tools (zero ids apply nothing; factors of 0 or below leave a
  /// stat). An id no owned tool has applies nothing and logs a warning.
  static BodyData GetBodyDataWithTool(const ResourceManager& rss, const BodyData& data,
                                      const std::array<std::int64_t, 4>& toolId,
                                      const ToolCodeLookup& toolCode);
  static WheelData GetWheelDataWithTool(const ResourceManager& rss, const WheelData& data,
                                        std::int64_t toolId, const ToolCodeLookup& toolCode);
  static WeaponData GetWeaponDataWithTool(const ResourceManager& rss, const WeaponData& data,
                                          std::int64_t toolId, const ToolCodeLookup& toolCode);

  static std::string GetToolItemCodeByID(std::int64_t id, const ToolCodeLookup& toolCode) {
    return toolCode ? toolCode(id) : std::string();
  }

  /// A new item id: the encoded UTC time plus a number from 0 to 99,999, drawn again (new time,
  /// new number) while it equals the id of any owned item.
  static std::int64_t GetID(const UtcNow& now, const RandomRange& random, const IsOwnedId& owned);
  /// The 64-bit encoding of a UTC date-time from its tick count.
  static std::int64_t EncodeUtcTicks(std::int64_t ticks) { return ticks | (std::int64_t{1} << 62); }

  /// Width of one cell of a grid row.
  static float GetCellSize(float cuWidth, float leftPadding, float rightPadding, float gap,
                           float rowCount, float barSize);
  /// The fill ratio of a gauge; 0 when either value is 0.
  static float GetDivideValue(float value, float max);

  /// True when the renderer's world bounding box (its sprite rectangle, scaled and turned with
  /// its object) lies at least partly inside the camera's view; touching the edge counts.
  static bool IsVisible(const kx::SpriteRenderer& renderer, const kx::Camera& camera);

  /// Truncation toward zero to a 32-bit integer without undefined behaviour: NaN gives 0 and a
  /// value beyond the range gives the nearest end.
  static int TruncToInt(float value);
};

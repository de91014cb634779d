#pragma once
// Rules every equipment page, panel and pop-up shares (and the shop reuses): the cost lines, the
// grade marks (badges and the five yellow + five purple stars), the brand table, the kinds of
// item codes and the level rules of weapons, bodies and wheels. Pure rules over the tables and
// the player record; nothing here writes a row or a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class InvenItem;
class LobbyUI;
class ResourceManager;
class UserData;

namespace equip {

// --- cost lines -----------------------------------------------------------------------------

/// An amount of nuts, stones or combat power as the pages write it ("{0:#,###}": commas every
/// three digits; 0 gives "").
std::string FormatAmount(std::int64_t amount);

/// "held / cost" for nuts and stones: a held 0 reads "<color=red>0</color> / cost", a held
/// amount below the cost is wrapped in "<color=red>" and "</color>"; both amounts formatted by
/// FormatAmount (a cost of 0 prints empty).
std::string CostLine(std::int64_t held, std::int64_t cost);

/// "held / cost" for pieces: plain decimals, the held count in red when below the cost.
std::string PieceLine(std::int64_t held, std::int64_t cost);

/// A tool's stat factor as the tool pages write it: the general form of a 32-bit float, at most
/// seven significant digits, trailing zeros dropped, no grouping (1.5 reads "1.5", 2 reads "2").
std::string FactorText(float factor);

// --- grade marks ----------------------------------------------------------------------------

/// Stars in each of the two rows.
inline constexpr int kStarsPerRow = 5;
/// The highest grade the two rows can show; a higher grade shows as this one.
inline constexpr int kMaxStarGrade = 2 * kStarsPerRow;

/// Which stars a grade lights: purple stars [0, purple) and yellow stars
/// [yellowBegin, yellowEnd). Grades 1 to 5 light the first g yellow; 6 to 10 light g - 5 purple
/// then yellow up to five in all; below 1 none; above 10 as 10.
struct GradeStars {
  int purple = 0;
  int yellowBegin = 0;
  int yellowEnd = 0;

  bool operator==(const GradeStars&) const = default;
};
GradeStars StarsOf(int grade);

/// Hides every star of both rows, then shows those of StarsOf(grade); a row shorter than five
/// shows the stars it has. Unassigned entries are skipped.
void ShowGradeStars(const std::vector<kx::Ref<kx::GameObject>>& yellow,
                    const std::vector<kx::Ref<kx::GameObject>>& purple, int grade);

/// The badge a grade shows: grade - 1, clamped to the last badge; nothing for a grade below 1
/// or no badges.
std::optional<std::size_t> BadgeIndex(int grade, std::size_t badgeCount);

/// Hides every badge, then shows the one of BadgeIndex.
void ShowGradeBadge(const std::vector<kx::Ref<kx::GameObject>>& badges, int grade);

// --- brands ---------------------------------------------------------------------------------

/// One brand of the four: its code text, its stone field on the player record, the stone icon
/// (a GetUIImage name) and the lobby's emblem sprite field.
struct Brand {
  std::string_view code;
  std::int64_t UserData::*stones;
  std::string_view stoneIcon;
  std::string LobbyUI::*emblem;
};

/// "KMD", "IMT", "288", "SVH" in that order.
const std::vector<Brand>& Brands();
/// The brand of that text as written; nullptr outside the four (such items pay no stones).
const Brand* FindBrand(std::string_view brand);
/// The player's stones of that brand; nullptr outside the four.
std::int64_t* BrandStones(UserData& user, std::string_view brand);
const std::int64_t* BrandStones(const UserData& user, std::string_view brand);

// --- item codes -----------------------------------------------------------------------------

/// The kind a code's first "_" part gives; a general's code is its name (no "_" kind).
enum class EItemKind { Other, Weapon, Body, Wheel, Tool, Item };

EItemKind KindOf(std::string_view code);
/// Part `index` of the code split at "_" ("" when it has fewer parts).
std::string CodePart(std::string_view code, std::size_t index);
/// The brand of a weapon, body or wheel code: its second part, as written.
std::string BrandOf(std::string_view code);
/// True for a weapon, body or wheel code (the kinds with a grade, a start level and levels).
bool HasGradeLevels(EItemKind kind);
/// True when the general table has a row of that code.
bool IsGeneralCode(const ResourceManager& rss, const std::string& code);

// --- levels of weapons, bodies and wheels ---------------------------------------------------

/// Levels a grade adds above the start level.
inline constexpr int kLevelsPerGrade = 5;
/// The level at which a tool or general card reads "lvMax".
inline constexpr int kMaxCardLevel = 59;

/// `itemGrade` of the code's display row (weapon, body or wheel); 0 without one.
int GradeOf(const ResourceManager& rss, const std::string& code);
/// ResourceManager::GetStartLevel.
int StartLevel(const ResourceManager& rss, const std::string& code);
/// start + 5 × grade.
int CapLevel(const ResourceManager& rss, const std::string& code);
/// At or above the cap: level - start >= 5 × grade (stored data may hold a level above it).
bool AtCap(const ResourceManager& rss, const std::string& code, int level);
/// A complete item may be raised: below its cap and below the account level.
bool CanRaise(const ResourceManager& rss, const std::string& code, int level, int accountLevel);

/// The card's level label: weapons, bodies and wheels "lv.Max" at or above the cap; others
/// "lvMax" at level 59 or above; otherwise "lv." and the level.
std::string LevelLabel(const ResourceManager& rss, const std::string& code, int level);

/// What reaching a level costs, from the row of that level in the kind's level table.
struct LevelCost {
  int level = 0;
  std::int64_t nuts = 0;
  std::int64_t stones = 0;
  std::int64_t pieces = 0;
  /// Weapons only: the sale price at this level before the grade multiplies it.
  std::int64_t sellPrice = 0;

  bool operator==(const LevelCost&) const = default;
};

/// The row of `level` in the level table of the code's kind; nothing for another kind or a
/// level the table lacks.
std::optional<LevelCost> LevelRow(const ResourceManager& rss, const std::string& code, int level);
/// The level the next step leads to: level + 1 for a complete item, the start level for a
/// card of pieces (making).
int NextStepLevel(const ResourceManager& rss, const InvenItem& item);
/// LevelRow of NextStepLevel; nothing when the row is missing (no further step).
std::optional<LevelCost> NextStepCost(const ResourceManager& rss, const InvenItem& item);

}  // namespace equip

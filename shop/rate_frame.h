#pragma once
// One row of the gacha rate pop-up: an item's name, its grade in stars, its brand and the chance
// of drawing it from the pool.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "foundation/tables/table_enums.h"

class RateFrame final : public kx::Component {
 public:
  // --- fields, in the row's order -------------------------------------------------------------
  /// Five purple stars, then five yellow ones, in display order.
  std::vector<kx::Ref<kx::GameObject>> objGetPurpleGrade;
  std::vector<kx::Ref<kx::GameObject>> objGetYellowGrade;
  kx::Ref<kx::Text> brandText;
  kx::Ref<kx::Text> nameText;
  kx::Ref<kx::Text> rateText;

  /// Fills the row for `itemCode` of the pool `type` (a weapon, body, wheel or tool code or a
  /// general's key) and shows it. Rows the tables lack leave their parts as they were, logged.
  void SetRateFrame(EGachaType type, std::string itemCode);
  /// The stars of a grade (see equip::StarsOf); 0 shows none.
  void SetObjGradeView(int grade);
  /// Shows the brand's display name, or hides the line for any text outside the four brands.
  void SetBrandText(std::string brand);

  /// The display name of a brand code; "" outside the four.
  static std::string BrandDisplayName(const std::string& brand);
  /// A pool entry's chance as the row writes it: a plain decimal number and "%".
  static std::string RateText(float percent);
};

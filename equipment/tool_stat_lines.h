#pragma once
// The three stat lines a tool's info panel shows, by the kind of part the tool fits: a fixed
// Korean label and the factor of the tool's stat row it names. The tools page and the tool-link
// sub-pages write their panels from this one table.

#include <array>
#include <optional>
#include <string>

#include "foundation/tables/item_rows.h"
#include "foundation/tables/table_enums.h"

namespace equip {

/// One line: its label and the factor's text (equip::FactorText); both "" for an unused line.
struct ToolStatLine {
  std::string title;
  std::string value;

  bool operator==(const ToolStatLine&) const = default;
};

/// The lines of a tool of `type` with stat row `data`; nothing for None or a value outside
/// Knife..Hydraulic (the panel then keeps what it shows).
std::optional<std::array<ToolStatLine, 3>> ToolStatLines(EToolType type, const ToolData& data);

}  // namespace equip

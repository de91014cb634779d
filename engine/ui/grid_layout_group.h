#pragma once
// Lays out the active children of its object in a grid of equal cells, in sibling order, row
// by row from the upper left: each child gets anchors and pivot at the cell's upper left
// (anchors (0, 1)), size cellSize and its place. The grid runs in the layout pass (each frame
// before the pointer events and before rendering, or Canvas::ForceUpdateCanvases).
//
// Columns: Flexible fits as many as the width allows (at least 1); FixedColumnCount uses
// constraintCount; FixedRowCount uses as many columns as constraintCount rows need. The block of
// cells is placed in the padded rectangle by childAlignment.

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/ui/text.h"

namespace kx {

/// Inner margins of a layout group, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};
/// Stored as { "left": 0, "right": 0, "top": 0, "bottom": 0 } (missing keys are 0).
void to_json(nlohmann::json& j, const RectOffset& r);
void from_json(const nlohmann::json& j, RectOffset& r);

class GridLayoutGroup final : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  Text::Anchor childAlignment = Text::Anchor::UpperLeft;

  /// Columns and rows for `childCount` children in the current width.
  void GridShape(int childCount, int* columns, int* rows) const;
  /// The size that shows every child: padding plus the cells and spacing.
  Vector2 PreferredSize() const;
  /// Places the children now.
  void SetLayout();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int LaidOutChildCount() const;
};

NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Constraint,
                             {{GridLayoutGroup::Constraint::Flexible, "Flexible"},
                              {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                              {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}})

}  // namespace kx

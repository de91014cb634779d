/*
 * Arranges child rectangles in equal cells. GridShape turns a child count into columns and rows;
 * PreferredSize makes a size of them for a fitter, and SetLayout makes positions. Both count
 * children through LaidOut, so an inactive child takes no cell in either.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/live_count.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace kx {

KX_COMPONENT(GridLayoutGroup, padding, cellSize, spacing, constraint, constraintCount,
             childAlignment);

void to_json(nlohmann::json& j, const RectOffset& r) {
  j = {{"left", r.left}, {"right", r.right}, {"top", r.top}, {"bottom", r.bottom}};
}

void from_json(const nlohmann::json& j, RectOffset& r) {
  // Anything but an object is refused with a message that shows the expected form.
  if (!j.is_object())
    throw nlohmann::json::type_error::create(
        302, "expected { \"left\", \"right\", \"top\", \"bottom\" }, found " + j.dump(), &j);
  r.left = j.value("left", 0);
  r.right = j.value("right", 0);
  r.top = j.value("top", 0);
  r.bottom = j.value("bottom", 0);
}

namespace {

bool LaidOut(const Transform& child) {
  // Looks at the child's own switch, so children still count while a parent is inactive.
  return child.gameObject()->activeSelf() && dynamic_cast<const RectTransform*>(&child) != nullptr;
}

}  // namespace

void GridLayoutGroup::Awake() {
  gameObject()->AddComponent<RectTransform>();
}

void GridLayoutGroup::OnEnable() {
  ++LiveCount<GridLayoutGroup>();
  UiLayout::JoinDriver(*this);
}

void GridLayoutGroup::OnDisable() {
  --LiveCount<GridLayoutGroup>();
  UiLayout::LeaveDriver(*this);
}

int GridLayoutGroup::LaidOutChildCount() const {
  int n = 0;
  for (std::size_t i = 0; i < transform()->childCount(); ++i)
    if (LaidOut(*transform()->GetChild(i))) ++n;
  return n;
}

void GridLayoutGroup::GridShape(int childCount, int* columns, int* rows) const {
  // At least 1, which keeps the bounds of the clamp below in order.
  const int n = std::max(childCount, 1);
  int cols = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = std::max(constraintCount, 1);
      break;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
      cols = (n + std::max(constraintCount, 1) - 1) / std::max(constraintCount, 1);
      break;
    case Constraint::Flexible: {
      const auto* rt = dynamic_cast<const RectTransform*>(transform());
      const float width = rt != nullptr ? rt->size().x : 0.0f;
      // k cells have only k - 1 gaps, so one spacing is added to the width before dividing. Width
      // 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. A step of 0
      // or less keeps one column.
      const float step = cellSize.x + spacing.x;
      // A little slack so a width made for exactly k cells gives k columns.
      if (step > 0.0f)
        cols = static_cast<int>(std::floor(
            (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / step));
      cols = std::clamp(cols, 1, n);
      break;
    }
  }
  *columns = cols;
  *rows = constraint == Constraint::FixedRowCount ? std::max(constraintCount, 1)
                                                  : (childCount + cols - 1) / cols;
  // FixedRowCount would otherwise report its rows even for an empty grid.
  if (childCount == 0) *rows = 0;
}

Vector2 GridLayoutGroup::PreferredSize() const {
  int cols = 0, rows = 0;
  GridShape(LaidOutChildCount(), &cols, &rows);
  if (constraint == Constraint::Flexible) cols = std::max(cols, 1);
  // The zero case avoids counting a gap of -1.
  const auto span = [](int count, float cell, float gap) {
    return count > 0 ? static_cast<float>(count) * cell + static_cast<float>(count - 1) * gap
                     : 0.0f;
  };
  return {static_cast<float>(padding.horizontal()) + span(cols, cellSize.x, spacing.x),
          static_cast<float>(padding.vertical()) + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (self == nullptr) return;
  const int n = LaidOutChildCount();
  if (n == 0) return;
  int cols = 0, rows = 0;
  GridShape(n, &cols, &rows);
  // Only used columns count for alignment: 2 children in 4 fixed columns are centred as a block of
  // 2, while PreferredSize still reserves 4.
  const int usedCols = std::min(cols, n);
  const int usedRows = (n + cols - 1) / cols;
  const Vector2 block{
      static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
      static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
  const Vector2 size = self->size();
  // Negative when the block is larger than the padded rectangle; centring then lets it stick out
  // equally on both sides.
  const Vector2 room{size.x - static_cast<float>(padding.horizontal()) - block.x,
                     size.y - static_cast<float>(padding.vertical()) - block.y};
  // Relies on anchors being numbered row by row, three to a row: 5 gives column 2 and row 1, so
  // alignX 1 and alignY 0.5.
  const int a = static_cast<int>(childAlignment);
  const float alignX = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
  const float alignY = static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
  const float startX = static_cast<float>(padding.left) + room.x * alignX;
  const float startY = static_cast<float>(padding.top) + room.y * alignY;

  int index = 0;
  for (std::size_t i = 0; i < transform()->childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(transform()->GetChild(i));
    if (child == nullptr || !LaidOut(*child)) continue;
    const int col = index % cols;
    const int row = index / cols;
    ++index;
    const float x = startX + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float y = startY + static_cast<float>(row) * (cellSize.y + spacing.y);
    // With both anchors on one point, sizeDelta is the child's whole size, whatever the parent
    // measures.
    child->anchorMin = child->anchorMax = {0.0f, 1.0f};
    child->sizeDelta = cellSize;
    // The position is that of the pivot and y points up, while rows count down. A cell of height
    // 100 at y 110 with pivot 0.5 lands at -(110 + 50) = -160.
    child->anchoredPosition = {x + cellSize.x * child->pivot.x,
                               -(y + cellSize.y * (1.0f - child->pivot.y))};
  }
}

}  // namespace kx

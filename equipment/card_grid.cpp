/*
 * Shows a long scrolling list with cards only for the lines near the view, recycling those that
 * scroll out. SetUp supplies templates and callbacks and must precede Build, which sizes the
 * content for a count; UpdateView then runs every LateUpdate to release rows that left the view
 * and create those that entered. A card is either in built_ under its row or parked in spare_
 * under its template kind. A row here is an item's index, while a line is one horizontal run of
 * columns_ cards.
 */
#include "equipment/card_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

KX_COMPONENT(CardGrid, marginRows);

void CardGrid::Awake() {
  // Content() needs a RectTransform as this object's transform; without one Build stops before
  // placing anything.
  gameObject()->AddComponent<kx::RectTransform>();
}

void CardGrid::SetUp(std::vector<kx::Ref<kx::GameObject>> templates, KindFn kind, MadeFn made,
                     FillFn fill, ReleaseFn release) {
  templates_ = std::move(templates);
  kind_ = std::move(kind);
  made_ = std::move(made);
  fill_ = std::move(fill);
  release_ = std::move(release);
  // The grid places the cards and sizes the content itself from here on.
  if (auto* layout = gameObject()->GetComponent<kx::GridLayoutGroup>()) layout->SetEnabled(false);
  if (auto* fitter = gameObject()->GetComponent<kx::ContentSizeFitter>()) fitter->SetEnabled(false);
  if (!spareHolder_) {
    kx::GameObject* holder = kx::GameObject::Create("Spare");
    holder->transform()->SetParent(transform(), false);
    // The inactive holder hides parked cards without changing their own active flags, so TakeCard
    // only has to move them back.
    holder->SetActive(false);
    spareHolder_ = holder;
  }
}

kx::RectTransform* CardGrid::Content() const {
  return dynamic_cast<kx::RectTransform*>(transform());
}

kx::ScrollRect* CardGrid::Scroller() {
  if (!scrollerLooked_) {
    // Marked before the search, so a failed one is not repeated every frame. A scroll view added
    // above later is therefore not noticed.
    scrollerLooked_ = true;
    // The nearest scroll view above that scrolls this content.
    for (kx::Transform* t = transform()->parent(); t != nullptr; t = t->parent())
      if (auto* scroll = t->gameObject()->GetComponent<kx::ScrollRect>();
          scroll != nullptr && scroll->content.Get() == Content()) {
        scroller_ = scroll;
        break;
      }
  }
  return scroller_.Get();
}

void CardGrid::ReadShape() {
  // SetUp disabled this layout, but it remains the source of cell size, spacing and padding.
  // Changes to it take effect at the next Build.
  const auto* layout = gameObject()->GetComponent<kx::GridLayoutGroup>();
  if (layout == nullptr) return;
  int rows = 0;
  // Asks for at least one card so that an empty list still yields a usable shape; the column count
  // is kept at 1 or more because later code divides by it.
  layout->GridShape(static_cast<int>(std::max<std::size_t>(count_, 1)), &columns_, &rows);
  columns_ = std::max(columns_, 1);
  cellW_ = layout->cellSize.x;
  cellH_ = layout->cellSize.y;
  gapX_ = layout->spacing.x;
  gapY_ = layout->spacing.y;
  padLeft_ = static_cast<float>(layout->padding.left);
  padTop_ = static_cast<float>(layout->padding.top);
  padBottom_ = static_cast<float>(layout->padding.bottom);
}

// Gives the view's edges as depths below the content's top, in content units: with the content top
// at 0 and view corners at y -200 and -800, top is 200 and bottom 800.
bool CardGrid::ViewDepths(float* top, float* bottom) {
  kx::ScrollRect* scroll = Scroller();
  kx::RectTransform* content = Content();
  if (scroll == nullptr || content == nullptr) return false;
  kx::RectTransform* view = scroll->viewport.Get();
  if (view == nullptr) view = dynamic_cast<kx::RectTransform*>(scroll->transform());
  if (view == nullptr) return false;
  view->ForceUpdateRectTransforms();
  content->ForceUpdateRectTransforms();
  kx::Vector3 corners[4];
  view->GetWorldCorners(corners);
  float lo = INFINITY;
  float hi = -INFINITY;
  for (const kx::Vector3& corner : corners) {
    const float y = content->InverseTransformPoint(corner).y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  const float contentTop = content->rect().yMax();
  *top = contentTop - hi;
  *bottom = contentTop - lo;
  return true;
}

kx::GameObject* CardGrid::CardAt(std::size_t row) const {
  const auto it = built_.find(row);
  return it != built_.end() ? it->second.card.Get() : nullptr;
}

void CardGrid::ReleaseRow(std::size_t row) {
  const auto it = built_.find(row);
  if (it == built_.end()) return;
  const Built built = it->second;
  // Erased before the release callback runs, so CardAt no longer finds the row from inside it.
  built_.erase(it);
  kx::GameObject* card = built.card.Get();
  if (card == nullptr) return;  // destroyed by someone else
  if (release_) release_(card, row);
  if (kx::GameObject* holder = spareHolder_.Get())
    card->transform()->SetParent(holder->transform(), false);
  spare_[built.kind].emplace_back(card);
}

kx::GameObject* CardGrid::TakeCard(std::size_t kind, std::size_t row) {
  std::vector<kx::Ref<kx::GameObject>>& parked = spare_[kind];
  while (!parked.empty()) {
    kx::GameObject* card = parked.back().Get();
    parked.pop_back();
    if (card == nullptr) continue;
    card->transform()->SetParent(transform(), false);
    return card;
  }
  // With no usable template the row stays out of built_, and UpdateView tries it again on its next
  // pass.
  if (kind >= templates_.size() || !templates_[kind]) return nullptr;
  kx::GameObject* card = kx::Object::Instantiate(templates_[kind].Get(), transform());
  if (card == nullptr) return nullptr;
  card->SetActive(true);
  // Runs once per new card, not when a parked one is reused, so anything that depends on the row
  // belongs in fill_.
  if (made_) made_(card, row);
  return card;
}

void CardGrid::Place(kx::GameObject* card, std::size_t row) const {
  auto* rect = dynamic_cast<kx::RectTransform*>(card->transform());
  if (rect == nullptr) return;
  const auto column = static_cast<float>(row % static_cast<std::size_t>(columns_));
  const auto line = static_cast<float>(row / static_cast<std::size_t>(columns_));
  const float x = padLeft_ + column * (cellW_ + gapX_);
  const float y = padTop_ + line * (cellH_ + gapY_);
  rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
  rect->sizeDelta = {cellW_, cellH_};
  // Converts the cell's top-left corner to the pivot, with y negative downwards. With padding 5,
  // cells 100 wide and a gap of 10, column 1 starts at 115, and a centred pivot puts x at 165.
  rect->anchoredPosition = {x + cellW_ * rect->pivot.x, -(y + cellH_ * (1.0f - rect->pivot.y))};
}

// Every card is parked first, because a row may now stand for another item or kind; the visible
// rows are then filled afresh from the parked cards.
void CardGrid::Build(std::size_t count) {
  while (!built_.empty()) ReleaseRow(built_.begin()->first);
  count_ = count;
  ReadShape();
  kx::RectTransform* content = Content();
  if (content == nullptr) return;
  // Rounds up: 9 cards in 4 columns need 3 lines. With cells 80 high, gaps of 10 and padding 5
  // above and below, the height is 10 + 240 + 20 = 270.
  const std::size_t lines =
      (count_ + static_cast<std::size_t>(columns_) - 1) / static_cast<std::size_t>(columns_);
  const float height = padTop_ + padBottom_ + static_cast<float>(lines) * cellH_ +
                       static_cast<float>(lines > 0 ? lines - 1 : 0) * gapY_;
  content->SetSizeWithCurrentAnchors(kx::RectTransform::Axis::Vertical, height);
  // Keep the scroll position while it still fits the rows (fewer rows pull the view back up).
  float top = 0.0f;
  float bottom = 0.0f;
  if (ViewDepths(&top, &bottom)) {
    // The greatest depth the view's top may have: a height of 270 and a view 200 tall allow 70, so
    // a top at 150 is pulled back by 80.
    const float deepest = std::max(0.0f, height - (bottom - top));
    if (top > deepest) {
      content->anchoredPosition.y -= top - deepest;
      content->ForceUpdateRectTransforms();
    }
  }
  UpdateView();
}

kx::GameObject* CardGrid::ShowRow(std::size_t row) {
  if (row >= count_) return nullptr;
  float top = 0.0f;
  float bottom = 0.0f;
  if (kx::RectTransform* content = Content(); content != nullptr && ViewDepths(&top, &bottom)) {
    const float rowTop =
        padTop_ + static_cast<float>(row / static_cast<std::size_t>(columns_)) * (cellH_ + gapY_);
    const float rowBottom = rowTop + cellH_;
    // Moves by the least that reveals the row: with a view from 200 to 800, a row from 780 to 860
    // needs 60. The min keeps the top of a row taller than the view visible.
    float shift = 0.0f;  // content-space depth the view moves down by
    if (rowTop < top)
      shift = rowTop - top;
    else if (rowBottom > bottom)
      shift = std::min(rowBottom - bottom, rowTop - top);
    if (shift != 0.0f) {
      content->anchoredPosition.y += shift;
      content->ForceUpdateRectTransforms();
    }
  }
  // Runs now instead of waiting for LateUpdate, so the row's card exists when it is returned.
  UpdateView();
  return CardAt(row);
}

// Rewrites only the cards now built and does not ask for kinds again, so a changed count or kind
// needs Build.
void CardGrid::Refill() {
  if (!fill_) return;
  for (auto& [row, built] : built_)
    if (kx::GameObject* card = built.card.Get()) fill_(card, row);
}

void CardGrid::UpdateView() {
  // The full range is the fallback: without a scroll view every row gets a card.
  std::size_t first = 0;
  std::size_t last = count_;
  float top = 0.0f;
  float bottom = 0.0f;
  const float step = cellH_ + gapY_;
  if (count_ > 0 && step > 0.0f && ViewDepths(&top, &bottom)) {
    const auto lines = static_cast<long>((count_ + static_cast<std::size_t>(columns_) - 1) /
                                         static_cast<std::size_t>(columns_));
    const long firstLine =
        std::clamp(static_cast<long>(std::floor((top - padTop_) / step)) - marginRows, 0L, lines);
    // The last line whose top is above the view's bottom.
    const long lastLine = std::clamp(
        static_cast<long>(std::ceil((bottom - padTop_) / step)) - 1 + marginRows, -1L, lines - 1);
    first = static_cast<std::size_t>(firstLine) * static_cast<std::size_t>(columns_);
    last = lastLine < firstLine ? first
                                : std::min(count_, static_cast<std::size_t>(lastLine + 1) *
                                                       static_cast<std::size_t>(columns_));
  }
  // Collected first because ReleaseRow erases from built_, which must not happen while iterating
  // over it. Rows whose card was destroyed are included, so they get a new one.
  std::vector<std::size_t> leaving;
  for (const auto& [row, built] : built_)
    if (row < first || row >= last || !built.card) leaving.push_back(row);
  bool changed = !leaving.empty();
  // Releasing before building lets the cards that just left serve the rows that just entered.
  for (std::size_t row : leaving) ReleaseRow(row);
  for (std::size_t row = first; row < last; ++row) {
    if (built_.contains(row)) continue;
    const std::size_t kind = kind_ ? kind_(row) : 0;
    kx::GameObject* card = TakeCard(kind, row);
    if (card == nullptr) continue;
    card->SetName(std::to_string(row));
    Place(card, row);
    built_[row] = {card, kind};
    changed = true;
    if (fill_) fill_(card, row);
  }
  // Skips rewriting the sibling order on frames where no card came or went.
  if (!changed) return;
  // Row order under the content, so the cards read in the order the player sees them.
  std::size_t place = 0;
  for (auto& [row, built] : built_)
    if (kx::GameObject* card = built.card.Get()) card->transform()->SetSiblingIndex(place++);
}

void CardGrid::LateUpdate() {
  if (count_ > 0) UpdateView();
}

#pragma once
// A scrolling grid of item cards that keeps as objects only the cards in view, plus a margin of
// rows above and below: the other rows stay data until they scroll in. A card that leaves the
// view is parked and filled again for a row that enters it (clones are kept per template), so
// opening a list of thousands costs a screenful of clones, and scrolling costs a row of fills.
//
// It goes on the content object of a page's grid (the one carrying the GridLayoutGroup that a
// ScrollRect above it scrolls). The layout group stays the source of the cell size, spacing,
// padding (upper-left start) and column count, but the grid places the cards itself and sizes
// the content for every row, so it switches that layout group and a ContentSizeFitter on the
// object off. Without a scroll view above it every row counts as in view (all are built).
//
// Built cards sit under the content in row order, named by their row's place ("0", "1", ...):
// scripts and the tutorial reach a card by position as before, and ShowRow scrolls a row into
// view for an operation that needs its card.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace kx {
class RectTransform;
class ScrollRect;
}  // namespace kx

class CardGrid final : public kx::Component {
 public:
  /// The template (an index into the templates given to SetUp) the card of row `row` is cloned
  /// from.
  using KindFn = std::function<std::size_t(std::size_t row)>;
  /// Once per clone, right after it is made for row `row` and placed under the grid (before
  /// its first fill).
  using MadeFn = std::function<void(kx::GameObject* card, std::size_t row)>;
  /// Each time `card` starts showing row `row`.
  using FillFn = std::function<void(kx::GameObject* card, std::size_t row)>;
  /// Each time `card` stops showing row `row` (scrolled out, or the rows built again).
  using ReleaseFn = std::function<void(kx::GameObject* card, std::size_t row)>;

  /// Rows kept built above and below the view.
  int marginRows = 1;

  void SetUp(std::vector<kx::Ref<kx::GameObject>> templates, KindFn kind, MadeFn made, FillFn fill,
             ReleaseFn release);
  /// Shows `count` rows: every built card is released, the content sized for them, the scroll
  /// position kept where it still fits, and the rows in view filled now.
  void Build(std::size_t count);
  /// Releases every card and shows no rows.
  void Clear() { Build(0); }
  std::size_t count() const { return count_; }
  /// The card showing row `row`; nullptr when that row is not built.
  kx::GameObject* CardAt(std::size_t row) const;
  /// Scrolls by the least amount that brings row `row` into view and returns its card (nullptr
  /// for a row past the end).
  kx::GameObject* ShowRow(std::size_t row);
  /// Fills every built card again for its row.
  void Refill();
  /// Builds the rows the current scroll position shows (also run every frame).
  void UpdateView();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Built {
    kx::Ref<kx::GameObject> card;
    std::size_t kind = 0;
  };

  kx::RectTransform* Content() const;
  kx::ScrollRect* Scroller();
  /// Layout of the grid's cells, read from its layout group.
  void ReadShape();
  /// The range of content-space depths (from the content's top, downwards) the view shows;
  /// false without a scroll view.
  bool ViewDepths(float* top, float* bottom);
  void ReleaseRow(std::size_t row);
  void Place(kx::GameObject* card, std::size_t row) const;
  kx::GameObject* TakeCard(std::size_t kind, std::size_t row);

  std::vector<kx::Ref<kx::GameObject>> templates_;
  KindFn kind_;
  MadeFn made_;
  FillFn fill_;
  ReleaseFn release_;
  std::size_t count_ = 0;
  std::map<std::size_t, Built> built_;
  /// Parked clones per template, under the hidden "Spare" child.
  std::map<std::size_t, std::vector<kx::Ref<kx::GameObject>>> spare_;
  kx::Ref<kx::GameObject> spareHolder_;
  kx::Ref<kx::ScrollRect> scroller_;
  bool scrollerLooked_ = false;
  int columns_ = 1;
  float cellW_ = 0.0f, cellH_ = 0.0f, gapX_ = 0.0f, gapY_ = 0.0f;
  float padLeft_ = 0.0f, padTop_ = 0.0f, padBottom_ = 0.0f;
};

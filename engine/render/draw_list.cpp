/*
 * Sorts indices instead of items, leaving the stored list in submission order.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <numeric>

namespace kx {

std::vector<std::size_t> DrawList::DrawOrder() const {
  std::vector<std::size_t> order(items_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto common = [this](std::size_t i) -> const DrawCommon& {
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // common() would hand back a dangling reference.
    return std::visit([](const auto& item) -> const DrawCommon& { return item; }, items_[i]);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const DrawCommon& x = common(a);
    const DrawCommon& y = common(b);
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
    return x.sortingOrder < y.sortingOrder;
  });
  return order;
}

}  // namespace kx

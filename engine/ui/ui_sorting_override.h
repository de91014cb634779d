#pragma once
// A component that gives its subtree its own place in the interface's drawing and hit-testing
// order, as a nested canvas with overrideSorting does: a sorting group on a pop-up implements it
// so that pop-ups opened later (sorting orders 300, 301, 302 ...) lie above the earlier ones.

namespace kx {

class IUiSortingOverride {
 public:
  virtual ~IUiSortingOverride() = default;
  /// Consulted while the component is active and enabled.
  virtual int uiSortingOrder() const = 0;
};

}  // namespace kx

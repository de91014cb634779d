#pragma once
// A number drawn with digit images, one image per place, the first place first. Nothing in the
// game uses it yet.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class ImageNumber final : public kx::Component {
 public:
  std::vector<kx::Ref<kx::Image>> numberList;

  /// Writes `number` in decimal ("-" first when negative; a "-" place shows an empty image).
  /// With fewer places than characters nothing changes.
  void SetText(int number);
};

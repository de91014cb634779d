#pragma once
// A picture card with a show and hide operation (the stage pop-up's reward rows, the collection
// book).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class CollectionItems final : public kx::Component {
 public:
  kx::Ref<kx::Image> image;

  void ActiveOnOff(bool check);
};

#pragma once
// The shared item information pop-up, filled for one item code.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class InfoPop final : public kx::Component {
 public:
  static kx::Ref<InfoPop> instance;

  void Init();
  void OpenInfoPop(std::string itemCode);
  void CloseInfoPop();
};

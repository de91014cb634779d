#pragma once
// One world-map page of portal buttons, for the zone `key`: a button shows once its portal was
// found.

#include <string>
#include <vector>

#include "battle/portal.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class PortalData final : public kx::Component {
 public:
  std::string key;
  /// Collected by Init, hidden ones included.
  std::vector<kx::Ref<Portal>> portals;

  void Init();
  /// Each button shown exactly when its portal record (key + "_1_" + number) exists.
  void ActivePortalBtn();
};

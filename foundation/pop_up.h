#pragma once
// Base of the pop-ups: a name (`key`) by which the pop-up registry (GlobalUI) finds the
// pop-up's object, and two hooks the pop-ups fill in.

#include <string>

#include "engine/core/component.h"

class PopUp : public kx::Component {
 public:
  /// The pop-up's name.
  std::string key;

  virtual void OpenPopUp() {}
  virtual void ClosePopUp() {}
};

/*
 * Stores the joystick side first, then passes it on if a sink is registered.
 */
#include "foundation/records/option_data.h"

#include <functional>

void OptionData::SetJoystickReverse(bool set) {
  joystickReverse = set;
  if (const auto& sink = onJoystickReverse()) sink(set);
}

std::function<void(bool)>& OptionData::onJoystickReverse() {
  static std::function<void(bool)> sink;
  return sink;
}

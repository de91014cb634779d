#pragma once
// The player's options.

#include <functional>

#include <string>

#include "foundation/records/record_json.h"
#include "foundation/text/e_game_lanuage.h"

class OptionData final {
 public:
  bool bgmOn = true;
  bool sfxOn = true;
  bool joystickReverse = false;  // touches on the right half instead of the left
  bool joystickHold = false;     // the joystick stays at a fixed place
  EGameLanuage currentLanguage = EGameLanuage::Korean;  // stored only; not the language in force

  void SetBgm(bool set) { bgmOn = set; }
  void SetSfx(bool set) { sfxOn = set; }
  void SetJoystickHold(bool set) { joystickHold = set; }
  void SetLanuage(EGameLanuage lan) { currentLanguage = lan; }
  /// Sets `joystickReverse` and hands the side to the input service (through onJoystickReverse).
  void SetJoystickReverse(bool set);
  bool GetJoystickReverse() const { return joystickReverse; }

  /// The input service's SetReverse; registered by the input service when it starts, so this
  /// record does not depend on it. Empty: nothing to tell.
  static std::function<void(bool)>& onJoystickReverse();

  bool operator==(const OptionData&) const = default;
};

// The stored fields, in their stored order (to_json, from_json and AppendJsonText come from
// foundation/record_json.h).
KX_STRUCT(OptionData, bgmOn, sfxOn, joystickReverse, joystickHold, currentLanguage);

#pragma once
// The profile pop-up: nickname, id and e-mail of the account, the nickname change, the account
// link, the terms and the question form.

#include "engine/core/component.h"

class ProfilePage : public kx::Component {
 public:
  /// Run once by the lobby shell when the lobby is created.
  void Init();
  void ProfilePopUp();
  /// Also closed by the lobby tutorial.
  void ClosePop();
};

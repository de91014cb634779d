#pragma once
// The option page: the music and effect switches, the controller pop-up (joystick side and
// hold), the credits, the community page and quitting. The switches change the options record
// and the mixer at once; the option file is written only when the controller pop-up closes (and
// at a stage start), so other changes wait for the next option save.

#include <cstddef>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "foundation/records/option_data.h"
#include "lobby/lobby_page.h"

class OptionPage : public LobbyPage {
 public:
  /// The settings key of the community page's address and the address used when it is unset.
  static constexpr const char* kCommunityUrlKey = "CommunityUrl";
  static constexpr const char* kDefaultCommunityUrl = "https://community.kxm-game.example/";

  kx::Ref<kx::GameObject> objControllerPop;
  /// The main lobby page, shown behind the options.
  kx::Ref<kx::GameObject> objMainLobby;
  kx::Ref<kx::GameObject> objCreditPop;
  /// [0] music, [1] effects.
  std::vector<kx::Ref<kx::Toggle>> uiSoundToggles;
  kx::Ref<kx::Toggle> uiHoldToggle;
  /// The two joystick-side buttons of the controller pop-up.
  kx::Ref<kx::Button> uiLeftReverseBtn;
  kx::Ref<kx::Button> uiRightReverseBtn;
  /// Dims the button of the side not chosen.
  kx::Material blackMaterial;

  /// Shows the main lobby page behind the options.
  void OpenPage() override;
  void ControllerPopup();
  /// Writes the option file and hides the controller pop-up.
  void ControllerClose();
  void SetBgmToggleValue();
  void SetEffectToggleValue();
  /// 1 chooses the normal side (joystick on the left), any other value the reversed one.
  void SetJoystickReverseBtn(int type);
  void SetJoystickHoldToggleValue();
  /// Lets the advert go and quits the game.
  void CloseGame();
  /// Opens the community page outside the game.
  void OpenCafeLink();
  void OpenCreditPop();
  void CloseCreditPop();

 protected:
  /// The base set-up; the toggles call their handlers when flipped.
  void Awake() override;
  /// The toggles show the options record.
  void OnEnable() override;

 private:
  /// The switch of uiSoundToggles[toggle] into the options record and the mixer.
  void SetSoundSwitch(std::size_t toggle, void (OptionData::*set)(bool));
  /// Dims the button of the side not chosen and draws the other normally.
  void ShowJoystickSide(bool reverse);
};

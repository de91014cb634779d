#pragma once
// The first-time explanation pop-up of an equipment page (each page holds its own): an
// explanation text with a do-not-show-again tick box, or the same text opened from a help
// button for viewing only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/text/localized_text.h"

class FirstPopUp final : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objPopUp;
  kx::Ref<kx::GameObject> objCheckFrame;
  kx::Ref<kx::GameObject> objCheck;
  kx::Ref<LocalizedText> infoText;
  bool notLookCheck = false;
  std::string nowKey;
  /// False when opened as a first-time notice (tick box shown), true from a help button.
  bool viewType = false;

  /// Opens the notice of explanation key `local` with its tick box.
  void OpenPopUp(std::string local);
  /// The tick box: flips notLookCheck and shows the tick exactly when it is set.
  void NotLookCheckBtn();
  /// The close button: a ticked first-time notice sets its flag (and its server column while
  /// logged in); every close clears the tick and the key. The player file is not written.
  void ClosePopUp();
  /// A help button: the explanation of `num` (0, 2 to 7) without the tick box; other numbers
  /// keep the text it last had.
  void ClickPopUp(int num);
};

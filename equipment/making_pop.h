#pragma once
// The pop-up announcing an item just made from its pieces: a weapon, body, wheel or general, with
// its picture, its name and, for weapons, bodies and wheels, its grade in stars. The pages open
// it through `instance` after a make; its close button and the lobby tutorial close it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MakingPop final : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<MakingPop> instance;

  // --- fields, in the pop-up's order ------------------------------------------------------------
  kx::Ref<kx::Text> itemName;
  kx::Ref<kx::Image> itemImage;
  /// Five purple stars, in display order.
  std::vector<kx::Ref<kx::GameObject>> objGetPurpleGrade;
  /// Five yellow stars, in display order.
  std::vector<kx::Ref<kx::GameObject>> objGetYellowGrade;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Hides every star, fills the picture, name and stars of `itemCode` ("WP_..", "BD_..",
  /// "WH_.." or a general's code) and shows the pop-up. Any other code keeps the picture and name
  /// it had and shows no stars; a code whose row is missing does the same, with a logged line.
  void OpenMakingPop(std::string itemCode);
  /// The close button and the lobby tutorial: hides the pop-up.
  void CloseMakingPop();
};

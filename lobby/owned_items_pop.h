#pragma once
// The money bar's owned-items pop-up: every currency and material the player holds, in one list
// (the bar itself shows only nuts, star candies, cans and tokens). The component sits on the money
// bar, which is live whenever its button can be pressed; `objPop` is the list it shows.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class OwnedItemsPop final : public kx::Component {
 public:
  /// The amounts, in this order: nuts, star candies, cans ("can/max"), challenge tokens
  /// ("token/max"), mileage, then the KMD, IMT, 288 and SVH stones.
  std::vector<kx::Ref<kx::Text>> uiValues;
  kx::Ref<kx::GameObject> objPop;

  /// Fills the list from the player record and shows `objPop`.
  void Open();
  void Close();
};

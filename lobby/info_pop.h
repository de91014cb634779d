#pragma once
// The shared item information pop-up: picture, name and description of one item code.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class InfoPop final : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<InfoPop> instance;

  kx::Ref<kx::Image> itemImage;
  kx::Ref<kx::Text> nameText;
  kx::Ref<kx::Text> descriptionText;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Fills the picture and the Korean name and description of `itemCode` and shows the pop-up.
  /// A kind outside "WP", "WH", "BD", "IT", "TO" shows it with what it last had; a code whose
  /// row is missing is not shown (logged).
  void OpenInfoPop(std::string itemCode);
  /// The close button.
  void CloseInfoPop();
};

#pragma once
// The shared numbered warning pop-up. It changes no state: the caller has already refused its
// operation.

#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "foundation/text/localized_text.h"
#include "lobby/e_warning_type.h"

class WarningPop final : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<WarningPop> instance;

  kx::Ref<LocalizedText> titleText;
  kx::Ref<LocalizedText> descriptionText;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Shows the title and description keys of `type`; `None` and values outside the table only
  /// show the pop-up with the texts it last had.
  void OpenWarningPop(EWarningType type);
  /// The close button.
  void CloseWarningPop();

  /// The title and description keys of `type`; nothing for `None` and unknown values.
  static std::optional<std::pair<std::string, std::string>> Keys(EWarningType type);
};

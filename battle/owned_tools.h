#pragma once
// The player's owned tools as the stat rules look them up (tool id -> item code).

#include "foundation/rules/util_function.h"

class OwnedTools final {
 public:
  OwnedTools() = delete;
  /// Reads the player record's tool list at each call; "" for an id the player does not own
  /// (or when no player state is up).
  static UtilFunction::ToolCodeLookup Lookup();
};

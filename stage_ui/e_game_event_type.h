#pragma once

#include <cstdint>

enum class EGameEventType : std::int32_t {
  /// Play the dialogue of the key.
  Dialogue = 0,
  /// Record only.
  None = 1
};

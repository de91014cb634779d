#pragma once
// The game's languages; a language's name is the member's name, text arrays are indexed by number.

#include <cstdint>

enum class EGameLanuage : std::int32_t {
  Korean = 0,
  English = 1,
  Japanese = 2,
  Russian = 3,
  Count = 4
};

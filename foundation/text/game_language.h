#pragma once
// The languages of the game's texts; four-entry text arrays are indexed by the member's number.

#include <string>

#include "foundation/text/e_game_lanuage.h"

/// The member's name ("Korean", "English", "Japanese", "Russian"); "" for `Count` or any other.
inline std::string GameLanguageName(EGameLanuage lan) {
  switch (lan) {
    case EGameLanuage::Korean:
      return "Korean";
    case EGameLanuage::English:
      return "English";
    case EGameLanuage::Japanese:
      return "Japanese";
    case EGameLanuage::Russian:
      return "Russian";
    default:
      return "";
  }
}

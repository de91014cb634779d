#pragma once
// A named clip; kept with the sound records, nothing uses it yet.

#include <string>

#include "engine/audio/audio.h"

struct AudioEffectInfo {
  std::string key;
  kx::AudioClipPtr clip;
};

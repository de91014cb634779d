#pragma once
// A reference to a sound by names, set in documents on the objects that use it (stage and lobby
// music, the effects of the stage interface, turrets and weapons).

#include <string>

#include "engine/core/component_registry.h"

struct SoundPackLink {
  /// The clip's name.
  std::string audioClip;
  /// The group's name in the in-game mixer.
  std::string mixer;
};
KX_STRUCT(SoundPackLink, audioClip, mixer);

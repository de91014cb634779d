#pragma once
// One effect sound: the clip's name (also its key) and the name of its group in the in-game
// mixer, with both loaded once the packs load (SoundManager::LoadPackAssets).

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component_registry.h"

struct SoundExPack {
  std::string audioClip;
  std::string mixer;
  /// Null when the clip is missing.
  kx::AudioClipPtr exClip;
  /// A default handle (straight to the output) when the group is missing.
  kx::AudioMixerGroup exMixer;
};
KX_STRUCT(SoundExPack, audioClip, mixer);

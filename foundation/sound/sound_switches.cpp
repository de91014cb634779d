/*
 * Turns the two option flags into mixer group volumes of 1 or 0. Nothing is remembered between
 * calls: each one finds the mixer and its groups again by name and sets them all.
 */
#include "foundation/sound/sound_switches.h"

#include <initializer_list>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "foundation/sound/sound_manager.h"

namespace {

void SetGroups(kx::AudioMixer& mixer, std::initializer_list<const char*> groups, bool on) {
  for (const char* name : groups) {
    const kx::AudioMixerGroup group = mixer.FindGroup(name);
    // A name the mixer lacks is skipped, and the remaining groups are still set.
    if (group.valid()) mixer.SetGroupVolume(group.index, on ? 1.0f : 0.0f);
  }
}

}  // namespace

void ApplySoundSwitches(const OptionData& option) {
  if (kx::Audio::system() == nullptr) return;
  kx::AudioMixer* mixer =
      kx::Audio::LoadMixer(std::string(SoundManager::kMixerPath) + SoundManager::kInGameMixer);
  if (mixer == nullptr) return;
  SetGroups(*mixer, {"BGM"}, option.bgmOn);
  SetGroups(*mixer, {"SFX", "UI"}, option.sfxOn);
}

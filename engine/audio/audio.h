#pragma once
// Audio: the engine's sound system, one per Engine. It owns the AudioSystem (silent in headless
// runs and tests, the default output device in a window; a machine without a sound card runs
// silent too), keeps the live AudioSources in step with their voices, and advances the mixer
// once per frame with unscaled time, so music and snapshot transitions go on while the game is
// paused (time scale 0).
//
// Game code and the data service load assets through the statics here:
//   auto fire = kx::Audio::LoadClip("SoundEFX\\Fire");                  // null when missing
//   kx::AudioMixerGroup sfx = kx::Audio::LoadMixerGroup("SoundMixer\\InGame", "SFX");
//   kx::AudioMixerSnapshot paused = kx::Audio::LoadMixerSnapshot("SoundMixer\\InGame", "Paused");
//   paused.TransitionTo(0.01f);
//
// Documents name them the same way (fields of type AudioClipPtr, AudioMixerGroup and
// AudioMixerSnapshot):
//   "clip": "SoundEFX\\Fire"            (null: none; a missing clip logs one line, reads null)
//   "outputAudioMixerGroup": { "mixer": "SoundMixer\\InGame", "group": "SFX" }
//   "puased": { "mixer": "SoundMixer\\InGame", "snapshot": "Paused" }
// A mixer, group or snapshot that does not exist fails the document (it is a content fault).

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace kx {

class AudioSource;

/// A loaded clip as game code and components hold it (shared with the voices playing it).
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class Audio final : public EngineSystem {
 public:
  /// Opens the output device unless the engine runs headless.
  Audio();
  ~Audio() override;

  /// After the tweens (LateFrame): the frame's sound changes are all made by then.
  int priority() const override { return 1000; }
  void LateFrame() override;

  AudioSystem& mixer() { return *system_; }

  /// The running engine's sound system, or null without an engine.
  static Audio* Current();
  /// The running engine's AudioSystem, or null without an engine.
  static AudioSystem* system();
  /// A clip below sounds/ by name ("SoundEFX\\Fire", "BGM/Stage"); null (one log line per
  /// name) when missing or when no engine runs.
  static AudioClipPtr LoadClip(std::string_view name);
  /// A mixer asset below sounds/ ("SoundMixer\\InGame"), loaded once per engine; null (one
  /// error line per name) when missing or invalid.
  static AudioMixer* LoadMixer(std::string_view path);
  /// The first group of mixer `mixerPath` whose path matches `group` (AudioMixer::FindGroup);
  /// a default handle when the mixer or the group is missing.
  static AudioMixerGroup LoadMixerGroup(std::string_view mixerPath, std::string_view group);
  /// The snapshot `snapshot` of mixer `mixerPath`; a default handle when missing.
  static AudioMixerSnapshot LoadMixerSnapshot(std::string_view mixerPath,
                                              std::string_view snapshot);

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  std::unique_ptr<AudioSystem> system_;
  std::vector<Ref<AudioSource>> sources_;  // enabled sources, synced before each mix
};

/// Document readers (see the header comment); nlohmann finds them by argument lookup.
void from_json(const nlohmann::json& j, AudioClipPtr& clip);
void from_json(const nlohmann::json& j, AudioMixerGroup& group);
void from_json(const nlohmann::json& j, AudioMixerSnapshot& snapshot);

}  // namespace kx

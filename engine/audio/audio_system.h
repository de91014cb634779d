#pragma once
// AudioSystem: our small software mixer. Voices play clips at a volume, once or looping,
// through the groups of mixer assets, into an SDL2 audio device, or into nothing.
//
// Backends: with a device (Device) the audio callback mixes and moves the play positions in
// step with what the speaker plays. Without one (Silent: headless runs, tests, a machine with no
// sound card) Update(dt) mixes dt seconds into a scratch block, so positions, loops, ends, group
// volumes and snapshot weights behave exactly as they would with sound, driven by frame time.
//
// Threads: the game calls everything here from its one thread; the SDL callback is the only
// other thread, and every call that touches voice or mixing state holds the device lock.
//
// How components drive it (engine-independent on purpose):
//  - AudioSource keeps one AudioVoice for its `clip` (Play replaces it, Stop stops it, `time`
//    reads and sets GetTime/SetTime, `volume`/`loop`/`outputAudioMixerGroup` forward to
//    SetVolume/SetLoop/SetGroup while the voice plays) and passes its own id as `owner`, so
//    Stop() can also end the one-shots it started (PlayOneShot, StopOwner).
//  - ResourceManager.LoadAudioClip -> LoadClip("BGM\\" + name); LoadAudioMixer -> LoadMixer
//    ("SoundMixer\\" + mixer) then AudioMixer::FindGroup(name).
//  - The engine loop calls Update(unscaled frame time) once per frame, after the game's updates.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_types.h"

namespace kx {

class AudioSystem final {
 public:
  enum class Backend { Silent, Device };
  static constexpr int kMaxVoices = 64;  // a phone game rarely needs more at once

  /// With `openDevice` the default output device is opened (48 kHz stereo float, SDL converts
  /// if the device differs); when that fails, one line is logged and the system runs silent.
  explicit AudioSystem(bool openDevice);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem();

  Backend backend() const { return device_ != 0 ? Backend::Device : Backend::Silent; }

  // --- assets ---
  /// A clip by name below sounds/ ("SoundEFX\\Fire"); null (one log line per name) when missing.
  std::shared_ptr<const AudioClip> LoadClip(std::string_view name) { return clips_.Get(name); }
  AudioClipCache& clips() { return clips_; }
  /// A mixer asset by name below sounds/ ("SoundMixer\\InGame"), loaded once and owned here for
  /// the system's lifetime. Null (one error line per name) when missing or invalid.
  AudioMixer* LoadMixer(std::string_view name);

  // --- voices ---
  /// Starts `clip`. Returns a default handle, playing nothing, for a null or empty clip or when
  /// all kMaxVoices voices are busy (that logs a warning).
  AudioVoice Play(std::shared_ptr<const AudioClip> clip, const AudioPlayParams& params);
  /// A voice that plays once and frees itself at its end, on top of whatever else plays.
  AudioVoice PlayOneShot(std::shared_ptr<const AudioClip> clip, AudioMixerGroup group, float volume,
                         std::uint64_t owner = 0);
  /// Ends a voice; the handle then reads as not playing. A stale handle does nothing.
  void Stop(AudioVoice voice);
  /// Ends every voice started with this owner (0 matches nothing).
  void StopOwner(std::uint64_t owner);
  void StopAll();

  /// True from Play until the voice ends. A paused voice still counts (it holds its clip and
  /// place); a component's `isPlaying` is IsPlaying(v) && !IsPaused(v).
  bool IsPlaying(AudioVoice voice) const;
  /// Holds or resumes a voice where it is.
  void SetPaused(AudioVoice voice, bool paused);
  bool IsPaused(AudioVoice voice) const;
  /// Play position in seconds; 0 for an ended voice.
  float GetTime(AudioVoice voice) const;
  /// Moves the play position (clamped into the clip; the end of a one-shot ends it).
  void SetTime(AudioVoice voice, float seconds);
  void SetVolume(AudioVoice voice, float volume);
  void SetLoop(AudioVoice voice, bool loop);
  void SetGroup(AudioVoice voice, AudioMixerGroup group);
  /// The clip a voice plays (null for an ended voice).
  std::shared_ptr<const AudioClip> GetClip(AudioVoice voice) const;
  /// Voices playing now, one-shots included.
  int ActiveVoiceCount() const;

  // --- frame ---
  /// Once per frame with the unscaled frame time in seconds: advances the mixers' snapshot
  /// transitions and hands their settings to the mixing; when silent, also mixes dt seconds.
  void Update(float dt);
  /// Loudest absolute sample of the last block mixed (either backend), for tests and meters.
  float LastPeak() const;
  /// Frames of the silent backend whose mixing was skipped because nothing could be heard
  /// (tests and tools).
  std::uint64_t skippedSilentFrames() const { return skippedSilentFrames_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::int64_t position = 0;  // frames into the clip
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    bool active = false;
    AudioMixerGroup group;
    std::uint64_t owner = 0;
    std::uint32_t generation = 1;
  };

  // Holds the audio device lock for its scope (a no-op without a device).
  class DeviceLock final {
   public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
      if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    ~DeviceLock() {
      if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }

   private:
    SDL_AudioDeviceID device_;
  };

  static void SDLCALL Callback(void* self, Uint8* stream, int length);
  // Mixes `frames` stereo frames into `out`, moving positions; device lock held.
  void MixBlock(float* out, int frames);
  /// No voice plays and every mixer is quiet (caller holds the device lock).
  bool Silent() const;
  // `group` when its mixer is one of ours, else no group (the voice then goes to the output).
  AudioMixerGroup Checked(AudioMixerGroup group) const;
  Voice* Find(AudioVoice voice);
  const Voice* Find(AudioVoice voice) const;
  static void Release(Voice& voice);

  AudioClipCache clips_;
  std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
  std::array<Voice, kMaxVoices> voices_{};
  std::vector<float> scratch_;  // silent backend's mixing block
  double pendingFrames_ = 0.0;  // fraction of a frame carried between silent updates
  float lastPeak_ = 0.0f;
  std::uint64_t skippedSilentFrames_ = 0;
  SDL_AudioDeviceID device_ = 0;
  bool warnedFull_ = false;
};

}  // namespace kx

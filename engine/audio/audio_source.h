#pragma once
// AudioSource: plays a clip on its object, once or looping, at a volume, through a mixer group,
// and extra one-shots on top of that.
//
// The stored fields are public, as game code sets them directly; a change to `volume`, `loop`
// or `outputAudioMixerGroup` reaches the playing sound before the frame's mix (not `clip`: a
// new clip is heard from the next Play). With `playOnAwake` the clip starts each time the
// source becomes enabled. Disabling or destroying the source ends everything it plays, so a
// source never leaks a voice.
//
//   source->clip = kx::Audio::LoadClip("BGM\\Stage");
//   source->loop = true;
//   source->outputAudioMixerGroup = kx::Audio::LoadMixerGroup("SoundMixer\\InGame", "BGM");
//   source->Play();
//   float at = source->time(); source->Stop(); source->SetTime(at); source->Play();  // resume

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component.h"

namespace kx {

class AudioSource final : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // linear, [0, 1]
  bool loop = false;
  bool playOnAwake = true;
  AudioMixerGroup outputAudioMixerGroup;  // none: straight to the output

  /// Starts `clip` from the start (or from the position set with SetTime while stopped),
  /// replacing what the source played before; one-shots go on. Nothing without a clip; refused
  /// (logged) while the source is not active and enabled.
  void Play();
  /// Ends the clip and every one-shot of this source; the position goes back to 0.
  void Stop();
  /// Holds the clip where it is (one-shots go on); Play or UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Plays `oneShot` once at volume * `volumeScale` through the output group, on top of what
  /// the source plays; it does not touch `clip`. Refused (logged) while not active and enabled.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

  /// True while the clip plays (not paused) or any one-shot of this source plays.
  bool isPlaying() const;
  /// Play position of the clip in seconds (while playing or paused; else the position the next
  /// Play starts at, 0 after Stop).
  float time() const;
  /// Moves the play position; while stopped it is where the next Play starts.
  void SetTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  /// Forwards the fields to the playing voices and forgets ended one-shots (before each mix).
  void Sync(AudioSystem& system);
  std::uint64_t owner() const { return static_cast<std::uint64_t>(GetInstanceID()); }

  AudioVoice voice_;
  std::vector<AudioVoice> oneShots_;
  float startTime_ = 0.0f;
  bool paused_ = false;
};

}  // namespace kx

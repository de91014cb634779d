#pragma once
// Small value types of the audio layer: voice handles, mixer group and snapshot handles and the
// settings a voice starts with.

#include <cstdint>
#include <string_view>

namespace kx {

class AudioMixer;

/// A playing sound inside AudioSystem. A handle with a generation counter: once the voice ends
/// (stopped, or a non-looping clip ran out) the handle reads as not playing for ever, even when
/// its slot is reused. A default handle refers to nothing.
struct AudioVoice {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 = no voice
  bool valid() const { return generation != 0; }
  friend bool operator==(AudioVoice, AudioVoice) = default;
};

/// An output group of a mixer asset (the "exMixer" a component routes its sound to). Mixers are
/// owned by AudioSystem and live as long as it does, so the handle stays valid. A default handle
/// means "no group": the voice goes straight to the output.
struct AudioMixerGroup {
  AudioMixer* mixer = nullptr;
  int index = -1;
  bool valid() const { return mixer != nullptr && index >= 0; }
  /// The group's own name ("" for no group).
  std::string_view name() const;
  friend bool operator==(AudioMixerGroup, AudioMixerGroup) = default;
};

/// A snapshot of a mixer asset (the "Paused" low-pass one, the "Normal" one).
struct AudioMixerSnapshot {
  AudioMixer* mixer = nullptr;
  int index = -1;
  bool valid() const { return mixer != nullptr && index >= 0; }
  std::string_view name() const;
  /// Moves the mixer to this snapshot over `seconds` of unscaled frame time (<= 0: at the next
  /// AudioSystem::Update). Does nothing on a default handle.
  void TransitionTo(float seconds) const;
};

/// How a voice starts.
struct AudioPlayParams {
  float volume = 1.0f;      // linear gain, clamped to [0, 1]
  bool loop = false;        // wraps to the start at the clip's end instead of ending
  float startTime = 0.0f;   // seconds into the clip; clamped to the clip
  AudioMixerGroup group;    // where it is mixed; none = the output directly
  std::uint64_t owner = 0;  // who started it (an AudioSource's id), for StopOwner; 0 = nobody
};

}  // namespace kx

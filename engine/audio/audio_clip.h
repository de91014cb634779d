#pragma once
// AudioClip: one decoded sound in the mixer's own format, 48 kHz stereo interleaved float.
//
// Clips are immutable once made and shared as std::shared_ptr<const AudioClip> between the clip
// cache, the voices playing them and the components holding them (an AudioSource's `clip`); a
// voice keeps its clip alive until it ends, so dropping a clip while it plays is safe.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class AudioClip final {
 public:
  static constexpr int kSampleRate = 48000;  // Hz; every clip is converted to this on load
  static constexpr int kChannels = 2;        // stereo, interleaved left/right

  /// `samples` are interleaved stereo frames at kSampleRate (an odd trailing sample is dropped).
  AudioClip(std::string name, std::vector<float> samples);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Decodes a WAV file (any rate, channel count and sample format SDL reads) and converts it to
  /// the mixer format. Null, with one warning line naming the file, when it cannot be read.
  static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file,
                                                  std::string name);

  const std::string& name() const { return name_; }
  /// Length in frames (one frame = one left and one right sample).
  std::int64_t samples() const { return static_cast<std::int64_t>(data_.size()) / kChannels; }
  /// Length in seconds.
  float length() const { return static_cast<float>(samples()) / kSampleRate; }
  int frequency() const { return kSampleRate; }
  int channels() const { return kChannels; }
  /// Interleaved samples, 2 * samples() of them.
  const float* data() const { return data_.data(); }

 private:
  std::string name_;
  std::vector<float> data_;
};

}  // namespace kx

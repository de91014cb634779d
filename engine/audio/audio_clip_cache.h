#pragma once
// AudioClipCache: clips by name under the content folder sounds/, each decoded once.
//
// A name is a path below sounds/ without extension, with '/' or '\\' between parts:
// "SoundEFX\\Fire" and "SoundEFX/Fire" both load sounds/SoundEFX/Fire.wav. A resource loader
// passes its folder and name joined ("BGM\\" + clip name) straight through.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace kx {

class AudioClipCache final {
 public:
  AudioClipCache() = default;
  AudioClipCache(const AudioClipCache&) = delete;
  AudioClipCache& operator=(const AudioClipCache&) = delete;

  /// The clip of that name, loaded on first use. Null when there is none: the first failed
  /// request for a name logs one line ("AudioClip not found: NAME"), later ones stay quiet.
  std::shared_ptr<const AudioClip> Get(std::string_view name);
  /// Drops every cached clip (voices keep theirs alive until they end).
  void Clear() { clips_.clear(); }

  /// "SoundEFX\\Fire.wav" -> "SoundEFX/Fire": the cache key of a name.
  static std::string NormaliseName(std::string_view name);

 private:
  // A null entry remembers a name that failed, so the log line is written once.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace kx

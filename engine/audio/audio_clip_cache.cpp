/*
 * Maps every spelling of a clip name to one key, then loads the WAV for that key once and answers
 * later requests from the map.
 */
#include "engine/audio/audio_clip_cache.h"

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

std::string AudioClipCache::NormaliseName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  constexpr std::string_view kExtension = ".wav";
  // The match is case-sensitive, and a name that is nothing but the extension is kept whole.
  if (out.size() > kExtension.size() &&
      out.compare(out.size() - kExtension.size(), kExtension.size(), kExtension) == 0) {
    out.resize(out.size() - kExtension.size());
  }
  return out;
}

std::shared_ptr<const AudioClip> AudioClipCache::Get(std::string_view name) {
  std::string key = NormaliseName(name);
  if (const auto it = clips_.find(key); it != clips_.end()) return it->second;

  std::shared_ptr<const AudioClip> clip;
  const std::string relative = "sounds/" + key + ".wav";
  const auto file = key.empty() ? std::nullopt : Resources::Resolve(relative);
  if (file && Resources::Exists(relative)) {
    // The clip is named by its last part, as the asset's own name.
    const auto slash = key.rfind('/');
    clip = AudioClip::LoadWav(*file, slash == std::string::npos ? key : key.substr(slash + 1));
  } else {
    Debug::LogWarning("AudioClip not found: " + key);
  }
  // Failures are stored too, including files that exist but do not decode, so they are not retried
  // until Clear.
  clips_.emplace(std::move(key), clip);
  return clip;
}

}  // namespace kx

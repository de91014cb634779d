/*
 * Turns a WAV file into the mixer's sample format in three steps: SDL decodes it, SDL converts it
 * in a scratch buffer, and the result is copied into a float vector that the clip takes over. A
 * failure at any SDL step logs a warning and returns null.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/core/debug.h"

namespace kx {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), data_(std::move(samples)) {
  // Five samples become four, which is two whole frames.
  if (data_.size() % kChannels != 0) data_.pop_back();
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file,
                                                    std::string name) {
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 rawLength = 0;
  if (SDL_LoadWAV(file.string().c_str(), &spec, &raw, &rawLength) == nullptr) {
    Debug::LogWarning("AudioClip: cannot read " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt{};
  // Negative means failure, 0 that the data already has the target format, and 1 that a conversion
  // is needed.
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                      kChannels, kSampleRate);
  if (built < 0) {
    SDL_FreeWAV(raw);
    Debug::LogWarning("AudioClip: cannot convert " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // The converter works in place in a buffer len_mult times the input.
  std::vector<Uint8> work(static_cast<std::size_t>(rawLength) *
                          static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(work.data(), raw, rawLength);
  SDL_FreeWAV(raw);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(rawLength);
  if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
    Debug::LogWarning("AudioClip: cannot convert " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // One second of 24 kHz mono 16-bit sound is 48,000 bytes in and about 384,000 out; only len_cvt
  // of the buffer holds sound.
  const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : rawLength;
  std::vector<float> samples(bytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace kx

/*
 * Mixes clip voices in software into an SDL device or, without one, into a scratch buffer paced by
 * Update. Callers hold slot and generation handles: Play fills a free slot, Find maps a handle
 * back to it, and Release frees it and makes old handles stale. Both backends end in MixBlock,
 * reached from Callback on the audio thread or from Update on the game thread. The device lock
 * guards what the two threads share; Find, Release, Checked, Silent and MixBlock take no lock
 * themselves and rely on the caller holding it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/debug.h"

namespace kx {

namespace {

constexpr int kDeviceBufferFrames = 1024;  // ~21 ms at 48 kHz: low latency, few callbacks

// std::clamp would let NaN through and one such gain would spoil the whole mix, so NaN and both
// infinities become 0, which is silence.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
  // Sized before the early returns, because each of them leaves the system on the silent backend,
  // which mixes into this buffer.
  scratch_.assign(static_cast<std::size_t>(AudioMixer::kMaxBlockFrames) * AudioClip::kChannels,
                  0.0f);
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("Audio: no audio system (") + SDL_GetError() + "), sound is off");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = kDeviceBufferFrames;
  want.callback = &AudioSystem::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last argument allows no format changes, so SDL converts for the hardware and MixBlock can
  // count on the rate, channels and float samples asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Debug::LogWarning(std::string("Audio: no output device (") + SDL_GetError() +
                      "), sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens a device paused; the callback starts running only after this call.
  SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
  if (device_ != 0) {
    // Closing ends the callback before the voices and mixers it reads are destroyed, and must come
    // before the subsystem is shut down.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioMixer* AudioSystem::LoadMixer(std::string_view name) {
  std::string key = AudioClipCache::NormaliseName(name);
  if (const auto it = mixers_.find(key); it != mixers_.end()) return it->second.get();
  // Loading happens before the lock is taken, so the callback is not held up meanwhile. Only the
  // insertion needs the lock, as MixBlock walks this map.
  std::unique_ptr<AudioMixer> mixer = AudioMixer::Load(key);
  AudioMixer* raw = mixer.get();
  DeviceLock lock(device_);
  mixers_.emplace(std::move(key), std::move(mixer));  // a null entry: logged once
  return raw;
}

AudioVoice AudioSystem::Play(std::shared_ptr<const AudioClip> clip, const AudioPlayParams& params) {
  // An empty clip must not get a slot: looping over zero frames, MixBlock would never advance and
  // would spin forever.
  if (!clip || clip->samples() == 0) return {};
  DeviceLock lock(device_);
  for (std::uint32_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    if (v.active) continue;
    v.clip = std::move(clip);
    const float start = std::isfinite(params.startTime) ? std::max(0.0f, params.startTime) : 0.0f;
    // Keeps the position on a real frame. At 48 kHz a start of 2.5 s is frame 120000; in a clip of
    // 96000 frames it becomes 95999, even for a looping voice.
    v.position = std::min(static_cast<std::int64_t>(
                              std::llround(static_cast<double>(start) * AudioClip::kSampleRate)),
                          v.clip->samples() - 1);
    v.volume = Clamp01(params.volume);
    v.loop = params.loop;
    v.paused = false;
    v.group = Checked(params.group);
    v.owner = params.owner;
    v.active = true;
    return {slot, v.generation};
  }
  // The flag is never reset, so a full voice table is logged once per system.
  if (!warnedFull_) {
    warnedFull_ = true;
    Debug::LogWarning("Audio: all voices busy, a sound was dropped");
  }
  return {};
}

AudioVoice AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, AudioMixerGroup group,
                                    float volume, std::uint64_t owner) {
  AudioPlayParams params;
  params.volume = volume;
  params.group = group;
  params.owner = owner;
  return Play(std::move(clip), params);
}

// Frees the slot and drops its hold on the clip. Raising the generation is what invalidates old
// handles: after slot 3 goes from generation 1 to 2, a handle {3, 1} no longer matches in Find.
void AudioSystem::Release(Voice& voice) {
  voice.active = false;
  voice.clip.reset();
  voice.group = {};
  voice.owner = 0;
  // Generation 0 means "no voice", so skip it on wrap-around.
  if (++voice.generation == 0) voice.generation = 1;
}

// Compares the mixer pointer with the owned ones before anything is read through it, so a foreign
// pointer is never followed. Null entries left by failed loads cannot match, since valid() has
// already refused a null mixer.
AudioMixerGroup AudioSystem::Checked(AudioMixerGroup group) const {
  if (!group.valid()) return {};
  for (const auto& [name, mixer] : mixers_) {
    if (mixer.get() == group.mixer) {
      return group.index < mixer->groupCount() ? group : AudioMixerGroup{};
    }
  }
  return {};
}

// The pointer is good only while the caller keeps the lock, because the callback may release the
// voice as soon as it is let go.
AudioSystem::Voice* AudioSystem::Find(AudioVoice voice) {
  if (!voice.valid() || voice.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[voice.slot];
  return v.active && v.generation == voice.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(AudioVoice voice) const {
  if (!voice.valid() || voice.slot >= voices_.size()) return nullptr;
  const Voice& v = voices_[voice.slot];
  return v.active && v.generation == voice.generation ? &v : nullptr;
}

void AudioSystem::Stop(AudioVoice voice) {
  DeviceLock lock(device_);
  if (Voice* v = Find(voice)) Release(*v);
}

void AudioSystem::StopOwner(std::uint64_t owner) {
  // Voices started without an owner carry 0, so a search for 0 would end all of them.
  if (owner == 0) return;
  DeviceLock lock(device_);
  for (Voice& v : voices_) {
    if (v.active && v.owner == owner) Release(v);
  }
}

void AudioSystem::StopAll() {
  DeviceLock lock(device_);
  for (Voice& v : voices_) {
    if (v.active) Release(v);
  }
}

bool AudioSystem::IsPlaying(AudioVoice voice) const {
  DeviceLock lock(device_);
  return Find(voice) != nullptr;
}

void AudioSystem::SetPaused(AudioVoice voice, bool paused) {
  DeviceLock lock(device_);
  if (Voice* v = Find(voice)) v->paused = paused;
}

bool AudioSystem::IsPaused(AudioVoice voice) const {
  DeviceLock lock(device_);
  const Voice* v = Find(voice);
  return v != nullptr && v->paused;
}

float AudioSystem::GetTime(AudioVoice voice) const {
  DeviceLock lock(device_);
  const Voice* v = Find(voice);
  return v != nullptr
             ? static_cast<float>(static_cast<double>(v->position) / AudioClip::kSampleRate)
             : 0.0f;
}

void AudioSystem::SetTime(AudioVoice voice, float seconds) {
  DeviceLock lock(device_);
  Voice* v = Find(voice);
  if (v == nullptr) return;
  const double s = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  const auto frame = static_cast<std::int64_t>(std::llround(s * AudioClip::kSampleRate));
  // Past the end, a loop wraps and any other voice ends. In a clip of 96000 frames, 3 s is frame
  // 144000, which wraps to 48000.
  if (frame >= v->clip->samples()) {
    if (v->loop) {
      v->position = frame % v->clip->samples();
    } else {
      Release(*v);
    }
    return;
  }
  v->position = frame;
}

void AudioSystem::SetVolume(AudioVoice voice, float volume) {
  DeviceLock lock(device_);
  if (Voice* v = Find(voice)) v->volume = Clamp01(volume);
}

void AudioSystem::SetLoop(AudioVoice voice, bool loop) {
  DeviceLock lock(device_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioSystem::SetGroup(AudioVoice voice, AudioMixerGroup group) {
  DeviceLock lock(device_);
  if (Voice* v = Find(voice)) v->group = Checked(group);
}

std::shared_ptr<const AudioClip> AudioSystem::GetClip(AudioVoice voice) const {
  DeviceLock lock(device_);
  const Voice* v = Find(voice);
  // The returned pointer shares ownership, so the clip outlives the voice for as long as the
  // caller keeps it.
  return v != nullptr ? v->clip : nullptr;
}

int AudioSystem::ActiveVoiceCount() const {
  DeviceLock lock(device_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

float AudioSystem::LastPeak() const {
  DeviceLock lock(device_);
  return lastPeak_;
}

void AudioSystem::Update(float dt) {
  // Transitions advance outside the lock; only PublishSettings, which hands the result to the
  // mixing, runs under it.
  for (auto& [name, mixer] : mixers_) {
    if (mixer) mixer->Update(dt);
  }
  DeviceLock lock(device_);
  for (auto& [name, mixer] : mixers_) {
    if (mixer) mixer->PublishSettings();
  }
  if (device_ != 0 || !std::isfinite(dt) || dt <= 0.0f) return;
  // Silent: mix the frame's worth of sound, carrying the fraction of a sample frame over.
  pendingFrames_ += static_cast<double>(dt) * AudioClip::kSampleRate;
  // At 48 kHz a dt of 1/256 s is 187.5 frames: this call mixes 187, and the next, with the half
  // carried over, 188.
  auto frames = static_cast<std::int64_t>(pendingFrames_);
  pendingFrames_ -= static_cast<double>(frames);
  // Nothing playing and no filter ringing: the blocks would be silence and change no state.
  if (frames > 0 && Silent()) {
    lastPeak_ = 0.0f;
    // Counts skipped Update calls, not sample frames.
    ++skippedSilentFrames_;
    return;
  }
  while (frames > 0) {
    const int n = static_cast<int>(std::min<std::int64_t>(frames, AudioMixer::kMaxBlockFrames));
    MixBlock(scratch_.data(), n);
    frames -= n;
  }
}

void SDLCALL AudioSystem::Callback(void* self, Uint8* stream, int length) {
  // SDL holds the device lock while it runs the callback.
  auto* system = static_cast<AudioSystem*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  // The length is in bytes: 8192 bytes of stereo float are 1024 frames.
  int frames = length / static_cast<int>(sizeof(float) * AudioClip::kChannels);
  while (frames > 0) {
    const int n = std::min(frames, AudioMixer::kMaxBlockFrames);
    system->MixBlock(out, n);
    out += static_cast<std::ptrdiff_t>(n) * AudioClip::kChannels;
    frames -= n;
  }
}

bool AudioSystem::Silent() const {
  for (const Voice& v : voices_)
    if (v.active && !v.paused) return false;
  for (const auto& [name, mixer] : mixers_)
    if (mixer && !mixer->quiet()) return false;
  return true;
}

void AudioSystem::MixBlock(float* out, int frames) {
  const int channels = AudioClip::kChannels;
  std::fill_n(out, static_cast<std::size_t>(frames) * channels, 0.0f);
  for (auto& [name, mixer] : mixers_) {
    if (mixer) mixer->BeginBlock(frames);
  }
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    float* dest = v.group.valid() ? v.group.mixer->Bus(v.group.index) : out;
    const std::int64_t length = v.clip->samples();
    const float* src = v.clip->data();
    int done = 0;
    while (done < frames) {
      // A block may span several passes of a short loop. With 300 frames, position 100 and a block
      // of 512, the passes copy 200, 300 and 12 frames, leaving the position at 12.
      const auto n = static_cast<int>(std::min<std::int64_t>(frames - done, length - v.position));
      const float* from = src + v.position * channels;
      float* to = dest + static_cast<std::ptrdiff_t>(done) * channels;
      for (int i = 0; i < n * channels; ++i) to[i] += from[i] * v.volume;
      v.position += n;
      done += n;
      if (v.position >= length) {
        if (!v.loop) {
          // Release may free the samples `src` points to, so the loop has to end here.
          Release(v);
          break;
        }
        v.position = 0;
      }
    }
  }
  for (auto& [name, mixer] : mixers_) {
    // Runs after all voices are added, since the buses they wrote to are complete only now.
    if (mixer) mixer->EndBlock(out, frames);
  }
  float peak = 0.0f;
  for (int i = 0; i < frames * channels; ++i) {
    // Limits the finished sum rather than each voice, so the peak is measured after clipping and
    // does not exceed 1.
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
    peak = std::max(peak, std::fabs(out[i]));
  }
  lastPeak_ = peak;
}

}  // namespace kx

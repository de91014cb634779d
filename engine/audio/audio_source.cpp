/*
 * Turns a component's public fields into voices of the shared AudioSystem, keeping only handles to
 * them. Play puts the clip's voice in voice_ and PlayOneShot adds to oneShots_; both pass the
 * instance id as owner, so Stop can end them together. Sync forwards field changes to voice_ and
 * drops handles of ended sounds. While no clip voice exists, startTime_ holds the position that
 * the next Play uses up.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"

namespace kx {

KX_COMPONENT(AudioSource, clip, volume, loop, playOnAwake, outputAudioMixerGroup);

namespace {

// Null means either a disabled source, which is logged, or no audio system, which passes silently.
// `what` completes the warning's sentence.
AudioSystem* SystemFor(const AudioSource& source, const char* what) {
  if (!source.isActiveAndEnabled()) {
    Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source (\"" +
                      source.name() + "\")");
    return nullptr;
  }
  return Audio::system();
}

}  // namespace

void AudioSource::OnEnable() {
  if (Audio* audio = Audio::Current()) audio->Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Audio* audio = Audio::Current()) audio->Unregister(*this);
}

void AudioSource::Play() {
  AudioSystem* system = SystemFor(*this, "play");
  if (system == nullptr) return;
  system->Stop(voice_);
  voice_ = {};
  paused_ = false;
  // Taken before the clip check, so a position serves one accepted Play even if there is no clip.
  // A Play refused above leaves it in place.
  const float start = std::exchange(startTime_, 0.0f);
  if (clip == nullptr) return;
  AudioPlayParams params;
  params.volume = volume;
  params.loop = loop;
  params.startTime = start;
  params.group = outputAudioMixerGroup;
  params.owner = owner();
  voice_ = system->Play(clip, params);
}

void AudioSource::Stop() {
  startTime_ = 0.0f;
  paused_ = false;
  if (AudioSystem* system = Audio::system()) {
    system->Stop(voice_);
    // Finds the one-shots by owner id, without going through oneShots_.
    system->StopOwner(owner());
  }
  voice_ = {};
  oneShots_.clear();
}

void AudioSource::Pause() {
  AudioSystem* system = Audio::system();
  if (system == nullptr || !system->IsPlaying(voice_)) return;
  system->SetPaused(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  AudioSystem* system = Audio::system();
  if (system == nullptr || !paused_) return;
  system->SetPaused(voice_, false);
  paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  AudioSystem* system = SystemFor(*this, "play a one-shot on");
  if (system == nullptr || oneShot == nullptr) return;
  // The gain is fixed here: volume 0.5 with scale 0.5 starts at 0.25, and later changes to
  // `volume` miss it because Sync forwards to voice_ only.
  const AudioVoice v =
      system->PlayOneShot(std::move(oneShot), outputAudioMixerGroup, volume * volumeScale, owner());
  if (v.valid()) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* system = Audio::system();
  if (system == nullptr) return false;
  // IsPlaying also counts a paused voice, hence the second test.
  if (system->IsPlaying(voice_) && !system->IsPaused(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](AudioVoice v) { return system->IsPlaying(v); });
}

float AudioSource::time() const {
  const AudioSystem* system = Audio::system();
  if (system != nullptr && system->IsPlaying(voice_)) return system->GetTime(voice_);
  return startTime_;
}

void AudioSource::SetTime(float seconds) {
  AudioSystem* system = Audio::system();
  if (system != nullptr && system->IsPlaying(voice_)) {
    system->SetTime(voice_, seconds);
    return;
  }
  // Without a clip the limit is 0, so assign `clip` before setting a position. With a 10 s clip,
  // 12 becomes 10.
  float limit = clip != nullptr ? clip->length() : 0.0f;
  startTime_ = std::clamp(seconds, 0.0f, limit);
}

void AudioSource::Sync(AudioSystem& system) {
  std::erase_if(oneShots_, [&](AudioVoice v) { return !system.IsPlaying(v); });
  if (!system.IsPlaying(voice_)) {
    voice_ = {};
    paused_ = false;
    return;
  }
  system.SetVolume(voice_, volume);
  system.SetLoop(voice_, loop);
  system.SetGroup(voice_, outputAudioMixerGroup);
}

}  // namespace kx

/*
 * Loads the effect packs at init, then drives one music source and any number of caller-owned
 * effect sources. Init fills the clips and groups into `exPackList` first and copies the packs
 * into `dicExPack` afterwards, which is where named effects are looked up. Music calls share
 * `bgmAudio` and return quietly when it is gone. Fades and effects on added sources run as
 * routines, which hold references and test them again after a wait, since objects can disappear in
 * between.
 */
#include "foundation/sound_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "foundation/core.h"
#include "foundation/resource_manager.h"
#include "foundation/sound_links.h"

KX_COMPONENT(SoundManager, effFireSample, effHitSample, effMoveSmaple, effMoveMixer, exPackList);

kx::Routine SoundManager::InitManager() {
  bgmAudio = GetComponent<kx::AudioSource>();
  // A missing source is only a warning: the packs still load, and effects work without music.
  if (bgmAudio.Get() == nullptr) kx::Debug::LogWarning(name() + ": no AudioSource for the music");
  // The base init comes last, so it starts only once the packs are registered.
  co_await LoadExPack();
  co_await KxManager::InitManager();
}

kx::Routine SoundManager::ManagerInitProcessing() {
  co_await InitManager();
  co_await KxManager::ManagerInitProcessing();
}

kx::Routine SoundManager::LoadExPack() {
  LoadPackAssets(Core::RSS(), exPackList);
  co_await kx::NextFrame{};
  // RegisterPacks copies the packs, so it must run after LoadPackAssets; copies made earlier would
  // keep empty clips and groups. Until this line has run, look-ups in `dicExPack` find nothing.
  RegisterPacks(exPackList, dicExPack);
  co_await kx::NextFrame{};
  co_await kx::NextFrame{};
}

void SoundManager::LoadPackAssets(const ResourceManager* rss, std::vector<SoundExPack>& packs) {
  if (rss == nullptr) {
    // An empty list needs no loader, so it is passed over without a warning.
    if (!packs.empty()) kx::Debug::LogWarning("SoundManager: no ResourceManager to load the packs");
    return;
  }
  for (SoundExPack& pack : packs) {
    pack.exClip = rss->LoadAudioClip(kEffectPath, pack.audioClip);
    pack.exMixer = rss->LoadAudioMixer(kMixerPath, kInGameMixer, pack.mixer);
  }
}

void SoundManager::RegisterPacks(const std::vector<SoundExPack>& packs,
                                 std::unordered_map<std::string, SoundExPack>& into) {
  for (const SoundExPack& pack : packs)
    if (!into.emplace(pack.audioClip, pack).second)
      kx::Debug::LogWarning("SoundManager: sound pack \"" + pack.audioClip +
                            "\" listed twice; kept the first");
}

// --- music -------------------------------------------------------------------------------------

void SoundManager::StartMusic(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade,
                              bool loop) {
  kx::AudioSource* music = bgmAudio.Get();
  if (music == nullptr) return;
  music->clip = std::move(clip);
  music->loop = loop;
  music->outputAudioMixerGroup = group;
  // Without `fade` the volume stays as last set; after a completed FadeOutBGM that is 0 until
  // SetBGMVolume raises it.
  if (fade) music->volume = 0.0f;
  music->Play();
}

void SoundManager::PlayBGM(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade) {
  StartMusic(std::move(clip), group, fade, true);
}

void SoundManager::PlayEndBGM(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade) {
  StartMusic(std::move(clip), group, fade, false);
}

void SoundManager::StopBGM() {
  kx::AudioSource* music = bgmAudio.Get();
  if (music == nullptr) return;
  // Looping is switched off on the source itself; StartMusic sets it again for the next piece.
  music->loop = false;
  music->Stop();
}

void SoundManager::PauseBGM() {
  kx::AudioSource* music = bgmAudio.Get();
  if (music == nullptr) return;
  // The position is read while the music is still in place, before Stop. It stays in `bgmPlayTime`
  // until the next pause, as StartMusic does not reset it.
  bgmPlayTime = music->time();
  music->Stop();
}

void SoundManager::ResumeBGM() {
  kx::AudioSource* music = bgmAudio.Get();
  if (music == nullptr) return;
  // Only the position is restored: clip, loop and group are those still set on the source.
  music->SetTime(bgmPlayTime);
  music->Play();
}

void SoundManager::SetBGMVolume(float vol) {
  if (kx::AudioSource* music = bgmAudio.Get()) music->volume = vol;
}

kx::Routine SoundManager::FadeInBGM(float interval) {
  kx::AudioSource* music = bgmAudio.Get();
  // The current volume is the goal of the fade, so it must be above 0 on entry; at 0 the routine
  // ends without calling Play. The interval test also keeps the division below from dividing by
  // zero.
  if (music == nullptr || music->volume == 0.0f || interval == 0.0f) co_return;
  const float target = music->volume;
  // Volume per second: a target of 0.8 over 2 seconds gives 0.4, so a fixed step of 0.02 seconds
  // adds 0.008 and the fade takes about 100 steps.
  const float speed = target / interval;
  music->volume = 0.0f;
  music->Play();
  while (true) {
    co_await kx::WaitFixedStep{};
    // The source may have been destroyed during the wait, so the pointer is fetched again on each
    // step.
    music = bgmAudio.Get();
    if (music == nullptr) co_return;
    music->volume += speed * kx::Time::fixedDeltaTime();
    if (music->volume >= target) {
      // The last step can overshoot, so the volume is set to the exact target.
      music->volume = target;
      co_return;
    }
  }
}

kx::Routine SoundManager::FadeOutBGM(float interval) {
  kx::AudioSource* music = bgmAudio.Get();
  if (music == nullptr || music->volume == 0.0f || interval == 0.0f) co_return;
  // The speed is taken once from the starting volume, which makes the fall linear: from 0.5 over 2
  // seconds it drops by 0.25 a second.
  const float speed = music->volume / interval;
  while (true) {
    co_await kx::WaitFixedStep{};
    music = bgmAudio.Get();
    if (music == nullptr) co_return;
    music->volume -= speed * kx::Time::fixedDeltaTime();
    if (music->volume <= 0.0f) {
      // Clamped because the last step can go below 0. The volume stays at 0 after the stop.
      music->volume = 0.0f;
      music->Stop();
      co_return;
    }
  }
}

// --- effects -----------------------------------------------------------------------------------

const SoundExPack* SoundManager::LobbyPack(const std::string& name) {
  // With no lobby installed the base link answers null, so callers need no separate test for an
  // open lobby.
  return SoundLinks::Current().LobbyPack(name);
}

void SoundManager::PlayEffectSound(kx::AudioSource* source, const std::string& mixer,
                                   const std::string& clip, float volume) {
  // The lobby's pack first, then the service's own, which wins when both hold the name.
  kx::AudioMixerGroup group;
  // Group and clip are looked up separately, so they may come from two different packs. An unknown
  // `mixer` leaves the default group, and an unknown `clip` leaves `sound` null, which the
  // overload below does not play.
  if (const SoundExPack* pack = LobbyPack(mixer)) group = pack->exMixer;
  if (const auto it = dicExPack.find(mixer); it != dicExPack.end()) group = it->second.exMixer;
  kx::AudioClipPtr sound;
  if (const SoundExPack* pack = LobbyPack(clip)) sound = pack->exClip;
  if (const auto it = dicExPack.find(clip); it != dicExPack.end()) sound = it->second.exClip;
  PlayEffectSound(source, group, std::move(sound), volume);
}

void SoundManager::PlayEffectSound(kx::AudioSource* source, kx::AudioMixerGroup group,
                                   kx::AudioClipPtr clip, float volume) {
  if (source == nullptr) return;
  source->loop = false;
  // Volume, group and loop are set on the source, not on the single shot, and they are set even
  // when there is no clip to play.
  source->volume = volume;
  source->outputAudioMixerGroup = group;
  if (clip != nullptr) source->PlayOneShot(std::move(clip));
}

void SoundManager::StopEffectSound(kx::AudioSource* source) {
  if (source != nullptr) source->Stop();
}

void SoundManager::PlayEffectFireSample(kx::AudioSource* source) {
  // The sample uses the volume and group the source already has.
  if (source != nullptr && effFireSample != nullptr) source->PlayOneShot(effFireSample);
}

void SoundManager::PlayEffectHitSample(kx::AudioSource* source) {
  if (source != nullptr && effHitSample != nullptr) source->PlayOneShot(effHitSample);
}

void SoundManager::PlayEffectMoveSample(kx::AudioSource* source) {
  if (source == nullptr) return;
  source->loop = true;
  source->outputAudioMixerGroup = effMoveMixer;
  // The sample goes in as the source's own clip, started with Play rather than PlayOneShot, so
  // that `loop` governs it and StopEffectSound can end it.
  source->clip = effMoveSmaple;
  source->Play();
}

void SoundManager::PlayEffectSoundSelf(kx::GameObject* target, std::string mixer, std::string clip,
                                       float volume, bool loop, bool selfDestroy) {
  const SoundExPack* groupPack = LobbyPack(mixer);
  const SoundExPack* clipPack = LobbyPack(clip);
  if (target == nullptr || groupPack == nullptr || clipPack == nullptr) return;
  // Group and clip are passed by value, so the routine does not depend on the lobby's packs
  // staying alive after this call.
  StartRoutine(EffectSelf(target, groupPack->exMixer, clipPack->exClip, volume, loop, selfDestroy));
}

void SoundManager::PlayEffectSoundLoop(kx::GameObject* target, std::string mixer, std::string clip,
                                       float volume, bool loop, bool selfDestroy) {
  const SoundExPack* groupPack = LobbyPack(mixer);
  const SoundExPack* clipPack = LobbyPack(clip);
  if (target == nullptr || groupPack == nullptr || clipPack == nullptr) return;
  StartRoutine(EffectLoop(target, groupPack->exMixer, clipPack->exClip, volume, loop, selfDestroy));
}

kx::Routine SoundManager::EffectSelf(kx::Ref<kx::GameObject> target, kx::AudioMixerGroup group,
                                     kx::AudioClipPtr clip, float volume, bool loop,
                                     bool selfDestroy) {
  kx::GameObject* object = target.Get();
  if (object == nullptr) co_return;
  kx::Ref<kx::AudioSource> source = object->AddComponent<kx::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->outputAudioMixerGroup = group;
  source->volume = volume;
  source->PlayOneShot(std::move(clip));
  // The wait also ends when the source is destroyed along with its object; the test after it then
  // skips the removal.
  co_await kx::WaitUntil{[source] { return source.Get() == nullptr || !source->isPlaying(); }};
  if (selfDestroy && source.Get() != nullptr) kx::Object::Destroy(source.Get());
}

kx::Routine SoundManager::EffectLoop(kx::Ref<kx::GameObject> target, kx::AudioMixerGroup group,
                                     kx::AudioClipPtr clip, float volume, bool loop,
                                     bool selfDestroy) {
  // Cleared first, or a request left by an earlier StopEffectSoundLoop would end this loop at
  // once. The flag is shared by all loops of this service.
  stopLoopSoundEffect = false;
  kx::GameObject* object = target.Get();
  if (object == nullptr) co_return;
  kx::Ref<kx::AudioSource> source = object->AddComponent<kx::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->clip = std::move(clip);
  source->outputAudioMixerGroup = group;
  source->volume = volume;
  source->Play();
  // The condition reads a member of the service, so it holds a reference and ends the wait if the
  // service itself is destroyed.
  kx::Ref<SoundManager> self = this;
  co_await kx::WaitUntil{[self] { return self.Get() == nullptr || self->stopLoopSoundEffect; }};
  if (selfDestroy && source.Get() != nullptr) kx::Object::Destroy(source.Get());
}

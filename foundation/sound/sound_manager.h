#pragma once
// The sound service (Core::SOUND()): one piece of music at a time on its own audio source, and
// short effects on audio sources their callers own.
//
// Effects are found by name in sound packs (SoundExPack): the service's own, loaded at init
// from `exPackList`, and the lobby's (LobbyUI::dicExPack) while the lobby is open. A name is
// looked up in the lobby's packs first and then in the service's, so the service's pack wins
// when both hold it. Clips come from "SoundEFX\\" + clip name, music from "BGM\\" + name, groups
// from the mixer "SoundMixer\\InGame", all through Core::RSS() (ResourceManager must come earlier
// in Core's list).
//
// Bad data never stalls start-up: a missing clip or group is logged, the pack keeps an empty
// clip or group, and such an effect plays nothing (or plays straight to the output without a
// group); a second pack with the same clip name is logged and ignored.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"
#include "foundation/sound/sound_ex_pack.h"

class ResourceManager;

class SoundManager final : public KxManager {
 public:
  static constexpr const char* kEffectPath = "SoundEFX\\";
  static constexpr const char* kMusicPath = "BGM\\";
  static constexpr const char* kMixerPath = "SoundMixer\\";
  static constexpr const char* kInGameMixer = "InGame";

  /// The music player: the audio source on the service's own object, taken at init.
  kx::Ref<kx::AudioSource> bgmAudio;
  // Document-set samples: the fire and hit one-shots and the wheels' driving loop.
  kx::AudioClipPtr effFireSample;
  kx::AudioClipPtr effHitSample;
  kx::AudioClipPtr effMoveSmaple;
  kx::AudioMixerGroup effMoveMixer;
  /// The service's packs (document-set).
  std::vector<SoundExPack> exPackList;
  /// The packs by clip name, filled at init.
  std::unordered_map<std::string, SoundExPack> dicExPack;
  /// Music position saved by PauseBGM, seconds.
  float bgmPlayTime = 0.0f;
  /// Tells a running PlayEffectSoundLoop to end.
  bool stopLoopSoundEffect = false;

  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  /// Takes bgmAudio, loads the packs (clips and groups in one frame, the map the next, one
  /// frame more), then the base init.
  kx::Routine InitManager() override;
  kx::Routine ManagerInitProcessing() override;

  /// Loads each pack's clip and group through `rss` ("SoundEFX\\" + audioClip, group `mixer`
  /// of "SoundMixer\\InGame"); without `rss` the packs stay empty and one line is logged.
  /// The lobby loads its own packs the same way.
  static void LoadPackAssets(const ResourceManager* rss, std::vector<SoundExPack>& packs);
  /// Registers each pack under its audioClip; a repeated name is logged and the first kept.
  static void RegisterPacks(const std::vector<SoundExPack>& packs,
                            std::unordered_map<std::string, SoundExPack>& into);

  // --- music (on bgmAudio) -----------------------------------------------------------------
  /// Loops `clip` through `group`; with `fade` it starts at volume 0.
  void PlayBGM(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade);
  /// The same, played once (the clear and fail music).
  void PlayEndBGM(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade);
  void StopBGM();
  /// Saves the play position in bgmPlayTime and stops; ResumeBGM plays on from there.
  void PauseBGM();
  void ResumeBGM();
  void SetBGMVolume(float vol);
  /// Volume from 0 up to the current one over `interval` seconds of fixed steps, playing.
  kx::Routine FadeInBGM(float interval);
  /// Volume down to 0 over `interval` seconds of fixed steps, then stop.
  kx::Routine FadeOutBGM(float interval);

  // --- effects -----------------------------------------------------------------------------
  /// The effect by names: the group of the pack named `mixer`, the clip of the pack named
  /// `clip` (see the header comment for the look-up); plays once on top of what `source` plays.
  void PlayEffectSound(kx::AudioSource* source, const std::string& mixer, const std::string& clip,
                       float volume);
  /// Plays `clip` once through `group` on top of what `source` plays (nothing without a clip).
  void PlayEffectSound(kx::AudioSource* source, kx::AudioMixerGroup group, kx::AudioClipPtr clip,
                       float volume);
  void StopEffectSound(kx::AudioSource* source);
  /// The document-set samples, when set.
  void PlayEffectFireSample(kx::AudioSource* source);
  void PlayEffectHitSample(kx::AudioSource* source);
  /// The driving loop on `source` through effMoveMixer.
  void PlayEffectMoveSample(kx::AudioSource* source);
  /// An effect of the lobby's packs on an audio source added to `target` for the occasion,
  /// removed when it stops if `selfDestroy`. Nothing without a lobby.
  void PlayEffectSoundSelf(kx::GameObject* target, std::string mixer, std::string clip,
                           float volume, bool loop, bool selfDestroy);
  /// The same, running until StopEffectSoundLoop.
  void PlayEffectSoundLoop(kx::GameObject* target, std::string mixer, std::string clip,
                           float volume, bool loop, bool selfDestroy);
  void StopEffectSoundLoop() { stopLoopSoundEffect = true; }

 private:
  kx::Routine LoadExPack();
  kx::Routine EffectSelf(kx::Ref<kx::GameObject> target, kx::AudioMixerGroup group,
                         kx::AudioClipPtr clip, float volume, bool loop, bool selfDestroy);
  kx::Routine EffectLoop(kx::Ref<kx::GameObject> target, kx::AudioMixerGroup group,
                         kx::AudioClipPtr clip, float volume, bool loop, bool selfDestroy);
  /// The lobby's pack of that name (the lobby must be open), or null.
  static const SoundExPack* LobbyPack(const std::string& name);
  void StartMusic(kx::AudioClipPtr clip, kx::AudioMixerGroup group, bool fade, bool loop);
};

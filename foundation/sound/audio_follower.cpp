/*
 * Ties a machine part to the sound service. Awake caches the object's own audio source, which
 * HitAudio then hands to the service.
 */
#include "foundation/sound/audio_follower.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/sound/sound_manager.h"

KX_COMPONENT(AudioFollower, objTracker);

void AudioFollower::Awake() {
  follwerAudio = GetComponent<kx::AudioSource>();
  if (kx::AudioSource* source = follwerAudio.Get()) source->playOnAwake = false;
  SetName(kObjectName);
}

void AudioFollower::FixedUpdate() {
  // Local coordinates are copied, so the two coincide in the world only under equally placed
  // parents.
  if (const kx::GameObject* tracker = objTracker.Get())
    transform()->SetLocalPosition(tracker->transform()->localPosition());
}

void AudioFollower::HitAudio(const std::string& /*key*/) {
  if (SoundManager* sound = Core::SOUND()) sound->PlayEffectHitSample(follwerAudio.Get());
}

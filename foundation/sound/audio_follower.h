#pragma once
// The hit-sound child of a machine part: it plays the hit sample on its own audio source and,
// when given a tracked object, follows that object's local position each physics step. Its
// object is renamed " HitSound" (leading blank) when it is created.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class AudioFollower final : public kx::Component {
 public:
  static constexpr const char* kObjectName = " HitSound";

  /// The object it follows (document-set, or SetTracker); empty: it stays where it is.
  kx::Ref<kx::GameObject> objTracker;
  /// The audio source on the same object.
  kx::Ref<kx::AudioSource> follwerAudio;

  void SetTracker(kx::GameObject* tracker) { objTracker = tracker; }
  /// Plays the sound service's hit sample on follwerAudio; `key` takes no part.
  void HitAudio(const std::string& key);

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

#pragma once
// The lobby screen, one instance reached through `instance` while the lobby scene is open
// (callers test for it).
//
// For now it carries only what the sound service reads: the lobby's effect packs by clip name,
// which SoundManager::PlayEffectSound looks names up in before its own. The lobby fills them
// when it starts (SoundManager::LoadPackAssets and RegisterPacks, from its own pack list).

#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "foundation/sound/sound_ex_pack.h"

class LobbyUI final : public kx::Component {
 public:
  /// The first lobby screen created; empty once it is destroyed with its scene.
  static kx::Ref<LobbyUI> instance;

  /// The lobby's effect packs, keyed by each pack's audioClip.
  std::unordered_map<std::string, SoundExPack> dicExPack;

 protected:
  void Awake() override;
};

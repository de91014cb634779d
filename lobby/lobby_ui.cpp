#include "lobby/lobby_ui.h"

#include "engine/core/component_registry.h"
#include "foundation/sound_links.h"

KX_COMPONENT(LobbyUI);

kx::Ref<LobbyUI> LobbyUI::instance;

namespace {

// Effect sounds look in the lobby's packs through these links (they may not include this layer).
class LobbySoundLinks final : public SoundLinks {
 public:
  explicit LobbySoundLinks(LobbyUI* lobby) : lobby_(lobby) {}
  const SoundExPack* LobbyPack(const std::string& name) override {
    const LobbyUI* lobby = lobby_.Get();
    if (lobby == nullptr) return nullptr;
    const auto it = lobby->dicExPack.find(name);
    return it == lobby->dicExPack.end() ? nullptr : &it->second;
  }

 private:
  kx::Ref<LobbyUI> lobby_;
};

}  // namespace

void LobbyUI::Awake() {
  if (instance.Get() == nullptr) {
    instance = this;
    SoundLinks::Install(std::make_unique<LobbySoundLinks>(this));
  }
}

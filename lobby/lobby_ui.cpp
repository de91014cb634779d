#include "lobby/lobby_ui.h"

#include "engine/core/component_registry.h"
#include "foundation/sound/sound_links.h"
#include "lobby/can_fill_timer.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_links.h"
#include "lobby/stage_select_pop.h"
#include "lobby/warning_pop.h"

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

void LobbyUI::Start() {}

kx::Routine LobbyUI::WaitCoreReady() {
  co_return;
}
kx::Routine LobbyUI::LoadSoundEx() {
  co_return;
}

void LobbyUI::OpenPage(std::string /*key*/) {}
void LobbyUI::ClosePage(std::string /*key*/) {}
void LobbyUI::CloseAll() {}
void LobbyUI::TapOnCheck() {}
void LobbyUI::RedDotCheck() {}
void LobbyUI::UpdateNut() {}
void LobbyUI::UpdateStar() {}
void LobbyUI::UpdateToken() {}
kx::Routine LobbyUI::AssembleMecha(kx::GameObject* /*parent*/) {
  co_return;
}
std::string LobbyUI::CurrentPageName() const {
  return {};
}
void LobbyUI::SoundEFXPlay(std::string /*key*/) {}
kx::AudioClipPtr LobbyUI::GetClip(std::string /*key*/) const {
  return nullptr;
}
kx::AudioMixerGroup LobbyUI::GetMixer(std::string /*key*/) const {
  return {};
}
void LobbyUI::ShopQuickPage(int /*num*/) {}
void LobbyUI::OpenWarningPop(int /*num*/) {}
void LobbyUI::OpenWarhornPop() {}
void LobbyUI::CloseWarhornPop() {}
void LobbyUI::ClickTest() {}
void LobbyUI::TutorialDialogueCheck() {
  LobbyLinks::Current().TutorialDialogueCheck();
}

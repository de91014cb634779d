#pragma once
// The boot object a stage needs when it is loaded on its own: the tables, the player state, the
// loading manager and the sound, registered in Core and marked ready, kept across scene loads.
// Plain code (no test framework), so the benches boot the same way the tests do.

#include <typeindex>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "foundation/boot/core.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "state/google_ads_manager.h"
#include "state/state_manager.h"

namespace kx::test {

struct StageServices {
  Core* core = nullptr;
  ResourceManager* rss = nullptr;
  StateManager* state = nullptr;
  SceneLoadingManager* loading = nullptr;
  SoundManager* sound = nullptr;
  bool tablesLoaded = false;
};

inline StageServices BootStageServices() {
  StageServices s;
  GameObject* boot = GameObject::Create("Boot");
  Object::DontDestroyOnLoad(boot);
  s.core = boot->AddComponent<Core>();
  s.rss = boot->AddComponent<ResourceManager>();
  s.tablesLoaded = s.rss->LoadAll();
  s.state = boot->AddComponent<StateManager>();
  s.state->UseTables(s.rss);
  s.loading = boot->AddComponent<SceneLoadingManager>();
  s.sound = boot->AddComponent<SoundManager>();
  s.sound->bgmAudio = boot->AddComponent<AudioSource>();
  s.core->managerDic[std::type_index(typeid(ResourceManager))] = s.rss;
  s.core->managerDic[std::type_index(typeid(StateManager))] = s.state;
  s.core->managerDic[std::type_index(typeid(SceneLoadingManager))] = s.loading;
  s.core->managerDic[std::type_index(typeid(SoundManager))] = s.sound;
  s.core->isCoreReady = true;
  return s;
}

/// An ad service on the stand-in networks, its init started for `state` (it ends a few frames
/// later: step until the returned handle stops running).
inline GoogleAdsManager* MakeAdService(StateManager* state, RoutineHandle* init) {
  auto* ads = GameObject::Create("GoogleAdsManager")->AddComponent<GoogleAdsManager>();
  ads->UseState(state);
  ads->android_RewardBasedVideo_ID = "video-unit";
  ads->android_Interstitial_ID = "interstitial-unit";
  ads->android_SecondAds_Game_ID = "second-game";
  ads->secondAds_RewardBasedVideo_ID = "rewardedVideo";
  *init = ads->StartRoutine(ads->ManagerInitProcessing());
  return ads;
}

}  // namespace kx::test

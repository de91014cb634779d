#pragma once
// A stage interface with its end panels built in code, on the stage services (tables, player
// state, sound) of a headless engine: a new player's record, a stage controller that does not
// start (its fields are set by the test), the three end panels with their buttons, rows and
// layouts, the notice pop-up, the sync gauge, the over-time text with its tween and the star
// marks. No scene is loaded: the loading service is left out, so a leave routine ends where it
// would load.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/in_game_core.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saves/save_load_data.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_option_pop.h"
#include "state/google_ads_manager.h"
#include "state/screen_links.h"
#include "state/state_manager.h"
#include "state/state_server_sync.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace end_flow_test {

/// The ad service's stage calls, reaching the interface as the game's links do.
class StageScreens final : public ScreenLinks {
 public:
  bool StageOneMoreReward() override {
    if (!GameUI::instance) return false;
    GameUI::instance->OneMoreReward();
    return true;
  }
  bool StageOpenNoneAdsPop() override {
    if (!GameUI::instance) return false;
    GameUI::instance->OpenNoneAdsPop();
    return true;
  }
};

/// A logged-in game server that writes down every asset row it is sent (nuts and the four
/// stone totals) and every quest-count row.
class AssetRecorder final : public NullStateServerSync {
 public:
  explicit AssetRecorder(std::vector<std::string>* lines) : lines_(lines) {}
  bool IsLoggedIn() const override { return true; }
  void UpdateUserAsset(const UserData& u) override {
    lines_->push_back(
        "asset gold=" + std::to_string(u.gold) + " KMD=" + std::to_string(u.brandValue_KMD) +
        " 288=" + std::to_string(u.brandValue_288) + " IMT=" + std::to_string(u.brandValue_IMT) +
        " SVH=" + std::to_string(u.brandValue_SVH));
  }

 private:
  std::vector<std::string>* lines_;
};

class EndFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<kx::test::Harness>();
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    rss = services.rss;
    // No scene loads: a leave routine stops where it would change the scene.
    services.core->managerDic.erase(std::type_index(typeid(SceneLoadingManager)));
    state->FirstRunUserSetting();
    state->user.fillData = true;
    state->currentPlayScene = "Chapter_1_3";
    state->nowUseCan = 2;
    state->user.can = 10;

    core = kx::GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    core->SetEnabled(false);  // no stage start: the test sets the controller's fields
    core->gameClear = true;

    ui = kx::GameObject::Create("GameUI")->AddComponent<GameUI>();
    ui->objClear = Panel("Clear");
    ui->objFail = Panel("Fail");
    ui->objTimeOver = Panel("TimeOver");
    ui->objClearNotice = Shown("ClearNotice", true);
    ui->objAdsNonePop = Shown("AdsNonePop", false);
    ui->uiWarningTitle = MakeText("WarningTitle");
    ui->uiWarningDesc = MakeText("WarningDesc");
    ui->syncPop = Shown("SyncPop", false);
    ui->uiFillCircle = kx::GameObject::Create("FillCircle")->AddComponent<kx::Image>();
    ui->uiRatio = MakeText("Ratio");
    ui->objOverTimeFrame = Shown("OverTimeFrame", false);
    kx::GameObject* overTime = Shown("OverTimeText", false);
    overTime->AddComponent<kx::Text>();
    auto* tween = overTime->AddComponent<kx::TweenAnimation>();
    tween->animationType = kx::TweenAnimationType::Scale;
    tween->endValueV3 = {1.2f, 1.2f, 1.0f};
    tween->duration = kTick;
    tween->loops = -1;
    tween->autoPlay = false;
    ui->overTimeText = tween;
    ui->originOverTime = 3;
    for (int i = 0; i < 3; ++i) {
      ui->objStarAnim[i] = Shown("StarAnim" + std::to_string(i), false);
      ui->objStarBack[i] = Shown("StarBack" + std::to_string(i), false);
    }
    ui->playingGetItem.Init();
    h->Step();
  }

  void TearDown() override {
    kx::Random::SetRawSourceForTest({});
    ScreenLinks::Install(nullptr);
    h.reset();
  }

  /// Seconds of one over-time tick (one loop of the text's tween).
  static constexpr float kTick = 0.25f;

  static kx::Text* MakeText(const std::string& name) {
    return kx::GameObject::Create(name)->AddComponent<kx::Text>();
  }
  static kx::GameObject* Shown(const std::string& name, bool shown) {
    kx::GameObject* obj = kx::GameObject::Create(name);
    obj->SetActive(shown);
    return obj;
  }
  static kx::GridLayoutGroup* Layout(const std::string& name, kx::GameObject* parent) {
    kx::GameObject* obj = kx::GameObject::Create(name);
    obj->AddComponent<kx::RectTransform>()->sizeDelta = {500.0f, 120.0f};
    obj->transform()->SetParent(parent->transform());
    return obj->AddComponent<kx::GridLayoutGroup>();
  }
  /// An end panel (hidden) with its buttons, five damage rows and the two card layouts.
  static kx::GameObject* Panel(const std::string& name) {
    kx::GameObject* panel = kx::GameObject::Create(name);
    auto* pop = panel->AddComponent<InGameOptionPop>();
    pop->objRewardBtn = Shown(name + "/Reward", false);
    pop->objRetryBtn = Shown(name + "/Retry", false);
    pop->objNextBtn = Shown(name + "/Next", false);
    pop->uiRetryCanText = MakeText(name + "/RetryCan");
    pop->uiNextCanText = MakeText(name + "/NextCan");
    for (int i = 0; i < 5; ++i) pop->objBoxItem.emplace_back(Shown(name + "/Row", false));
    pop->contentsLayout = Layout(name + "/Damage", panel);
    pop->contentsLayout2 = Layout(name + "/Rewards", panel);
    pop->objBoxPrefab = Shown(name + "/Card", false);  // the reward card template
    panel->SetActive(false);
    return panel;
  }

  static InGameOptionPop* Pop(const kx::Ref<kx::GameObject>& panel) {
    return panel->GetComponent<InGameOptionPop>();
  }
  static bool IsShown(const kx::Ref<kx::GameObject>& obj) { return obj && obj->activeSelf(); }
  static float Width(const kx::Ref<kx::GridLayoutGroup>& layout) {
    return dynamic_cast<kx::RectTransform*>(layout->transform())->sizeDelta.x;
  }

  /// The player file's record; none while nothing was saved (a load would write a default one).
  static std::optional<UserData> Saved() {
    if (SaveLoadData::isFirstRun()) return std::nullopt;
    return SaveLoadData::LoadUserData().record;
  }

  void Seconds(float s) { h->Step(static_cast<int>(s * 60.0f + 0.5f)); }
  /// Reports a clear and runs the countdown until the Clear panel opens.
  bool ClearAndOpenPanel() {
    ui->GameClear();
    return h->RunUntil([&] { return IsShown(ui->objClear); }, 600);
  }

  /// The raw draws that make the next kx::Random::Range(0, span) calls give `values`, in order
  /// (later draws follow the seeded source).
  void NextDraws(std::vector<std::pair<int, int>> valuesAndSpans) {
    auto queue = std::make_shared<std::deque<std::uint32_t>>();
    for (const auto& [value, span] : valuesAndSpans)
      queue->push_back(static_cast<std::uint32_t>(
          ((static_cast<std::uint64_t>(value) << 32) + static_cast<std::uint64_t>(span) - 1) /
          static_cast<std::uint64_t>(span)));
    kx::Random::SetRawSourceForTest([queue]() -> std::uint32_t {
      if (queue->empty()) return 0x9e3779b9u;
      const std::uint32_t raw = queue->front();
      queue->pop_front();
      return raw;
    });
  }

  /// The ad service on its stand-in networks, with the game's stage links.
  GoogleAdsManager* StartAds(bool videoLoaded) {
    ScreenLinks::Install(std::make_unique<StageScreens>());
    kx::RoutineHandle init;
    ads = kx::test::MakeAdService(state, &init);
    EXPECT_TRUE(h->RunUntil([&] { return !init.running(); }, 30));
    services.core->managerDic[std::type_index(typeid(GoogleAdsManager))] = ads;
    if (videoLoaded) {
      ads->AdsRequestCheck();
      EXPECT_TRUE(h->RunUntil([&] { return ads->IsRewardBasedLoad(); }, 10));
    }
    return ads;
  }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
  ResourceManager* rss = nullptr;
  InGameCore* core = nullptr;
  GameUI* ui = nullptr;
  GoogleAdsManager* ads = nullptr;
};

}  // namespace end_flow_test

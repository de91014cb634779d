#pragma once
// A whole stage for the battle tests: the developer test stage "TestStage" (tools/gen_stage.py:
// a walled 40 x 30 arena, four spawn points, the stage controller, the player builder with its
// two machines, both cameras, the world pools, the stage interface and the joystick)
// loaded under a boot object that carries the services the stage uses. One physics step per
// frame (0.02 s).
//
//   class MyTest : public battle_test::StageTest {};
//   TEST_F(MyTest, Something) {
//     AddPool("Enemy_A", "Prefabs/Enemy/...", 3);   // before the start builds the pools
//     ASSERT_TRUE(StartStage());                     // developer start unless Options() says
//     HoldStick({1, 0});
//     FixedSteps(50);
//   }
//
// Another start form: override Options(), or call Boot(options) again inside a test (a fresh
// engine each time). ReloadStage() loads the stage again under the same boot object, as a retry
// does. Until the map grid lands, drops and enemies sit at the scene root.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/battle_event_log.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/wheel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_settings.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/input/joystick.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace battle_test {

enum class StartForm { Developer, Normal, Tutorial };

struct StageOptions {
  StartForm form = StartForm::Developer;
  std::uint32_t randomSeed = 12345;
};

class StageTest : public ::testing::Test {
 protected:
  /// Seconds of one frame, and of the one physics step it holds.
  static constexpr float kStep = 0.02f;
  /// The joystick's rest point on the screen (the stage's canvas is not scaled).
  static constexpr kx::Vector2 kStickRest{240.0f, 210.0f};

  virtual StageOptions Options() const { return {}; }

  void SetUp() override { Boot(Options()); }
  void TearDown() override { Shutdown(); }

  /// A fresh engine, boot object and stage in the start form of `options` (not started yet).
  void Boot(StageOptions options) {
    Shutdown();
    options_ = options;
    kx::PhysicsSettings::Reload();
    kx::Screen::SetResolution(1280, 720);
    kx::test::HarnessOptions harness;
    harness.frameSeconds = kStep;
    harness.randomSeed = options.randomSeed;
    h = std::make_unique<kx::test::Harness>(harness);
    kx::Time::SetTimeScale(1.0f);

    const kx::test::StageServices services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    core = services.core;
    rss = services.rss;
    state = services.state;
    loading = services.loading;
    sound = services.sound;
    kx::GameObject* engineObject = kx::GameObject::Create("GameEngine");
    engineObject->SetTag(options.form == StartForm::Developer ? "GameEngineDev" : "GameEngine");
    kx::Object::DontDestroyOnLoad(engineObject);
    engine = engineObject->AddComponent<GameEngine>();
    BattleEventLog::Clear();
    ASSERT_TRUE(ReloadStage());
  }

  /// Loads the test stage (again); its controller starts on the next frame.
  bool ReloadStage() {
    if (!h->LoadScene("TestStage")) return false;
    stage = InGameCore::instance.Get();
    factory = MechaFactory::instance.Get();
    ui = GameUI::instance.Get();
    stick = Joystick::instance.Get();
    pools = KxObjectPoolManager::instance.Get();
    spawnPoints.clear();
    for (int i = 0; i < 4; ++i)
      spawnPoints.push_back(h->Find("SpawnPoints/SpawnPoint_" + std::to_string(i)));
    if (stage == nullptr || factory == nullptr || ui == nullptr || stick == nullptr ||
        pools == nullptr)
      return false;
    stage->isTutorialScene = options_.form == StartForm::Tutorial;
    return true;
  }

  /// Steps until the stage's ready flag rises (the developer start: a few frames).
  bool StartStage(float maxSeconds = 15.0f) {
    return h->RunUntil([this] { return stage != nullptr && stage->isInGameCoreReady; },
                       static_cast<int>(maxSeconds / kStep));
  }

  /// A world pool the start will build (call before StartStage).
  void AddPool(const std::string& key, const std::string& templatePath, int count) {
    ObjectInfo info;
    info.KeyName = key;
    info.Prefab = kx::Object::LoadTemplate(templatePath, nullptr);
    info.Count = count;
    EXPECT_TRUE(info.Prefab) << templatePath;
    pools->PoolTable.push_back(info);
  }

  void FixedSteps(int steps) { h->Step(steps); }
  void Seconds(float s) { h->Step(static_cast<int>(s / kStep + 0.5f)); }

  /// Holds the stick toward `dir` (floating stick, knob 60 canvas units out).
  void HoldStick(kx::Vector2 dir) {
    stick->OnPointerDownManual(kStickRest);
    stick->OnDragManual(kStickRest + dir.normalized() * 60.0f);
  }
  void ReleaseStick() { stick->OnPointerUpManual(kStickRest); }

  Player* player() const {
    kx::GameObject* obj = factory != nullptr ? factory->objPlayer.Get() : nullptr;
    return obj != nullptr ? obj->GetComponent<Player>() : nullptr;
  }
  MechaBody* body() const {
    Player* p = player();
    return p != nullptr && p->objBody ? p->objBody->GetComponent<MechaBody>() : nullptr;
  }
  Wheel* wheel() const {
    Player* p = player();
    return p != nullptr && p->objWheel ? p->objWheel->GetComponent<Wheel>() : nullptr;
  }

  /// Events of `kind` about `what` the stage interface recorded ("end" "fail", "skill" "Megi").
  static int CountEvents(const std::string& kind, const std::string& what) {
    int n = 0;
    for (const BattleEvent& e : BattleEventLog::Events()) n += e.kind == kind && e.what == what;
    return n;
  }

  std::unique_ptr<kx::test::Harness> h;
  Core* core = nullptr;
  ResourceManager* rss = nullptr;
  StateManager* state = nullptr;
  SceneLoadingManager* loading = nullptr;
  SoundManager* sound = nullptr;
  GameEngine* engine = nullptr;
  InGameCore* stage = nullptr;
  MechaFactory* factory = nullptr;
  GameUI* ui = nullptr;
  Joystick* stick = nullptr;
  KxObjectPoolManager* pools = nullptr;
  std::vector<kx::GameObject*> spawnPoints;

 private:
  void Shutdown() {
    stage = nullptr;
    factory = nullptr;
    ui = nullptr;
    stick = nullptr;
    pools = nullptr;
    h.reset();
    kx::Time::SetTimeScale(1.0f);
    kx::PhysicsSettings::Reload();
  }

  StageOptions options_;
};

}  // namespace battle_test

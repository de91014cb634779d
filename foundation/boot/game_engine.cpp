/*
 * Brings the boot object up. Awake lays the run's overrides over the document's switches, then
 * starts a routine that first looks for another boot object and, finding none, makes this one
 * persistent and starts Core. Overrides set after Awake no longer reach the switches.
 */
#include "foundation/boot/game_engine.h"

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "foundation/boot/core.h"

kx::Ref<GameEngine> GameEngine::instance;
float GameEngine::deltaTime = 0.0f;
float GameEngine::fps_ = 0.0f;

KX_COMPONENT(GameEngine, targetFrameRate, showFPS, showLog, clientVersion, tutorialStart,
             linkDataBase, usingLog);

namespace {

GameEngine::Overrides& OverrideSlot() {
  static GameEngine::Overrides overrides;
  return overrides;
}

}  // namespace

void GameEngine::SetOverrides(Overrides overrides) {
  OverrideSlot() = overrides;
}

const GameEngine::Overrides& GameEngine::overrides() {
  return OverrideSlot();
}

void GameEngine::Awake() {
  if (!instance) instance = this;
  const Overrides& o = overrides();
  if (o.linkDataBase) linkDataBase = *o.linkDataBase;
  if (o.usingLog) usingLog = *o.usingLog;
  if (o.tutorialStart) tutorialStart = *o.tutorialStart;
  if (o.targetFrameRate) targetFrameRate = *o.targetFrameRate;
  StartRoutine(EngineInit());
}

kx::Routine GameEngine::EngineInit() {
  co_await FlowCheck();
  // FlowCheck's co_return ends only FlowCheck, so the refusal travels in this flag; without the
  // test the refused copy would go on to start its own Core.
  if (refused_) co_return;
  co_await Init();
}

kx::Routine GameEngine::FlowCheck() {
  for (kx::GameObject* other : kx::GameObject::FindGameObjectsWithTag("GameEngine")) {
    if (other != gameObject()) {
      // A boot object exists already: this copy (with its Core and services) goes.
      refused_ = true;
      kx::Object::Destroy(gameObject());
      co_return;
    }
  }
  isDev = CompareTag("GameEngineDev") || overrides().isDev.value_or(false);
  co_await kx::NextFrame{};
}

kx::Routine GameEngine::Init() {
  kx::Object::DontDestroyOnLoad(gameObject());
  kx::Application::SetTargetFrameRate(targetFrameRate);
  gameCore = GetComponent<Core>();
  if (Core* core = gameCore.Get()) core->Init();
  co_await kx::NextFrame{};
}

void GameEngine::SetLog(std::string log, bool clear) {
  // With errMsg "a." and log "b" the result is "a.b.", or "b." when clear is set.
  errMsg = (clear ? std::string() : errMsg) + log + ".";
}

/*
 * Drives start-up as one routine: it runs the listed services one at a time, registers each when
 * its init ends, waits for the game server in server mode, then loads the HUD and swaps "Start"
 * for "Title". List order matters, because a service can look up only those registered before it.
 * The two wait routines poll once a frame and report delays through BootNotice, whose retry button
 * answers by setting a flag on Core.
 */
#include "foundation/core.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "foundation/boot_links.h"
#include "foundation/boot_notice.h"
#include "foundation/game_engine.h"
#include "foundation/game_language.h"
#include "foundation/helper.h"
#include "foundation/player_text.h"
#include "foundation/scene_loading_manager.h"

kx::Ref<Core> Core::instance;

KX_COMPONENT(Core, managerList, baseScreenRaio, initTimeoutSeconds);

namespace {

// Localisation keys of the notices shown while start-up waits for a slow service, and when the
// game server does not answer.
constexpr const char* kSlowInitKey = "Notice_SlowInit";
constexpr const char* kServerDownKey = "Notice_ServerDown";

void ShowNotice(const char* key, std::function<void()> onRetry = {}) {
  if (BootNotice* notice = BootNotice::instance.Get())
    notice->Show(PlayerText(key), std::move(onRetry));
}

void HideNotice() {
  if (BootNotice* notice = BootNotice::instance.Get()) notice->Hide();
}

}  // namespace

void Core::Awake() {
  if (!instance) instance = this;
}

void Core::Init() {
  StartRoutine(CoreInit());
}

float Core::ScreenRatioFor(float width, float height, kx::Vector2 base) {
  // Against a 16:9 base (1.78), a 1600x1200 screen (1.33) gives 0 and a 2400x1080 one (2.22) gives
  // 1; an equal ratio gives 1.
  return width / height < base.x / base.y ? 0.0f : 1.0f;
}

void Core::ScreenCheck() {
  const kx::Vector2 size = Helper::ScreenSize();
  uiScreenRatio = ScreenRatioFor(size.x, size.y, baseScreenRaio);
}

kx::Routine Core::CoreInit() {
  // Nothing is being written yet: what an interrupted write left behind can go.
  kx::RemoveLeftoverTemporaryFiles(kx::AppPaths::DataFolder());
  ScreenCheck();
  for (const kx::Ref<KxManager>& entry : managerList) {
    kx::Ref<KxManager> service = entry;
    KxManager* s = service.Get();
    if (s == nullptr) {
      kx::Debug::LogError("Core: an entry of managerList names no service");
      continue;
    }
    if (!s->gameObject()->activeInHierarchy()) {
      // Its init could not run; it stays unregistered, as in a broken scene.
      kx::Debug::LogError("Core: " + s->name() + " is inactive; its init cannot run");
      continue;
    }
    // Runs on the service itself, so that a service that goes away ends its own init.
    const kx::RoutineHandle init = s->StartRoutine(s->ManagerInitProcessing());
    co_await WaitForService(service, init);
    // Looked up again, since the service may have gone during its init. typeid on the dereferenced
    // object yields the derived type, the exact key Get<T> searches for; a second service of the
    // same type replaces the first.
    if (KxManager* done = service.Get()) managerDic[std::type_index(typeid(*done))] = service;
  }

  const GameEngine* engine = GameEngine::instance.Get();
  // Local-save mode and developer mode go straight on without a server answer.
  if (engine != nullptr && engine->linkDataBase && !engine->isDev) co_await WaitForGameServer();

  // Set before the HUD loads, so whatever wakes in that scene already finds Core ready.
  isCoreReady = true;
  if (SceneLoadingManager* loading = LOADING()) {
    co_await loading->SceneLoadingWithAdditive("HUD");
  } else {
    kx::Debug::LogError("Core: no SceneLoadingManager in managerList; \"HUD\" loads directly");
    co_await kx::SceneManager::LoadSceneAsync("HUD", kx::LoadSceneMode::Additive);
  }
  kx::Debug::Log("CoreInit()");

  // Developer mode stops here: the HUD is added, but "Start" is not unloaded and "Title" is not
  // loaded.
  if (engine != nullptr && engine->isDev) {
    Helper::ChangeLanguageSetting(EGameLanuage::Korean);
    co_return;
  }
  if (SceneLoadingManager* loading = LOADING()) {
    co_await loading->SceneUnLoad("Start");
    // Fetched afresh because the unload spans frames and the earlier pointer may no longer be
    // valid.
    if (SceneLoadingManager* again = LOADING()) co_await again->SceneLoadingWithAsync("Title");
  } else {
    co_await kx::SceneManager::UnloadSceneAsync("Start");
    co_await kx::SceneManager::LoadSceneAsync("Title");
  }
  kx::Debug::Log("Call Title");
  Helper::ChangeLanguageSetting(EGameLanuage::Korean);
}

// The time-out only informs the player; it neither stops the init nor ends the wait. With a limit
// of 10 s, an init taking 12 s shows the notice at about 10 s, hides it at 12 s, and the service
// is still registered.
kx::Routine Core::WaitForService(kx::Ref<KxManager> service, kx::RoutineHandle init) {
  const float started = kx::Time::realtimeSinceStartup();
  bool told = false;
  while (init.running()) {
    if (!told && kx::Time::realtimeSinceStartup() - started >= initTimeoutSeconds) {
      told = true;
      const std::string who = service ? service->name() : std::string("a service");
      kx::Debug::LogWarning(who + " Init Timeout");
      ShowNotice(kSlowInitKey);
    }
    co_await kx::NextFrame{};
  }
  if (told) HideNotice();
}

kx::Routine Core::WaitForGameServer() {
  if (!BootLinks::Current().GameServer()) {
    // Nothing could ever answer: say so and go on in place of waiting for ever.
    kx::Debug::LogError("Core: no BackEndManager in managerList; not waiting for the game server");
    co_return;
  }
  float started = kx::Time::realtimeSinceStartup();
  bool told = false;
  // Drops a press left from before, so that the first pass does not retry at once.
  serverRetryRequested_ = false;
  while (true) {
    const std::optional<BootLinks::GameServerInit> server = BootLinks::Current().GameServer();
    // The wait also ends when the service has disappeared, as no answer could come any more.
    if (!server || server->ready) break;
    if (serverRetryRequested_) {
      serverRetryRequested_ = false;
      // A retry rearms the notice and restarts the clock, so a renewed failure or time-out is told
      // again.
      told = false;
      started = kx::Time::realtimeSinceStartup();
      BootLinks::Current().RetryGameServer();
    } else if (!told && (server->failed ||
                         kx::Time::realtimeSinceStartup() - started >= initTimeoutSeconds)) {
      // A failed answer is told at once: waiting out the time-out would change nothing.
      told = true;
      kx::Debug::LogWarning(server->name + (server->failed ? " Init failed" : " Init Timeout"));
      // The button only raises the flag; the loop sends the request on its next pass. The Ref
      // keeps a late press from touching a destroyed Core.
      ShowNotice(kServerDownKey, [core = kx::Ref<Core>(this)] {
        if (Core* c = core.Get()) c->serverRetryRequested_ = true;
      });
    }
    co_await kx::NextFrame{};
  }
  HideNotice();
}

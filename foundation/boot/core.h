#pragma once
// The service registry on the boot object. It initialises the services of `managerList` one
// after another, registers each under its run-time type once its own init has ended, waits for
// the game-server service in server mode, reports ready, adds "HUD" and moves the game from the
// boot scenes to "Title". Every part reaches a service through the static accessors below; they
// give null until that service is registered (during start-up, only the services earlier in the
// list answer).
//
// A service joins by adding its object and a { "ref": ... } entry to "managerList" in
// data/scenes/Init.json; nothing here changes. A service init that does not end within
// `initTimeoutSeconds` (real time) logs "<name> Init Timeout" and shows the boot notice; in
// server mode a game server that does not report its init shows a message with a retry.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/routine/routine.h"
#include "foundation/boot/kx_manager.h"

class InputManager;
class ResourceManager;
class SceneLoadingManager;
class SoundManager;
class StateManager;
class BackEndManager;
class InAppManager;
class GoogleAdsManager;

class Core final : public kx::Component {
 public:
  /// The first Core created; a destroyed one counts as empty.
  static kx::Ref<Core> instance;

  /// The services in init order (document-set).
  std::vector<kx::Ref<KxManager>> managerList;
  /// The registry: run-time type -> service, filled by CoreInit.
  std::unordered_map<std::type_index, kx::Ref<KxManager>> managerDic;
  bool isCoreReady = false;
  /// Reference aspect ratio, width x over height y; (0, 0) when unset.
  kx::Vector2 baseScreenRaio;
  float uiScreenRatio = 1.0f;
  /// Real seconds a service init (or, in server mode, the game server's answer) may take
  /// before the player is told; start-up never stands still silently.
  float initTimeoutSeconds = 10.0f;

  /// The service registered under exactly type T, or null.
  template <class T>
  static T* Get() {
    Core* core = instance.Get();
    if (core == nullptr) return nullptr;
    const auto it = core->managerDic.find(std::type_index(typeid(T)));
    return it == core->managerDic.end() ? nullptr : static_cast<T*>(it->second.Get());
  }

  // The accessors are templates only so that a caller needs nothing but the service's own
  // header; call them without arguments: Core::RSS().
  template <class T = InputManager>
  static T* INPUT() {
    return Get<T>();
  }
  template <class T = ResourceManager>
  static T* RSS() {
    return Get<T>();
  }
  template <class T = SceneLoadingManager>
  static T* LOADING() {
    return Get<T>();
  }
  template <class T = SoundManager>
  static T* SOUND() {
    return Get<T>();
  }
  template <class T = StateManager>
  static T* STATE() {
    return Get<T>();
  }
  template <class T = BackEndManager>
  static T* BM() {
    return Get<T>();
  }
  template <class T = InAppManager>
  static T* IAP() {
    return Get<T>();
  }
  template <class T = GoogleAdsManager>
  static T* ADS() {
    return Get<T>();
  }

  /// Starts CoreInit on this component; GameEngine calls it once.
  void Init();
  /// uiScreenRatio from the screen size: 0 when the screen is narrower than baseScreenRaio, else 1.
  void ScreenCheck();
  float GetUIScreenRatio() const { return uiScreenRatio; }
  /// Empties the registry.
  void ReleaseManagers() { managerDic.clear(); }

  /// 0 when width / height < base.x / base.y, else 1 (an unset base compares false: 1).
  static float ScreenRatioFor(float width, float height, kx::Vector2 base);

 protected:
  void Awake() override;

 private:
  kx::Routine CoreInit();
  /// Waits for a started service init, telling the player when it takes too long.
  kx::Routine WaitForService(kx::Ref<KxManager> service, kx::RoutineHandle init);
  /// Server mode: waits for BackEndManager::bmInit, with a message and a retry on time-out.
  kx::Routine WaitForGameServer();

  /// The retry button of the game-server message was pressed.
  bool serverRetryRequested_ = false;
};

#pragma once
// The boot component: one object that survives every scene change, refuses a second copy of
// itself, decides developer mode from its tag ("GameEngineDev") and carries the build switches
// set in data/scenes/Init.json. It starts Core (on the same object).
//
// The switches can be overridden for one run (kxm's --server, --dev, --log, --tutorial,
// --fps): SetOverrides before the boot object is created; they apply when it wakes.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

class Core;

class GameEngine final : public kx::Component {
 public:
  /// The first boot component created; never replaced (a destroyed one counts as empty).
  static kx::Ref<GameEngine> instance;

  kx::Ref<Core> gameCore;
  /// Frame-rate target applied at start.
  int targetFrameRate = 60;
  static float deltaTime;
  static float fps() { return fps_; }
  static void SetFps(float value) { fps_ = value; }
  std::string errMsg;
  bool showFPS = false;
  bool showLog = false;
  /// Developer mode: set once by FlowCheck from this object's tag (or --dev).
  bool isDev = false;
  std::string clientVersion;
  /// The title opens the prologue on a touch while this is on and the prologue flag is unset.
  bool tutorialStart = false;
  /// On: server mode (login, per-user server tables); off: local-save mode.
  bool linkDataBase = false;
  /// Game logs go to the game server only while this is on.
  bool usingLog = false;

  /// One run's overrides of the document's switches; unset members keep the document's value.
  struct Overrides {
    std::optional<bool> linkDataBase{};
    std::optional<bool> usingLog{};
    std::optional<bool> tutorialStart{};
    std::optional<int> targetFrameRate{};
    /// Forces developer mode on whatever the tag says.
    std::optional<bool> isDev{};
  };
  static void SetOverrides(Overrides overrides);
  static const Overrides& overrides();

  /// errMsg = (empty if clear, else errMsg) + log + ".".
  void SetLog(std::string log, bool clear);

 protected:
  void Awake() override;

 private:
  kx::Routine EngineInit();
  kx::Routine FlowCheck();
  kx::Routine Init();

  static float fps_;
  /// FlowCheck found another boot object and destroyed this one.
  bool refused_ = false;
};

#pragma once
// What the machine parts ask of the stage interface, in one place: the health panel, the
// low-health frame, the fail flow, once-only dialogue events and the effect-sound source. Each
// answers "nothing there" while no stage interface is up (tests, a machine preview).

#include <string>

class PlayerHPState;

namespace kx {
class AudioSource;
}

class StageInterface final {
 public:
  StageInterface() = delete;

  /// The player's health panel, or null.
  static PlayerHPState* HealthPanel();
  /// The low-health frame was switched in this stage.
  static bool FrameChanged();
  /// The red frame shown with its tween played anew, the black one hidden, frameChange set.
  static void SwitchToRedFrame();
  /// The stage interface's fail flow.
  static void GameFail();
  /// Raises the once-only dialogue event `key`.
  static void RaiseDialogue(const std::string& key);
  /// The interface's effect-sound source (the stealth sound plays there), or null.
  static kx::AudioSource* EffectSource();
};

#pragma once
// One floating health bar, a child of the HUD canvas. It is placed on its target through the
// player camera: world point -> screen point -> local point of the bar's parent rectangle, which
// becomes the bar's anchored position. Its damage numbers come from the UI pool `damageEffect`.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace kx {
class Camera;
}

class HUDPack final : public kx::Component {
 public:
  /// The gauge, filled 0 to 1.
  kx::Ref<kx::Image> uiGage;
  /// The part of the bar that is shown or hidden; may be unset.
  kx::Ref<kx::GameObject> objHPBar;
  /// Key of the UI pool of this bar's damage numbers.
  std::string damageEffect;
  /// The object the bar follows.
  kx::Ref<kx::GameObject> objSteering;
  /// The hit shake of the bar.
  kx::Ref<kx::TweenAnimation> hitAnim;
  /// The level label of enemy bars.
  kx::Ref<kx::Text> level;

  /// Follows `target` from now on: placed on it at once and shown.
  void SetSteeringTarget(kx::GameObject* target);
  /// Places the bar on objSteering.
  void Following();
  /// Places the bar on `target` instead (enemy and drone bars follow a point below the machine).
  void Following(kx::GameObject* target);
  void SetGage(float fill);
  /// Shows or hides objHPBar when it is set.
  void SetHPBar(bool set);
  /// Restarts the hit shake.
  void HitEffect();
  /// The level as plain integer text.
  void SetLevelText(int value);
  /// A pooled damage number at objSteering, a child of this bar.
  void MakeDamageText(int damage);

  /// The camera bars are placed with: the stage's player camera, else the main camera.
  static kx::Camera* PlayerCamera();
  /// `target`'s world position as a local point of this bar's parent rectangle; false when it
  /// cannot be mapped (no camera, no parent rectangle).
  bool LocalPointOf(kx::GameObject* target, kx::Vector2* local);
};

#pragma once
// A tween set up in a scene or template document instead of code: what it animates on its own
// object, to which value, how long, with which ease and loops. It builds its tween at Start and
// plays it when `autoPlay`; game code restarts, plays, kills or re-creates it:
//
//   { "type": "TweenAnimation", "animationType": "Scale", "endValueV3": [1.2, 1.2, 1],
//     "duration": 0.3, "easeType": "OutBack", "loops": 2, "loopType": "Yoyo", "autoPlay": false }
//
// The tween is kept after it completes (DORestart replays it) until DOKill; a restart or play
// after a kill, or after its object went back to a pool, builds it anew. Colour and Fade
// animate the object's SpriteRenderer, or whatever a registered colour resolver offers (the
// interface widgets register theirs). `onComplete` / `onStepComplete` are bound by code.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/tween/ease.h"
#include "engine/tween/named_enum.h"
#include "engine/tween/tween.h"

namespace kx {

enum class TweenAnimationType {
  Move,
  LocalMove,
  Rotate,
  LocalRotate,
  Scale,
  Color,
  Fade,
  ShakePosition
};
inline constexpr std::pair<TweenAnimationType, const char*> kTweenAnimationTypeNames[] = {
    {TweenAnimationType::Move, "Move"},     {TweenAnimationType::LocalMove, "LocalMove"},
    {TweenAnimationType::Rotate, "Rotate"}, {TweenAnimationType::LocalRotate, "LocalRotate"},
    {TweenAnimationType::Scale, "Scale"},   {TweenAnimationType::Color, "Color"},
    {TweenAnimationType::Fade, "Fade"},     {TweenAnimationType::ShakePosition, "ShakePosition"},
};
KX_NAMED_ENUM(TweenAnimationType, kTweenAnimationTypeNames)
inline constexpr std::pair<LoopType, const char*> kLoopTypeNames[] = {
    {LoopType::Restart, "Restart"},
    {LoopType::Yoyo, "Yoyo"},
};
KX_NAMED_ENUM(LoopType, kLoopTypeNames)

/// How a Color / Fade animation reads and writes a colour on some component of the object.
struct ColorAccess {
  Object* owner = nullptr;
  std::function<kx::Color()> get;
  std::function<void(kx::Color)> set;
};

class TweenAnimation final : public Component {
 public:
  /// Fills `access` for a colour on `object` and returns true, or returns false.
  using ColorResolver = std::function<bool(GameObject& object, ColorAccess& access)>;

  TweenAnimationType animationType = TweenAnimationType::Scale;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::OutQuad;
  /// -1: for ever.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// Target of Move / LocalMove / Scale (and Rotate's z in endValueFloat).
  Vector3 endValueV3;
  /// Target of Rotate / LocalRotate (degrees) and Fade (alpha); ShakePosition's strength.
  float endValueFloat = 0.0f;
  kx::Color endValueColor = kx::Color::white();
  /// The end value is added to the value at the time the tween is built.
  bool isRelative = false;
  /// Runs on unscaled time.
  bool isIndependentUpdate = false;
  bool autoPlay = true;
  /// ShakePosition: direction changes per second.
  int vibrato = 10;
  /// Free text to find an animation among several on one object.
  std::string id;

  std::function<void()> onComplete;
  std::function<void()> onStepComplete;

  /// The live tween (inactive before Start or after DOKill).
  Tween tween;

  /// Kills the current tween and builds a new one from the fields; plays it when `andPlay`.
  void CreateTween(bool andPlay = true);
  /// Resumes the tween (builds one when there is none).
  void DOPlay();
  void DOPause();
  /// From the start again (builds one when there is none).
  void DORestart();
  void DOComplete();
  void DOKill();

  /// Adds a way to find a colour for Color / Fade on objects without a SpriteRenderer.
  static void AddColorResolver(ColorResolver resolver);

  /// The animations on `object` and on all its children, inactive ones included, in hierarchy
  /// order.
  static std::vector<Ref<TweenAnimation>> CollectInChildren(const GameObject& object);
  /// The one of `animations` that ends last (delay + duration; the first of equal ones); null
  /// when there is none.
  static TweenAnimation* LastToEnd(const std::vector<Ref<TweenAnimation>>& animations);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool FindColor(ColorAccess& access);
};

}  // namespace kx

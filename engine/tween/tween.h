#pragma once
// Tweens: values that move from where they are to a target over time, with easing, delay,
// loops and callbacks, in a fluent style:
//
//   kx::Tween::Scale(mask, kx::Vector3(0, 0, 0), 0.3f).SetEase(kx::Ease::Linear)
//       .OnComplete([this] { EndObject(); });
//   kx::Tween t = kx::Tween::Typed(label, setText, line, chars * 0.04f)
//       .SetEase(kx::Ease::Linear).SetUnscaled(true);
//   co_await t.WaitForCompletion();
//
// A Tween is a small copyable handle; the tween itself lives in the engine's TweenSystem (see
// tween_system.h for when it steps). The start value is read when the tween starts (after its
// delay). Every tween made with a target holds a Ref to it and ends silently when the target is
// destroyed or sent back to its pool. A handle to an ended tween does nothing and reports
// inactive. Unset ease: OutQuad. Loops: count, or -1 for ever; Restart or Yoyo.
//
// Typed helpers take any component by the public field it tweens, so sprites and interface
// widgets share them without this module knowing their classes: `color` (a kx::Color: sprite
// renderers, images, texts), `alpha` (canvas groups), `fillAmount` (images) and `text` (labels).
// Anything else goes through a getter and setter and the object that owns the value (`To`).

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/routine/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_system.h"

namespace kx {

class Transform;

namespace tween_detail {
template <class T>
concept Target = std::is_base_of_v<Object, T>;
template <class T>
concept HasColor = Target<T> && requires(T& t) {
  { t.color } -> std::convertible_to<kx::Color>;
};
template <class T>
concept HasAlpha = Target<T> && requires(T& t) {
  { t.alpha } -> std::convertible_to<float>;
};
template <class T>
concept HasFill = Target<T> && requires(T& t) {
  { t.fillAmount } -> std::convertible_to<float>;
};
template <class T>
concept HasText = Target<T> && requires(T& t) {
  t.text = std::string();
};
}  // namespace tween_detail

class Tween final {
 public:
  Tween() = default;

  // ----- Transform --------------------------------------------------------------------------
  /// Local scale to `to`.
  static Tween Scale(Transform* target, Vector3 to, float seconds);
  static Tween Scale(Transform* target, float uniform, float seconds);
  /// World position to `to`.
  static Tween Move(Transform* target, Vector3 to, float seconds);
  static Tween LocalMove(Transform* target, Vector3 to, float seconds);
  /// World / local z rotation to `degrees` (the short or long way as the numbers say).
  static Tween Rotate(Transform* target, float degrees, float seconds);
  static Tween LocalRotate(Transform* target, float degrees, float seconds);
  /// Shakes the local position around where it is, `vibrato` direction changes per second, up to
  /// `strength` world units away, fading out when `fadeOut`; it ends where it began.
  static Tween ShakePosition(Transform* target, float seconds, float strength, int vibrato = 10,
                             bool fadeOut = true);

  // ----- Sprites and widgets, by field --------------------------------------------------------
  /// `color` to `to` (sprite renderer, image, text).
  template <tween_detail::HasColor T>
  static Tween Color(T* target, kx::Color to, float seconds);
  /// `alpha` to `alpha` (canvas group), else the alpha of `color` (sprite, image, text).
  template <class T>
  requires tween_detail::HasAlpha<T> || tween_detail::HasColor<T>
  static Tween Fade(T* target, float alpha, float seconds);
  /// `fillAmount` to `amount` (image).
  template <tween_detail::HasFill T>
  static Tween Fill(T* target, float amount, float seconds);
  /// Types `text` into the label's `text` (see the Typed below).
  template <tween_detail::HasText T>
  static Tween Typed(T* target, std::string text, float seconds, bool richText = true);

  // ----- Anything, through a getter and a setter ---------------------------------------------
  /// `owner` is the object the value belongs to (the tween dies with it); may be null.
  static Tween To(Object* owner, std::function<float()> get, std::function<void(float)> set,
                  float to, float seconds);
  static Tween To(Object* owner, std::function<int()> get, std::function<void(int)> set, int to,
                  float seconds);
  static Tween To(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                  Vector2 to, float seconds);
  static Tween To(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                  Vector3 to, float seconds);
  static Tween To(Object* owner, std::function<kx::Color()> get, std::function<void(kx::Color)> set,
                  kx::Color to, float seconds);
  /// A colour (image, text) to `to`.
  static Tween Color(Object* owner, std::function<kx::Color()> get,
                     std::function<void(kx::Color)> set, kx::Color to, float seconds);
  /// An alpha (canvas group, image, text) to `alpha`.
  static Tween Fade(Object* owner, std::function<float()> get, std::function<void(float)> set,
                    float alpha, float seconds);
  /// An image's fill amount to `amount`.
  static Tween Fill(Object* owner, std::function<float()> get, std::function<void(float)> set,
                    float amount, float seconds);
  /// From `from` to `to` through `set` (a plain number that nobody reads back).
  static Tween Float(Object* owner, float from, float to, float seconds,
                     std::function<void(float)> set);
  /// Types `text` into `set` character by character (code points, not bytes) over `seconds`:
  /// with `richText` the tags are not typed but kept (open ones closed), so "<color=red>가</color>"
  /// types one character. Starts from "".
  static Tween Typed(Object* owner, std::function<void(const std::string&)> set, std::string text,
                     float seconds, bool richText = true);
  /// Calls `fn` once `seconds` have passed (a timer with the tween rules: delay, unscaled, Kill).
  static Tween DelayedCall(Object* owner, float seconds, std::function<void()> fn);

  /// Kills every tween of `target` (or of its game object); with `complete` they jump to their
  /// end first. Returns how many.
  static int Kill(const Object* target, bool complete = false);
  static bool IsTweening(const Object* target);

  // ----- Settings (before the tween starts; each returns the handle) ---------------------------
  Tween SetEase(Ease ease);
  /// Seconds before it starts (the start value is read then).
  Tween SetDelay(float seconds);
  /// True: runs on unscaled time (goes on while timeScale is 0).
  Tween SetUnscaled(bool unscaled);
  /// `count` loops (-1: for ever), each of the tween's duration.
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  /// False: the tween stays (complete) after its end, so Restart can replay it, until killed.
  Tween SetAutoKill(bool autoKill);
  /// Ties the tween to `owner` as well: it ends silently once `owner` is gone.
  Tween SetLink(Object* owner);
  Tween OnStart(std::function<void()> fn);
  Tween OnUpdate(std::function<void()> fn);
  /// After each loop, the last one included.
  Tween OnStepComplete(std::function<void()> fn);
  Tween OnComplete(std::function<void()> fn);
  /// When it is killed or auto-killed after completing (not when its target went away).
  Tween OnKill(std::function<void()> fn);

  // ----- Control ----------------------------------------------------------------------------
  /// Ends it; with `complete` it first jumps to its end (end value, OnComplete).
  void Kill(bool complete = false);
  /// Jumps to the end now (end value, OnComplete); auto-kill as set.
  void Complete();
  /// Back to the start value and time (delay included); plays from the next frame.
  void Restart();
  void Pause();
  void Play();

  /// Alive: not killed, not auto-killed, target there.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds into the current loop.
  float Elapsed() const;
  float Duration() const;
  int CompletedLoops() const;
  /// A routine wait that ends once the tween has completed or ended any other way.
  WaitUntil WaitForCompletion() const;

 private:
  explicit Tween(TweenSystem::Id id) : id_(id) {}
  static Tween Make(Object* owner, float seconds, std::function<void()> capture,
                    std::function<void(float)> apply);
  TweenCore* Core() const;

  TweenSystem::Id id_;
};

// ----- template definitions -------------------------------------------------------------------

template <tween_detail::HasColor T>
Tween Tween::Color(T* target, kx::Color to, float seconds) {
  Ref<T> r(target);
  return To(target,
            std::function<kx::Color()>([r] { return r ? kx::Color(r->color) : kx::Color(); }),
            std::function<void(kx::Color)>([r](kx::Color c) {
              if (r) r->color = c;
            }),
            to, seconds);
}

template <class T>
requires tween_detail::HasAlpha<T> || tween_detail::HasColor<T> Tween Tween::Fade(T* target,
                                                                                  float alpha,
                                                                                  float seconds) {
  Ref<T> r(target);
  if constexpr (tween_detail::HasAlpha<T>) {
    return To(target,
              std::function<float()>([r] { return r ? static_cast<float>(r->alpha) : 1.0f; }),
              std::function<void(float)>([r](float a) {
                if (r) r->alpha = a;
              }),
              alpha, seconds);
  } else {
    return To(target, std::function<float()>([r] { return r ? r->color.a : 1.0f; }),
              std::function<void(float)>([r](float a) {
                if (r) r->color.a = a;
              }),
              alpha, seconds);
  }
}

template <tween_detail::HasFill T>
Tween Tween::Fill(T* target, float amount, float seconds) {
  Ref<T> r(target);
  return To(target,
            std::function<float()>([r] { return r ? static_cast<float>(r->fillAmount) : 0.0f; }),
            std::function<void(float)>([r](float f) {
              if (r) r->fillAmount = f;
            }),
            amount, seconds);
}

template <tween_detail::HasText T>
Tween Tween::Typed(T* target, std::string text, float seconds, bool richText) {
  Ref<T> r(target);
  return Typed(
      target,
      [r](const std::string& shown) {
        if (r) r->text = shown;
      },
      std::move(text), seconds, richText);
}

}  // namespace kx

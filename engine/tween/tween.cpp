/*
 * Builds tweens from two closures, one that reads the start value and one that writes the value
 * for an eased fraction, and gives callers a handle to steer them. The factories get the pair from
 * Between or write it by hand, then pass it to Make, which stores it with the duration and owner
 * in a core of the current TweenSystem. The handle keeps only an id, so settings, control and
 * queries look the core up again through Core and do nothing, or return a default, once it has
 * gone. Capture has to run before apply, because apply starts from what capture stored.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/text/utf8.h"

namespace kx {

namespace {

// The fraction is not clamped, so the overshoot of Back and Elastic curves reaches the value: from
// 0 to 10 at e = 1.1 gives 11.
float LerpValue(float a, float b, float e) {
  return a + (b - a) * e;
}
// Rounds to the nearest whole number, halves away from zero, where a bare cast would cut towards
// zero: from 0 to 10 at e = 0.25 is 2.5, which becomes 3.
int LerpValue(int a, int b, float e) {
  return static_cast<int>(std::lround(static_cast<float>(a) + static_cast<float>(b - a) * e));
}
Vector2 LerpValue(Vector2 a, Vector2 b, float e) {
  return {LerpValue(a.x, b.x, e), LerpValue(a.y, b.y, e)};
}
Vector3 LerpValue(Vector3 a, Vector3 b, float e) {
  return {LerpValue(a.x, b.x, e), LerpValue(a.y, b.y, e), LerpValue(a.z, b.z, e)};
}
kx::Color LerpValue(kx::Color a, kx::Color b, float e) {
  return kx::Color::LerpUnclamped(a, b, e);
}

// The start value is shared by the capture (at start) and the writes that follow.
template <class T>
std::pair<std::function<void()>, std::function<void(float)>> Between(std::function<T()> get,
                                                                     std::function<void(T)> set,
                                                                     T to) {
  // Held through a shared_ptr because both closures outlive this call and std::function may copy
  // them; a plain captured copy would leave apply with a start that capture never fills. With an
  // empty getter it keeps its initial value, 0 for float and int.
  auto start = std::make_shared<T>();
  auto capture = [get = std::move(get), start] {
    if (get) *start = get();
  };
  auto apply = [set = std::move(set), start, to](float e) {
    if (set) set(LerpValue(*start, to, e));
  };
  return {std::move(capture), std::move(apply)};
}

// Gives null for a null owner and for an object that is neither a GameObject nor a Component; Make
// then uses the owner itself as targetObject.
GameObject* OwningObject(Object* owner) {
  if (auto* go = dynamic_cast<GameObject*>(owner)) return go;
  if (auto* c = dynamic_cast<Component*>(owner)) return c->gameObject();
  return nullptr;
}

// Deterministic pseudo-random angle for shake segment `k` (no draw from kx::Random, so shakes
// never shift the game's rolls).
float ShakeAngle(std::uint32_t seed, std::int64_t k) {
  // Mixes seed and segment number so that neighbouring segments get unrelated angles, while the
  // same pair gives the same angle on every call within a segment.
  std::uint32_t h = seed ^ static_cast<std::uint32_t>(k * 0x9E3779B1u);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // The remainder counts hundredths of a degree, 0 to 35999, then turns into radians: 9000 is 90
  // degrees, about 1.5708.
  return static_cast<float>(h % 36000u) / 100.0f * 3.14159265f / 180.0f;
}

}  // namespace

Tween Tween::Make(Object* owner, float seconds, std::function<void()> capture,
                  std::function<void(float)> apply) {
  TweenSystem* system = TweenSystem::Current();
  // The default handle returned here finds no core, so chained settings are harmless but
  // OnComplete and the other callbacks are dropped with it.
  if (system == nullptr) {
    Debug::LogWarning("Tween made outside a running engine; ignored");
    return {};
  }
  TweenCore* core = nullptr;
  const TweenSystem::Id id = system->Make(core);
  // Negative, infinite and NaN durations all become 0, so the core holds a finite length of at
  // least 0.
  core->duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  core->capture = std::move(capture);
  core->apply = std::move(apply);
  if (owner != nullptr) {
    // Set only for a non-null owner, so a tween that never had a target can be told from one whose
    // target has gone.
    core->hasTarget = true;
    core->target = Ref<Object>(owner);
    GameObject* go = OwningObject(owner);
    // Records the game object next to the target itself, so a tween made on a component can also
    // be matched by the object that carries it.
    core->targetObject = go != nullptr ? Ref<Object>(go) : core->target;
  }
  return Tween(id);
}

// Looks the core up on each call instead of keeping a pointer, which could dangle once the tween
// is released. A null result covers both a missing system and an ended tween.
TweenCore* Tween::Core() const {
  TweenSystem* system = TweenSystem::Current();
  return system != nullptr ? system->Find(id_) : nullptr;
}

// ----- factories ------------------------------------------------------------------------------

Tween Tween::Scale(Transform* target, Vector3 to, float seconds) {
  // The closures hold a Ref and test it at each call, since the transform may be destroyed between
  // making the tween and running it.
  Ref<Transform> t(target);
  auto [capture, apply] = Between<Vector3>([t] { return t ? t->localScale() : Vector3::one(); },
                                           [t](Vector3 v) {
                                             if (t) t->SetLocalScale(v);
                                           },
                                           to);
  return Make(target, seconds, std::move(capture), std::move(apply));
}

Tween Tween::Scale(Transform* target, float uniform, float seconds) {
  return Scale(target, Vector3(uniform, uniform, uniform), seconds);
}

Tween Tween::Move(Transform* target, Vector3 to, float seconds) {
  Ref<Transform> t(target);
  auto [capture, apply] = Between<Vector3>([t] { return t ? t->position() : Vector3(); },
                                           [t](Vector3 v) {
                                             if (t) t->SetPosition(v);
                                           },
                                           to);
  return Make(target, seconds, std::move(capture), std::move(apply));
}

Tween Tween::LocalMove(Transform* target, Vector3 to, float seconds) {
  Ref<Transform> t(target);
  auto [capture, apply] = Between<Vector3>([t] { return t ? t->localPosition() : Vector3(); },
                                           [t](Vector3 v) {
                                             if (t) t->SetLocalPosition(v);
                                           },
                                           to);
  return Make(target, seconds, std::move(capture), std::move(apply));
}

// Interpolates the plain numbers without wrapping at 360: if rotation() reads 350 and `degrees` is
// 10, halfway is 180, so it turns back 340 degrees instead of forward 20.
Tween Tween::Rotate(Transform* target, float degrees, float seconds) {
  Ref<Transform> t(target);
  auto [capture, apply] = Between<float>([t] { return t ? t->rotation() : 0.0f; },
                                         [t](float v) {
                                           if (t) t->SetRotation(v);
                                         },
                                         degrees);
  return Make(target, seconds, std::move(capture), std::move(apply));
}

Tween Tween::LocalRotate(Transform* target, float degrees, float seconds) {
  Ref<Transform> t(target);
  auto [capture, apply] = Between<float>([t] { return t ? t->localRotation() : 0.0f; },
                                         [t](float v) {
                                           if (t) t->SetLocalRotation(v);
                                         },
                                         degrees);
  return Make(target, seconds, std::move(capture), std::move(apply));
}

Tween Tween::ShakePosition(Transform* target, float seconds, float strength, int vibrato,
                           bool fadeOut) {
  Ref<Transform> t(target);
  auto origin = std::make_shared<Vector3>();
  // Seeding by instance id makes different objects shake differently, while a repeated shake of
  // one object with the same settings follows the same directions.
  const std::uint32_t seed =
      target != nullptr ? static_cast<std::uint32_t>(target->GetInstanceID()) : 0u;
  // Number of direction segments over the whole shake, at least 1: vibrato 10 over 0.5 seconds
  // gives 5, each covering 0.2 of e.
  const float changes = std::max(1.0f, static_cast<float>(vibrato) * std::max(seconds, 0.0f));
  auto capture = [t, origin] {
    if (t) *origin = t->localPosition();
  };
  auto apply = [t, origin, seed, changes, strength, fadeOut](float e) {
    if (!t) return;
    // The end writes the origin exactly. Without this a shake with fadeOut off would stop at full
    // strength away from where it began.
    if (e >= 1.0f) {
      t->SetLocalPosition(*origin);
      return;
    }
    // The direction holds within a segment and jumps at its border: with 5 segments, e = 0.5 gives
    // 2.5, so segment 2. With fadeOut, a strength of 2 then reaches only 1 unit.
    const auto k = static_cast<std::int64_t>(std::floor(e * changes));
    const float angle = ShakeAngle(seed, k);
    const float reach = strength * (fadeOut ? 1.0f - e : 1.0f);
    // Offsets the captured origin, not the current position, so steps do not add up; z stays as
    // captured, and other moves of the local position during the shake are overwritten.
    t->SetLocalPosition(*origin + Vector3(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f));
  };
  // Linear keeps the segments equally long in time. A curve that overshoots would pass 1 early and
  // snap the object to its origin in mid-shake.
  return Make(target, seconds, std::move(capture), std::move(apply)).SetEase(Ease::Linear);
}

Tween Tween::To(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                float seconds) {
  auto [capture, apply] = Between<float>(std::move(get), std::move(set), to);
  return Make(owner, seconds, std::move(capture), std::move(apply));
}
// The setter receives rounded whole numbers, so over a small range it can be called several times
// with the same value.
Tween Tween::To(Object* owner, std::function<int()> get, std::function<void(int)> set, int to,
                float seconds) {
  auto [capture, apply] = Between<int>(std::move(get), std::move(set), to);
  return Make(owner, seconds, std::move(capture), std::move(apply));
}
Tween Tween::To(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                Vector2 to, float seconds) {
  auto [capture, apply] = Between<Vector2>(std::move(get), std::move(set), to);
  return Make(owner, seconds, std::move(capture), std::move(apply));
}
Tween Tween::To(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                Vector3 to, float seconds) {
  auto [capture, apply] = Between<Vector3>(std::move(get), std::move(set), to);
  return Make(owner, seconds, std::move(capture), std::move(apply));
}
// The type is written kx::Color because inside Tween the plain name Color finds the static
// factory.
Tween Tween::To(Object* owner, std::function<kx::Color()> get, std::function<void(kx::Color)> set,
                kx::Color to, float seconds) {
  auto [capture, apply] = Between<kx::Color>(std::move(get), std::move(set), to);
  return Make(owner, seconds, std::move(capture), std::move(apply));
}

Tween Tween::Color(Object* owner, std::function<kx::Color()> get,
                   std::function<void(kx::Color)> set, kx::Color to, float seconds) {
  return To(owner, std::move(get), std::move(set), to, seconds);
}
Tween Tween::Fade(Object* owner, std::function<float()> get, std::function<void(float)> set,
                  float alpha, float seconds) {
  return To(owner, std::move(get), std::move(set), alpha, seconds);
}
Tween Tween::Fill(Object* owner, std::function<float()> get, std::function<void(float)> set,
                  float amount, float seconds) {
  return To(owner, std::move(get), std::move(set), amount, seconds);
}
// The getter returns the constant `from`, so the start is the same whenever it is captured.
Tween Tween::Float(Object* owner, float from, float to, float seconds,
                   std::function<void(float)> set) {
  return To(owner, std::function<float()>([from] { return from; }), std::move(set), to, seconds);
}

Tween Tween::Typed(Object* owner, std::function<void(const std::string&)> set, std::string text,
                   float seconds, bool richText) {
  // Counted once, by the same rule that later cuts the text, so a count equal to `total` shows the
  // whole text.
  const std::size_t total = richText ? Utf8::CountTypedChars(text) : Utf8::CountChars(text);
  auto shown = std::make_shared<std::size_t>(0);
  // Copies `set`, because apply below moves it away; the order of these two lambdas matters.
  auto capture = [set, shown] {
    *shown = 0;
    if (set) set(std::string());
  };
  auto apply = [set = std::move(set), text = std::move(text), total, shown, richText](float e) {
    // An overshooting curve can go below 0 or above 1, and converting a negative float to size_t
    // is undefined.
    const float clamped = std::clamp(e, 0.0f, 1.0f);
    // The small addition makes up for float rounding: a product of 2.99995 that should be 3 still
    // counts as 3 characters.
    auto count = static_cast<std::size_t>(std::floor(clamped * static_cast<float>(total) + 1e-4f));
    count = std::min(count, total);
    // Writes only when the count changes, so most frames of a slow text leave the label alone. The
    // test is for inequality, so the text can also shrink, as on the way back of a Yoyo loop. A
    // text with nothing to type stays at the "" written by capture.
    if (count == *shown || !set) return;
    *shown = count;
    set(richText ? Utf8::TakeTypedChars(text, count) : std::string(Utf8::TakeChars(text, count)));
  };
  return Make(owner, seconds, std::move(capture), std::move(apply));
}

// There is no value to move, so capture and apply are empty functions, which would throw if called
// untested. `fn` sits in the onComplete slot, so a later OnComplete on the returned handle
// replaces it.
Tween Tween::DelayedCall(Object* owner, float seconds, std::function<void()> fn) {
  return Make(owner, seconds, nullptr, nullptr).SetEase(Ease::Linear).OnComplete(std::move(fn));
}

int Tween::Kill(const Object* target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr) return 0;
  int killed = 0;
  // Walks ids, not core pointers, because completing one tween can run a callback that ends others
  // in the list.
  for (TweenSystem::Id id : system->TweensOf(target)) {
    TweenCore* core = system->Find(id);
    if (core == nullptr) continue;
    if (complete) system->Complete(*core);
    // Looks the core up again, since Complete may already have auto-killed it or its callback may
    // have killed it. Either way it is counted: if the first of three tweens kills the second from
    // its OnComplete, the result is 2.
    if ((core = system->Find(id)) != nullptr) system->Release(*core, false);
    ++killed;
  }
  return killed;
}

// A paused tween counts, and so does a completed one kept by SetAutoKill(false), because only its
// existence is tested.
bool Tween::IsTweening(const Object* target) {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr) return false;
  for (TweenSystem::Id id : system->TweensOf(target))
    if (system->Find(id) != nullptr) return true;
  return false;
}

// ----- settings -------------------------------------------------------------------------------

Tween Tween::SetEase(Ease ease) {
  if (TweenCore* c = Core()) c->ease = ease;
  return *this;
}
Tween Tween::SetDelay(float seconds) {
  if (TweenCore* c = Core()) {
    // Negative and NaN delays become 0; the argument order matters, as std::max returns its first
    // argument when the comparison with NaN fails.
    c->delay = std::max(0.0f, seconds);
    // Once the tween has started the running countdown is left alone, and the new delay is only
    // stored.
    if (!c->started) c->delayLeft = c->delay;
  }
  return *this;
}
Tween Tween::SetUnscaled(bool unscaled) {
  if (TweenCore* c = Core()) c->unscaled = unscaled;
  return *this;
}
Tween Tween::SetLoops(int count, LoopType type) {
  if (TweenCore* c = Core()) {
    // Any negative count means for ever and 0 becomes 1: -5 gives -1, 0 gives 1, 3 gives 3.
    c->loops = count < 0 ? -1 : std::max(1, count);
    c->loopType = type;
  }
  return *this;
}
Tween Tween::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Core()) c->autoKill = autoKill;
  return *this;
}
Tween Tween::SetLink(Object* owner) {
  // A null owner leaves an earlier link in place. There is one link slot, so a second call with
  // another owner replaces the first.
  if (TweenCore* c = Core(); c != nullptr && owner != nullptr) {
    c->hasLink = true;
    c->link = Ref<Object>(owner);
  }
  return *this;
}
// Each callback has a single slot: setting it again replaces the earlier function, and an empty
// function clears it.
Tween Tween::OnStart(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onStart = std::move(fn);
  return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onUpdate = std::move(fn);
  return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onStepComplete = std::move(fn);
  return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onComplete = std::move(fn);
  return *this;
}
Tween Tween::OnKill(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onKill = std::move(fn);
  return *this;
}

// ----- control --------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  TweenSystem* system = TweenSystem::Current();
  TweenCore* c = Core();
  // A core can only be found through a running system, so this check covers `system` as well.
  if (c == nullptr) return;
  if (complete) system->Complete(*c);
  // The pointer from before Complete may be dead by now, so the core is looked up afresh before
  // its release.
  if ((c = Core()) != nullptr) system->Release(*c, false);
}
void Tween::Complete() {
  if (TweenCore* c = Core()) TweenSystem::Current()->Complete(*c);
}
void Tween::Restart() {
  if (TweenCore* c = Core()) TweenSystem::Current()->Restart(*c);
}
void Tween::Pause() {
  if (TweenCore* c = Core()) c->paused = true;
}
void Tween::Play() {
  if (TweenCore* c = Core()) c->paused = false;
}

bool Tween::IsActive() const {
  return Core() != nullptr;
}
// Also true while the delay is still running, as only pause and completion are tested.
bool Tween::IsPlaying() const {
  const TweenCore* c = Core();
  return c != nullptr && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
  const TweenCore* c = Core();
  return c != nullptr && c->complete;
}
float Tween::Elapsed() const {
  const TweenCore* c = Core();
  return c != nullptr ? static_cast<float>(c->position) : 0.0f;
}
float Tween::Duration() const {
  const TweenCore* c = Core();
  return c != nullptr ? c->duration : 0.0f;
}
// 0 is also the answer for an ended tween; use IsActive to tell it from one that has not finished
// a loop.
int Tween::CompletedLoops() const {
  const TweenCore* c = Core();
  return c != nullptr ? c->completedLoops : 0;
}
WaitUntil Tween::WaitForCompletion() const {
  Tween self = *this;
  // The lambda keeps its own copy of the handle, so the wait may outlive this one. IsComplete is
  // needed for tweens that stay active after their end with auto-kill off. A paused or endlessly
  // looping tween holds the wait until it is resumed and completes, or is ended.
  return WaitUntil{[self] { return !self.IsActive() || self.IsComplete(); }};
}

}  // namespace kx

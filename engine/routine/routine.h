#pragma once
// Routines: C++20 coroutines that wait across frames, run by the engine on the component that
// starts them (Component::StartRoutine) and ended when that component's object is destroyed,
// deactivated or pooled away (its handle is checked before every resume).
//
//   kx::Routine Blink(float seconds) {          // parameters by value, never by reference
//     co_await kx::WaitSeconds{seconds};        // scaled time: stands still at timeScale 0
//     co_await kx::NextFrame{};
//     co_await OtherRoutine();                  // runs the nested routine to its end
//     co_await kx::WaitUntil{[] { return ready; }};
//   }
//
// Timed waits resume on the first frame at or past their deadline, and never in the frame that
// started them. Only the awaitables below may be awaited inside a routine.
//
// Before every resume the scheduler checks the owner's handle and the object of every member
// routine in the chain: a routine awaiting `other->Fade()` (or started as
// `StartRoutine(other->Fade())`) ends, never resumed again, once `other` is destroyed, deactivated
// or pooled away. Free routines are checked against the starting component only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/ref.h"

namespace kx {

class AsyncOperation;
class Component;
class RoutineScheduler;
struct RoutineTask;

/// Resume in the next frame's routine phase (after Update).
struct NextFrame {};
/// Resume once at least `seconds` of scaled time have passed (stops while timeScale is 0).
struct WaitSeconds {
  float seconds = 0.0f;
};
/// Resume once at least `seconds` of unscaled time have passed.
struct WaitRealtime {
  float seconds = 0.0f;
};
/// Resume right after the next fixed step (after FixedUpdate, the physics step and contacts).
struct WaitFixedStep {};
/// Resume in the first routine phase where `predicate` is true; no wait when it is true already.
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine final {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct ChildAwaiter;

  struct WaitAwaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    Handle parent;
    std::exception_ptr exception;
    /// The component whose member function this routine is, with its routine epoch then (empty
    /// for free functions).
    Ref<Component> owner;
    std::uint32_t ownerEpoch = 0;
    bool hasOwner = false;

    promise_type() = default;
    /// A member routine of a component (the object parameter comes first) records its object.
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&... /*args*/) {
      if constexpr (std::is_convertible_v<std::remove_reference_t<Self>*, const Component*>)
        RecordOwner(static_cast<const Component&>(self));
    }
    void RecordOwner(const Component& component);
    /// True once the recorded object was destroyed, deactivated or pooled away.
    bool OwnerGone() const;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitSeconds wait);
    WaitAwaiter await_transform(WaitRealtime wait);
    WaitAwaiter await_transform(WaitFixedStep);
    WaitAwaiter await_transform(WaitUntil wait);
    WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> operation);
    ChildAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// True for a routine that was never made or was handed to the scheduler.
  bool empty() const { return !handle_; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// `co_await other_routine()`: runs the nested routine inside the awaiting one, to its end.
struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();
};

inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{std::move(child)};
}

/// Names one started routine, for StopRoutine: a slot of the scheduler and the slot's generation
/// (like Ref), so it reads as ended once its routine is freed. An empty handle names none.
class RoutineHandle final {
 public:
  RoutineHandle() = default;
  /// True while the routine has neither ended nor been stopped.
  bool running() const;
  bool empty() const { return index_ == 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace kx

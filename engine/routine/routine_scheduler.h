#pragma once
// Runs the routines and delayed calls of every component. Owned by the engine; game code uses
// Component::StartRoutine / Invoke instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace kx {

class Component;

/// One started routine: its owner, its coroutine chain and what it waits for.
struct RoutineTask {
  enum class Wait { None, Frame, Scaled, Realtime, Fixed, Until, Operation };

  std::uint64_t id = 0;
  Ref<Component> owner;
  std::uint32_t ownerEpoch = 0;
  Routine root;
  std::coroutine_handle<Routine::promise_type> leaf;
  Wait wait = Wait::None;
  std::int64_t notBeforeFrame = 0;
  double deadline = 0.0;
  std::function<bool()> until;
  std::shared_ptr<AsyncOperation> operation;
  bool finished = false;
};

class RoutineScheduler final {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// The scheduler of the running engine (null without one).
  static RoutineScheduler* Current();

  /// Takes `routine` and runs its first step now, up to its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Ends a routine; it is never resumed again (its frame is freed at the next safe point).
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  /// The routine phase of a frame: resumes every routine whose wait is over.
  void ResumeFrame();
  /// Right after each fixed step: resumes the routines waiting for it.
  void ResumeFixedStep();
  /// Frees every routine and delayed call (engine shutdown).
  void Clear();
  std::size_t size() const { return tasks_.size(); }

  /// Delayed calls: `fn` runs once `delaySeconds` of scaled time have passed (never in the frame
  /// of the call), whether or not the owner is active or enabled; only the owner's destruction
  /// or CancelInvoke ends it.
  void Invoke(const Component& owner, std::string name, std::function<void()> fn,
              float delaySeconds);
  /// Cancels the owner's pending calls of that name (every call when `name` is empty).
  void CancelInvoke(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  /// Fires the delayed calls that are due (run just before the routine phase).
  void RunInvokes();

 private:
  struct PendingInvoke {
    detail::ObjectIdentity owner;
    std::string name;
    std::function<void()> fn;
    double deadline = 0.0;
    std::int64_t notBeforeFrame = 0;
    bool done = false;
  };

  void Resume(RoutineTask& task);
  bool OwnerGone(const RoutineTask& task) const;
  bool Due(const RoutineTask& task) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<PendingInvoke> invokes_;
  std::uint64_t nextId_ = 1;
  RoutineScheduler* previous_ = nullptr;
};

}  // namespace kx

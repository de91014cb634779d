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

  /// Start order: routines due in the same phase resume in this order.
  std::uint64_t id = 0;
  std::uint32_t slot = 0;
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
  /// Some routine of the chain is a member routine of a component, checked before each resume.
  bool watchesChain = false;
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
  /// Routines held, the ended ones not yet freed included.
  std::size_t size() const { return live_; }

  /// A component's routine epoch (bumped when its routines must end).
  static std::uint32_t EpochOf(const Component& component);
  /// Called whenever some component's routine epoch moves or a handle generation is bumped: the
  /// next routine phase looks for routines whose owner is gone, so their frames are freed then
  /// and not at their deadline.
  static void NoteOwnersChanged();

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

  struct Slot {
    std::unique_ptr<RoutineTask> task;
    std::uint32_t generation = 0;
    std::uint32_t nextFree = 0;
  };
  /// A waiting routine in one of the wait lists; stale once its slot's generation moved on.
  struct Entry {
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    double deadline = 0.0;
  };

  RoutineTask* Resolve(const Entry& entry) const;
  Entry EntryOf(const RoutineTask& task) const;
  /// Resumes one step and files the routine under its next wait (or ends it).
  void Resume(RoutineTask& task);
  void File(RoutineTask& task);
  void End(RoutineTask& task);
  bool OwnerGone(const RoutineTask& task) const;
  bool Due(const RoutineTask& task) const;
  void EndRoutinesOfGoneOwners();
  void DropStaleEntries();
  void Compact();
  /// Frees the slot for reuse and hands over its task.
  std::unique_ptr<RoutineTask> Release(std::uint32_t index);

  std::vector<Slot> slots_;  // slot 0 is never used, so a zeroed handle is empty
  std::uint32_t freeSlot_ = 0;
  std::size_t live_ = 0;
  // Waits checked every routine phase (frames, predicates, operations), in start order.
  std::vector<Entry> polled_;
  std::vector<Entry> polledSpare_;  // the other buffer of polled_, kept for its capacity
  // Timed waits: min-heaps by (deadline, start order), so a phase looks only at the due ones.
  std::vector<Entry> scaled_;
  std::vector<Entry> realtime_;
  std::vector<Entry> fixed_;
  std::vector<std::uint32_t> ended_;  // slots to free at the next safe point
  std::size_t staleTimed_ = 0;
  std::uint64_t ownerChangesSeen_ = 0;
  std::vector<PendingInvoke> invokes_;
  std::uint64_t nextId_ = 1;
  RoutineScheduler* previous_ = nullptr;
};

}  // namespace kx

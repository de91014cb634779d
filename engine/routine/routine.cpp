/*
 * Connects co_await to the scheduler: a wait is written down in the routine's RoutineTask, and the
 * scheduler files it once control is back in its Resume. Nested routines hand control to each
 * other directly, and the task's leaf follows the innermost one, which is where the next resume
 * goes in. A promise's task must therefore be set before its body runs.
 */
#include "engine/routine/routine.h"

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/routine/routine_scheduler.h"

namespace kx {

namespace {

constexpr double kDeadlineSlack = Time::kDeadlineSlack;

Routine::WaitAwaiter Suspend(RoutineTask* task, RoutineTask::Wait wait) {
  task->wait = wait;
  // Even a wait of 0 seconds lasts until the next frame.
  task->notBeforeFrame = Time::frameCount() + 1;
  return {false};
}

}  // namespace

void Routine::promise_type::RecordOwner(const Component& component) {
  owner = const_cast<Component*>(&component);
  // Taken when the routine is created, so an epoch that moves between creation and start already
  // counts as a gone owner.
  ownerEpoch = RoutineScheduler::EpochOf(component);
  hasOwner = true;
}

bool Routine::promise_type::OwnerGone() const {
  if (!hasOwner) return false;
  const Component* object = owner.Get();
  return object == nullptr || RoutineScheduler::EpochOf(*object) != ownerEpoch;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.task != nullptr) p.task->leaf = p.parent;
    return p.parent;
  }
  // A root has nobody to continue, so control returns to the scheduler's resume call. The frame
  // stays suspended, which keeps done() and the stored exception readable.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = child.handle_.promise();
  p.parent = parent;
  p.task = parent.promise().task;
  if (p.task != nullptr) {
    p.task->leaf = child.handle_;
    if (p.hasOwner) p.task->watchesChain = true;
  }
  return child.handle_;
}

// Passes a child's exception on at the parent's co_await, where the parent may catch it; uncaught,
// it climbs to the root.
void Routine::ChildAwaiter::await_resume() {
  if (child.handle_ && child.handle_.promise().exception)
    std::rethrow_exception(child.handle_.promise().exception);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  return Suspend(task, RoutineTask::Wait::Frame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
  WaitAwaiter a = Suspend(task, RoutineTask::Wait::Scaled);
  task->deadline = Time::timeAsDouble() + static_cast<double>(wait.seconds) - kDeadlineSlack;
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealtime wait) {
  WaitAwaiter a = Suspend(task, RoutineTask::Wait::Realtime);
  task->deadline =
      Time::unscaledTimeAsDouble() + static_cast<double>(wait.seconds) - kDeadlineSlack;
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFixedStep) {
  // No notBeforeFrame here: a fixed step later in the same frame may resume it.
  task->wait = RoutineTask::Wait::Fixed;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
  if (!wait.predicate || wait.predicate()) return {true};
  WaitAwaiter a = Suspend(task, RoutineTask::Wait::Until);
  task->until = std::move(wait.predicate);
  return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(
    std::shared_ptr<AsyncOperation> operation) {
  if (!operation || operation->isDone()) return {true};
  WaitAwaiter a = Suspend(task, RoutineTask::Wait::Operation);
  task->operation = std::move(operation);
  return a;
}

bool RoutineHandle::running() const {
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  return scheduler != nullptr && scheduler->IsRunning(*this);
}

}  // namespace kx

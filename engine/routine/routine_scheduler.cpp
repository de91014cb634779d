#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace kx {

namespace {

RoutineScheduler* g_scheduler = nullptr;

constexpr double kDeadlineSlack = Time::kDeadlineSlack;

}  // namespace

RoutineScheduler::RoutineScheduler() : previous_(g_scheduler) {
  g_scheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
  Clear();
  g_scheduler = previous_;
}

RoutineScheduler* RoutineScheduler::Current() {
  return g_scheduler;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto task = std::make_unique<RoutineTask>();
  task->id = nextId_++;
  task->owner = &owner;
  task->ownerEpoch = owner.routineEpoch_;
  task->root = std::move(routine);
  task->leaf = task->root.handle_;
  task->root.handle_.promise().task = task.get();
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  Resume(*raw);
  return RoutineHandle(raw->finished ? 0 : raw->id);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.empty()) return;
  for (const auto& t : tasks_)
    if (t->id == handle.id_) t->finished = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.empty()) return false;
  for (const auto& t : tasks_)
    if (t->id == handle.id_) return !t->finished && !OwnerGone(*t);
  return false;
}

bool RoutineScheduler::OwnerGone(const RoutineTask& task) const {
  const Component* owner = task.owner.Get();
  return owner == nullptr || owner->routineEpoch_ != task.ownerEpoch;
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.wait = RoutineTask::Wait::None;
  task.until = nullptr;
  task.operation.reset();
  task.leaf.resume();
  if (!task.root.handle_.done()) return;
  task.finished = true;
  if (const std::exception_ptr& error = task.root.handle_.promise().exception) {
    if (const Component* owner = task.owner.Get()) World::LogException(*owner, "routine", error);
  }
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
  using Wait = RoutineTask::Wait;
  if (task.wait == Wait::Fixed || task.wait == Wait::None) return false;
  if (Time::frameCount() < task.notBeforeFrame) return false;
  switch (task.wait) {
    case Wait::Frame:
      return true;
    case Wait::Scaled:
      return Time::timeAsDouble() >= task.deadline;
    case Wait::Realtime:
      return Time::unscaledTimeAsDouble() >= task.deadline;
    case Wait::Until:
      return task.until();
    case Wait::Operation:
      return task.operation->isDone();
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFrame() {
  for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.finished) continue;
    if (OwnerGone(task)) {
      task.finished = true;
      continue;
    }
    bool due = false;
    try {
      due = Due(task);
    } catch (...) {
      // A wait predicate that throws ends its routine, like a throwing step.
      if (const Component* owner = task.owner.Get())
        World::LogException(*owner, "routine wait", std::current_exception());
      task.finished = true;
      continue;
    }
    if (due) Resume(task);
  }
  Compact();
}

void RoutineScheduler::ResumeFixedStep() {
  for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.finished || task.wait != RoutineTask::Wait::Fixed) continue;
    if (OwnerGone(task)) {
      task.finished = true;
      continue;
    }
    Resume(task);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return !t->finished; });
  if (keep == tasks_.end()) return;
  // Move the ended tasks out before freeing them: freeing a frame runs destructors, which may
  // start new routines.
  std::vector<std::unique_ptr<RoutineTask>> ended(std::make_move_iterator(keep),
                                                  std::make_move_iterator(tasks_.end()));
  tasks_.erase(keep, tasks_.end());
  ended.clear();
}

void RoutineScheduler::Clear() {
  // Freeing a frame may start another routine; a few rounds free those too.
  for (int round = 0; round < 8 && (!tasks_.empty() || !invokes_.empty()); ++round) {
    std::vector<std::unique_ptr<RoutineTask>> all;
    all.swap(tasks_);
    for (auto& t : all) t->finished = true;
    all.clear();
    invokes_.clear();
  }
}

void RoutineScheduler::Invoke(const Component& owner, std::string name, std::function<void()> fn,
                              float delaySeconds) {
  if (!fn) return;
  PendingInvoke entry;
  entry.owner = detail::ObjectIdentity::Of(owner);
  entry.name = std::move(name);
  entry.fn = std::move(fn);
  entry.deadline = Time::timeAsDouble() + static_cast<double>(delaySeconds) - kDeadlineSlack;
  entry.notBeforeFrame = Time::frameCount() + 1;
  invokes_.push_back(std::move(entry));
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
  const detail::ObjectIdentity id = detail::ObjectIdentity::Of(owner);
  for (PendingInvoke& p : invokes_)
    if (p.owner.index == id.index && p.owner.instanceId == id.instanceId &&
        (name.empty() || p.name == name))
      p.done = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
  const detail::ObjectIdentity id = detail::ObjectIdentity::Of(owner);
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    return !p.done && p.owner.index == id.index && p.owner.instanceId == id.instanceId &&
           (name.empty() || p.name == name);
  });
}

void RoutineScheduler::RunInvokes() {
  const double now = Time::timeAsDouble();
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].done || Time::frameCount() < invokes_[i].notBeforeFrame ||
        now < invokes_[i].deadline)
      continue;
    invokes_[i].done = true;
    auto* owner = static_cast<Component*>(invokes_[i].owner.Resolve());
    if (owner == nullptr) continue;
    std::function<void()> fn = std::move(invokes_[i].fn);
    try {
      fn();
    } catch (...) {
      World::LogException(*owner, ("Invoke " + invokes_[i].name).c_str(), std::current_exception());
    }
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.done; });
}

}  // namespace kx

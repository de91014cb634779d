/*
 * Runs each routine's first step in Start and later steps from ResumeFrame or ResumeFixedStep.
 * After a step, File puts the task's Entry in the list for its wait: polled_, fixed_ or one of two
 * deadline heaps. Entries and handles name a slot and its generation, so stale ones resolve to
 * nothing. Ending only marks a task; its frame is freed later by Compact or Clear, since the
 * routine may be running when it is stopped. Invokes are a separate list of delayed callbacks, run
 * by RunInvokes.
 */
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
// Moves whenever an owner's routines must end (see NoteOwnersChanged).
std::uint64_t g_ownerChanges = 0;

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

// The routine must hold a coroutine. An empty handle comes back when it ended or was stopped
// during its first step.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (freeSlot_ == 0) {
    if (slots_.empty()) slots_.emplace_back();  // slot 0 names no routine
    slots_.emplace_back();
    freeSlot_ = static_cast<std::uint32_t>(slots_.size() - 1);
  }
  const std::uint32_t index = freeSlot_;
  Slot& slot = slots_[index];
  freeSlot_ = slot.nextFree;
  slot.task = std::make_unique<RoutineTask>();
  ++live_;
  RoutineTask* task = slot.task.get();
  const RoutineHandle handle(index, slot.generation);
  task->id = nextId_++;
  task->slot = index;
  task->owner = &owner;
  task->ownerEpoch = owner.routineEpoch_;
  task->root = std::move(routine);
  task->leaf = task->root.handle_;
  task->root.handle_.promise().task = task;
  task->watchesChain = task->root.handle_.promise().hasOwner;
  Resume(*task);  // may grow slots_: `slot` is not used past here
  const Slot& after = slots_[index];
  const bool running = after.generation == handle.generation_ && !after.task->finished;
  return running ? handle : RoutineHandle();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.empty() || handle.index_ >= slots_.size()) return;
  const Slot& slot = slots_[handle.index_];
  if (slot.generation == handle.generation_ && slot.task) End(*slot.task);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.empty() || handle.index_ >= slots_.size()) return false;
  const Slot& slot = slots_[handle.index_];
  if (slot.generation != handle.generation_ || !slot.task) return false;
  // An owner that is gone reads as ended at once, before any phase has marked the task.
  return !slot.task->finished && !OwnerGone(*slot.task);
}

std::uint32_t RoutineScheduler::EpochOf(const Component& component) {
  return component.routineEpoch_;
}

void RoutineScheduler::NoteOwnersChanged() {
  ++g_ownerChanges;
}

bool RoutineScheduler::OwnerGone(const RoutineTask& task) const {
  const Component* owner = task.owner.Get();
  if (owner == nullptr || owner->routineEpoch_ != task.ownerEpoch) return true;
  if (!task.watchesChain) return false;
  // Every member routine in the chain, from the innermost wait outwards.
  for (Routine::Handle h = task.leaf; h; h = h.promise().parent)
    if (h.promise().OwnerGone()) return true;
  return false;
}

RoutineTask* RoutineScheduler::Resolve(const Entry& entry) const {
  const Slot& slot = slots_[entry.slot];
  return slot.generation == entry.generation ? slot.task.get() : nullptr;
}

RoutineScheduler::Entry RoutineScheduler::EntryOf(const RoutineTask& task) const {
  return Entry{task.id, task.slot, slots_[task.slot].generation, task.deadline};
}

namespace {

// Heap order: the earliest deadline on top, then the earliest started.
bool LaterDeadline(const auto& a, const auto& b) {
  // The standard heap keeps its greatest element in front, so the later deadline must compare as
  // less: with 3.0 and 5.0, 3.0 comes out first.
  return a.deadline != b.deadline ? a.deadline > b.deadline : a.id > b.id;
}

bool EarlierStart(const auto& a, const auto& b) {
  return a.id < b.id;
}

}  // namespace

// Called once a step has suspended or a wait is not due yet; the task then has one live entry.
// Wait::None gets none and so is not resumed by a phase.
void RoutineScheduler::File(RoutineTask& task) {
  using Wait = RoutineTask::Wait;
  switch (task.wait) {
    case Wait::Frame:
    case Wait::Until:
    case Wait::Operation:
      polled_.push_back(EntryOf(task));
      break;
    case Wait::Scaled:
    case Wait::Realtime: {
      std::vector<Entry>& heap = task.wait == Wait::Scaled ? scaled_ : realtime_;
      heap.push_back(EntryOf(task));
      std::push_heap(heap.begin(), heap.end(), LaterDeadline<Entry, Entry>);
      break;
    }
    case Wait::Fixed:
      fixed_.push_back(EntryOf(task));
      break;
    case Wait::None:
      break;
  }
}

void RoutineScheduler::End(RoutineTask& task) {
  if (task.finished) return;
  task.finished = true;
  // A timed entry may stay deep in its heap until its deadline, so it is counted for Compact; the
  // polled and fixed lists are emptied by their phases anyway.
  if (task.wait == RoutineTask::Wait::Scaled || task.wait == RoutineTask::Wait::Realtime)
    ++staleTimed_;
  ended_.push_back(task.slot);
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // The old wait is cleared before the step, because the step writes the next one; clearing
  // afterwards would lose it.
  task.wait = RoutineTask::Wait::None;
  task.until = nullptr;
  task.operation.reset();
  task.leaf.resume();
  if (task.finished) return;  // stopped from inside its own step
  if (!task.root.handle_.done()) {
    File(task);
    return;
  }
  End(task);
  if (const std::exception_ptr& error = task.root.handle_.promise().exception) {
    if (const Component* owner = task.owner.Get()) World::LogException(*owner, "routine", error);
  }
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
  using Wait = RoutineTask::Wait;
  if (task.wait == Wait::Fixed || task.wait == Wait::None) return false;
  // The deadline alone is not enough: a 0 second wait begun this frame has already passed its own.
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

void RoutineScheduler::EndRoutinesOfGoneOwners() {
  ownerChangesSeen_ = g_ownerChanges;
  for (Slot& slot : slots_)
    if (slot.task && !slot.task->finished && OwnerGone(*slot.task)) End(*slot.task);
}

void RoutineScheduler::DropStaleEntries() {
  const auto stale = [this](const Entry& e) {
    const RoutineTask* task = Resolve(e);
    return task == nullptr || task->finished;
  };
  for (std::vector<Entry>* heap : {&scaled_, &realtime_}) {
    std::erase_if(*heap, stale);
    std::make_heap(heap->begin(), heap->end(), LaterDeadline<Entry, Entry>);
  }
  staleTimed_ = 0;
}

void RoutineScheduler::ResumeFrame() {
  if (ownerChangesSeen_ != g_ownerChanges) EndRoutinesOfGoneOwners();
  // This phase's candidates in start order: every polled wait, then the timed waits whose
  // deadline passed, merged in. Routines filed while the phase runs wait for the next one.
  std::vector<Entry> due;
  due.swap(polledSpare_);  // an empty buffer with room, which polled_ takes next
  due.swap(polled_);
  // A step can file out of order: when routine 1 starts routine 9, 9 is filed inside the step and
  // 1 after it, giving 9, 1.
  if (!std::is_sorted(due.begin(), due.end(), EarlierStart<Entry, Entry>))
    std::stable_sort(due.begin(), due.end(), EarlierStart<Entry, Entry>);
  const auto polledCount = static_cast<std::ptrdiff_t>(due.size());
  const auto takeDue = [&due](std::vector<Entry>& heap, double now) {
    while (!heap.empty() && heap.front().deadline <= now) {
      std::pop_heap(heap.begin(), heap.end(), LaterDeadline<Entry, Entry>);
      due.push_back(heap.back());
      heap.pop_back();
    }
  };
  takeDue(scaled_, Time::timeAsDouble());
  takeDue(realtime_, Time::unscaledTimeAsDouble());
  if (due.end() - due.begin() > polledCount) {
    // With polled ids 2, 5 and timed ids 7, 3, the tail is sorted to 3, 7 and the merge gives 2,
    // 3, 5, 7.
    std::sort(due.begin() + polledCount, due.end(), EarlierStart<Entry, Entry>);
    std::inplace_merge(due.begin(), due.begin() + polledCount, due.end(),
                       EarlierStart<Entry, Entry>);
  }
  for (const Entry& entry : due) {
    // Looked up afresh each time, since an earlier step in this loop may have stopped this routine
    // or destroyed its owner.
    RoutineTask* task = Resolve(entry);
    if (task == nullptr || task->finished) continue;
    if (OwnerGone(*task)) {
      End(*task);
      continue;
    }
    bool isDue = false;
    try {
      isDue = Due(*task);
    } catch (...) {
      // A wait predicate that throws ends its routine, like a throwing step.
      if (const Component* owner = task->owner.Get())
        World::LogException(*owner, "routine wait", std::current_exception());
      End(*task);
      continue;
    }
    if (isDue)
      Resume(*task);
    else
      File(*task);  // not yet: back under the same wait
  }
  due.clear();
  polledSpare_.swap(due);
  Compact();
}

void RoutineScheduler::ResumeFixedStep() {
  std::vector<Entry> due;
  // A routine that waits for a fixed step again lands in the emptied fixed_ and runs after the
  // next step, not in this loop.
  due.swap(fixed_);
  if (!std::is_sorted(due.begin(), due.end(), EarlierStart<Entry, Entry>))
    std::stable_sort(due.begin(), due.end(), EarlierStart<Entry, Entry>);
  for (const Entry& entry : due) {
    RoutineTask* task = Resolve(entry);
    if (task == nullptr || task->finished || task->wait != RoutineTask::Wait::Fixed) continue;
    if (OwnerGone(*task)) {
      End(*task);
      continue;
    }
    Resume(*task);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Rebuilding costs a pass over both heaps, so it waits until more than half looks stale: 70 of
  // 120 entries does it (140 > 120), 70 of 200 does not.
  if (staleTimed_ > 64 && staleTimed_ * 2 > scaled_.size() + realtime_.size()) DropStaleEntries();
  if (ended_.empty()) return;
  // Move the ended tasks out before freeing them: freeing a frame runs destructors, which may
  // start or stop routines.
  std::vector<std::uint32_t> slots;
  slots.swap(ended_);
  std::vector<std::unique_ptr<RoutineTask>> ended;
  ended.reserve(slots.size());
  // Slots are all released before a frame is destroyed, so a destructor that starts a routine
  // finds a consistent free list. Slots ended by destructors go to the new ended_ and wait for the
  // next Compact.
  for (const std::uint32_t index : slots) ended.push_back(Release(index));
  ended.clear();
}

// Hands the task out instead of destroying it, so the caller picks the moment its destructors run.
// A slot may be released once per task, or the free list would hold it twice.
std::unique_ptr<RoutineTask> RoutineScheduler::Release(std::uint32_t index) {
  Slot& slot = slots_[index];
  ++slot.generation;  // every handle to it reads as ended from here on
  slot.nextFree = freeSlot_;
  freeSlot_ = index;
  --live_;
  return std::move(slot.task);
}

void RoutineScheduler::Clear() {
  // Freeing a frame may start another routine; a few rounds free those too.
  for (int round = 0; round < 8 && (live_ > 0 || !invokes_.empty()); ++round) {
    std::vector<std::unique_ptr<RoutineTask>> all;
    for (std::uint32_t index = 1; index < slots_.size(); ++index) {
      Slot& slot = slots_[index];
      if (!slot.task) continue;
      slot.task->finished = true;
      all.push_back(Release(index));
    }
    // These slots were just released; leaving them queued would let Compact release them again.
    ended_.clear();
    polled_.clear();
    scaled_.clear();
    realtime_.clear();
    fixed_.clear();
    staleTimed_ = 0;
    // Only now are frames destroyed, after the lists are empty, so routines their destructors
    // start are kept for the next round.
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

// Marks entries instead of erasing them, because a callback may cancel while RunInvokes walks the
// list. An empty name matches all of the owner's entries.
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
  // n is fixed up front, so invokes added by callbacks wait for a later call. Due ones run in the
  // order they were added, not by deadline.
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].done || Time::frameCount() < invokes_[i].notBeforeFrame ||
        now < invokes_[i].deadline)
      continue;
    // Marked first: the callback sees itself as no longer pending and may invoke the same name
    // again.
    invokes_[i].done = true;
    auto* owner = static_cast<Component*>(invokes_[i].owner.Resolve());
    if (owner == nullptr) continue;
    // Moved to a local, because a callback that adds an invoke can reallocate invokes_ while it
    // runs.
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

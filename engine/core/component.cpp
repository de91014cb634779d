/*
 * Forwards a component's calls to the object it is attached to, to the world, or to the current
 * routine scheduler. Name, tag and transform go through gameObject_, which starts out null, so
 * they may be used only once the component has been attached. Starting a routine, or making or
 * cancelling a delayed call, has no effect while no scheduler is current.
 */
#include "engine/core/component.h"

#include "engine/core/component_type.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace kx {

Component::Component() : Object(std::string()) {}
Component::~Component() {
  // A slot other than kNoSlot means the world still lists this component for a per-frame callback,
  // so it has to be forgotten before its memory goes. With no world left there is nothing to tell.
  if (updateSlot_[0] != kNoSlot || updateSlot_[1] != kNoSlot || updateSlot_[2] != kNoSlot) {
    if (World* world = World::TryGet()) world->ForgetBehaviour(*this);
  }
}

Transform* Component::transform() const {
  return gameObject_->transform();
}

const std::string& Component::name() const {
  return gameObject_->name();
}
void Component::SetName(std::string name) {
  gameObject_->SetName(std::move(name));
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
  World::Get().SetComponentEnabled(*this, on);
}

const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  return type_ != nullptr ? type_->name : unknown;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An empty routine yields an empty handle without a log line, even on an inactive object.
  if (routine.empty()) return {};
  if (destroying_ || !gameObject_->activeInHierarchy()) {
    Debug::LogError("Routine not started: \"" + name() + "\" (" + typeName() +
                    ") is inactive or being destroyed");
    return {};
  }
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  if (scheduler == nullptr) return {};
  return scheduler->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->Stop(handle);
}

void Component::StopAllRoutines() {
  // No routine is touched here: the epoch moves on, and the scheduler is told that owners changed.
  ++routineEpoch_;
  RoutineScheduler::NoteOwnersChanged();
}

void Component::Invoke(std::string name, std::function<void()> fn, float delaySeconds) {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current())
    scheduler->Invoke(*this, std::move(name), std::move(fn), delaySeconds);
}

void Component::CancelInvoke(std::string_view name) {
  // The overload without arguments passes an empty name to cancel everything, so an empty name
  // given here must not reach the scheduler.
  if (name.empty()) return;
  if (RoutineScheduler* scheduler = RoutineScheduler::Current())
    scheduler->CancelInvoke(*this, name);
}

void Component::CancelInvoke() {
  if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->CancelInvoke(*this, {});
}

bool Component::IsInvoking(std::string_view name) const {
  RoutineScheduler* scheduler = RoutineScheduler::Current();
  return scheduler != nullptr && scheduler->IsInvoking(*this, name);
}

}  // namespace kx

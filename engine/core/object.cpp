/*
 * Gives each Object a slot in a shared handle table and a serial id, and hands destroying, cloning
 * and template loading to World. A Ref stores a slot index and a generation, so raising the slot's
 * generation empties it; that happens when a slot is taken, when it is freed and in
 * BumpGeneration. Freed slots form a list linked through nextFree and are reused before the table
 * grows.
 */
#include "engine/core/object.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/routine/routine_scheduler.h"

namespace kx {

namespace detail {

std::vector<HandleSlot>& HandleSlots() {
  // Slot 0 stays empty so that a zeroed Ref reads as null.
  static std::vector<HandleSlot> slots(1);
  return slots;
}

ObjectIdentity ObjectIdentity::Of(const Object& object) {
  return {object.handleIndex_, object.instanceId_};
}

// Compares ids instead of generations: a bumped object still resolves, while a newer object in the
// same slot has another id and gives null.
Object* ObjectIdentity::Resolve() const {
  if (index == 0) return nullptr;
  Object* object = HandleSlots()[index].object;
  return object != nullptr && object->GetInstanceID() == instanceId ? object : nullptr;
}

}  // namespace detail

namespace {

std::uint32_t g_firstFree = 0;  // 0: none free
int g_nextInstanceId = 1;

std::uint32_t AllocateSlot(Object* object) {
  auto& slots = detail::HandleSlots();
  std::uint32_t index = g_firstFree;
  if (index != 0) {
    g_firstFree = slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    // Growing may move the whole table, so keep slot indexes, not references to entries, across
    // the creation of an object.
    slots.push_back({nullptr, 0, 0});
  }
  slots[index].object = object;
  // A new slot goes to 1 for its first object, 2 when freed and 3 for the next object, so a Ref
  // taken at 1 matches neither later state.
  slots[index].generation += 1;
  slots[index].nextFree = 0;
  return index;
}

void FreeSlot(std::uint32_t index) {
  auto& slots = detail::HandleSlots();
  slots[index].object = nullptr;
  slots[index].generation += 1;  // every Ref made so far goes empty
  // The last slot freed is the first reused: after freeing 5 and then 8, the next objects get 8,
  // then 5.
  slots[index].nextFree = g_firstFree;
  g_firstFree = index;
}

}  // namespace

Object::Object(std::string name)
    : handleIndex_(AllocateSlot(this)), name_(std::move(name)), instanceId_(g_nextInstanceId++) {}

// Runs after the derived destructors, so a Ref to this object still resolves while they execute.
Object::~Object() {
  FreeSlot(handleIndex_);
}

// Keeps the object in its slot. Handle::PreviousGeneration accepts a step of exactly one, so a
// second bump puts the older handles out of its reach.
void Object::BumpGeneration() {
  detail::HandleSlots()[handleIndex_].generation += 1;
  RoutineScheduler::NoteOwnersChanged();  // routines held by the old handle end
}

void Object::Destroy(Object* target, float delaySeconds) {
  if (target == nullptr) return;
  World::Get().RequestDestroy(target, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* target) {
  if (target == nullptr) return;
  World::Get().DontDestroyOnLoad(target);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
  if (original == nullptr) return nullptr;
  return World::Get().Clone(*original, parent, std::nullopt, true);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, float rotation,
                                Transform* parent) {
  if (original == nullptr) return nullptr;
  return World::Get().Clone(*original, parent, std::make_pair(position, rotation), true);
}

GameObject* Object::Instantiate(std::string_view templatePath, Transform* parent) {
  std::string error;
  GameObject* original = World::Get().LoadTemplate(templatePath, &error);
  if (original == nullptr) {
    Debug::LogError(error);
    return nullptr;
  }
  return Instantiate(original, parent);
}

GameObject* Object::Instantiate(std::string_view templatePath, Vector3 position, float rotation,
                                Transform* parent) {
  std::string error;
  GameObject* original = World::Get().LoadTemplate(templatePath, &error);
  if (original == nullptr) {
    Debug::LogError(error);
    return nullptr;
  }
  return Instantiate(original, position, rotation, parent);
}

GameObject* Object::LoadTemplate(std::string_view templatePath, std::string* error) {
  std::string reason;
  GameObject* found = World::Get().LoadTemplate(templatePath, &reason);
  if (found == nullptr && error != nullptr) *error = std::move(reason);
  return found;
}

// Matches by position, so the clone must hold its components in the original's order; null when
// the clone's list is too short.
Component* Object::ClonedCounterpart(const Component* original, const GameObject* clone) {
  const auto& from = original->gameObject()->components();
  const auto& to = clone->components();
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i].get() == original) return to[i].get();
  return nullptr;
}

}  // namespace kx

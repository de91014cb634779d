/*
 * Walks the copy's object tree, moves everything in it on one generation, then renews the handles
 * its components hold to parts of that tree.
 */
#include "foundation/pools/pool_handles.h"

#include <unordered_set>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace {

// Adds the object before its children and recurses, so nested parts are included.
void Collect(kx::GameObject& object, std::vector<kx::GameObject*>& objects,
             std::vector<kx::Component*>& components) {
  objects.push_back(&object);
  for (const auto& component : object.components()) components.push_back(component.get());
  kx::Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    Collect(*t->GetChild(i)->gameObject(), objects, components);
}

}  // namespace

void PoolHandles::EndGeneration(kx::GameObject& copy) {
  std::vector<kx::GameObject*> objects;
  std::vector<kx::Component*> components;
  Collect(copy, objects, components);
  std::unordered_set<const kx::Object*> members(objects.begin(), objects.end());
  members.insert(components.begin(), components.end());

  // All generations move before any handle is renewed; otherwise a renewed handle would go stale
  // when its target moved on later.
  for (kx::GameObject* o : objects) o->BumpGeneration();
  for (kx::Component* c : components) c->BumpGeneration();

  const auto inCopy = [&members](const kx::Object* o) { return members.count(o) > 0; };
  for (kx::Component* c : components) kx::ComponentType::RenewHandles(*c, inCopy);
}

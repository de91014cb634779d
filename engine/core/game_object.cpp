/*
 * Creates objects, attaches components to them and finds active objects by name, path or tag.
 * Attach keeps the Transform first in the component list and mirrors it in transform_, which the
 * searches rely on to reach the children. Searches visit the scenes in the order given by World
 * and go depth-first.
 */
#include "engine/core/game_object.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kx {

GameObject* GameObject::Create(std::string name) {
  World& world = World::Get();
  return world.CreateObject(std::move(name), world.activeScene(), nullptr);
}

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives what it hangs on.
  children_.clear();
  components_.clear();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    Debug::LogWarning("Layer " + std::to_string(layer) + " refused for \"" + name() +
                      "\": layers are 0 to 31");
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  // The flag has to change before the refresh, which is handed only the object. Repeated values
  // and objects under destruction do nothing.
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  World::Get().RefreshActive(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* added = component.get();
  added->gameObject_ = this;
  added->type_ = &type;
  if (type.isTransform) {
    auto* transform = static_cast<Transform*>(added);
    // The object's first Transform is only stored; World::OnComponentAttached is not called for
    // it.
    if (transform_ == nullptr) {
      components_.insert(components_.begin(), std::move(component));
      transform_ = transform;
      return added;
    }
    // A Transform subclass takes the place of the plain one.
    transform->CopyPoseFrom(*transform_);
    // This assignment destroys the old Transform, so its pose must have been copied already.
    components_.front() = std::move(component);
    transform_ = transform;
    World::Get().OnComponentAttached(*added);
    return added;
  }
  // On refusal the component dies with the parameter, hence null and not `added`.
  if (destroying_) {
    Debug::LogError("AddComponent refused: \"" + name() + "\" is being destroyed");
    return nullptr;
  }
  components_.push_back(std::move(component));
  World::Get().OnComponentAttached(*added);
  return added;
}

namespace {

void CollectActive(const GameObject& object, std::string_view tag, bool firstOnly,
                   std::vector<GameObject*>& out) {
  // Inactivity covers the whole branch, so nothing below can match either.
  if (!object.activeInHierarchy()) return;
  if (object.CompareTag(tag)) {
    out.push_back(const_cast<GameObject*>(&object));
    if (firstOnly) return;
  }
  const Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i) {
    CollectActive(*t->GetChild(i)->gameObject(), tag, firstOnly, out);
    // Ends the search at each level once a match is found; this relies on `out` being empty at the
    // start.
    if (firstOnly && !out.empty()) return;
  }
}

GameObject* FindActiveNamed(const GameObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name) return const_cast<GameObject*>(&object);
  const Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindActiveNamed(*t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  World& world = World::Get();
  // "Logo" is searched at every depth, while "Canvas/Logo" must start at a root. A path that leads
  // to an inactive object does not end the search; the next scene is tried.
  const bool plainName = path.find('/') == std::string_view::npos;
  for (Scene* scene : world.SearchOrder()) {
    if (plainName) {
      for (GameObject* root : scene->GetRootGameObjects())
        if (GameObject* found = FindActiveNamed(*root, path)) return found;
    } else if (GameObject* found = scene->FindByPath(path);
               found != nullptr && found->activeInHierarchy()) {
      return found;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (Scene* scene : World::Get().SearchOrder()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      CollectActive(*root, tag, true, found);
      if (!found.empty()) return found.front();
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  // One list is passed through all the roots, so results keep scene order, then hierarchy order.
  for (Scene* scene : World::Get().SearchOrder())
    for (GameObject* root : scene->GetRootGameObjects()) CollectActive(*root, tag, false, found);
  return found;
}

}  // namespace kx

/*
 * Lists a scene's root objects and finds objects by name or slash-separated path. A lone name may
 * match at any depth, while a longer path must begin at a root and leaves the rest to
 * Transform::Find.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kx {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r.get());
  return roots;
}

namespace {

// Depth first: a match deep under the first child comes before one directly under the second.
GameObject* FindNamedDeep(GameObject& object, std::string_view name) {
  if (object.name() == name) return &object;
  const Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindNamedDeep(*t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

GameObject* Scene::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  if (slash == std::string_view::npos) {
    // Roots are checked before any descent, so a root wins over a same-named child of an earlier
    // root.
    for (const auto& root : roots_)
      if (root->name() == first) return root.get();
    for (const auto& root : roots_)
      if (GameObject* found = FindNamedDeep(*root, first)) return found;
    return nullptr;
  }
  for (const auto& root : roots_) {
    // Roots may share a name: for "A/B/C", each root "A" is tried with "B/C" until one has it.
    if (root->name() != first) continue;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

}  // namespace kx

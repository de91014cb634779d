#include "engine/ui/ui_layout.h"

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/live_count.h"
#include "engine/ui/rect_transform.h"

namespace kx {

void UiLayout::Update(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  // Plain transforms (the battle world) only pass the walk on to their children.
  if (auto* rt = dynamic_cast<RectTransform*>(object.transform())) {
    if (LiveCount<ContentSizeFitter>() > 0)
      if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayout();
    rt->SyncSelf();
    if (LiveCount<GridLayoutGroup>() > 0)
      if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->enabled())
        grid->SetLayout();
  }
  Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i) Update(*t->GetChild(i)->gameObject());
}

namespace {

bool HasRectBelow(const GameObject& object) {
  const Transform* t = object.transform();
  if (dynamic_cast<const RectTransform*>(t) != nullptr) return true;
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (HasRectBelow(*t->GetChild(i)->gameObject())) return true;
  return false;
}

// The roots that hold a RectTransform somewhere below, in scene order. Found again only when the
// scenes or the hierarchy changed (a new RectTransform replaces a Transform, which counts), so a
// frame does not walk the battle world to learn that it has no interface in it.
struct RectRoots {
  std::vector<Scene*> scenes;
  std::uint64_t hierarchy = 0;
  bool valid = false;
  std::vector<GameObject*> roots;
};

const std::vector<GameObject*>& RootsWithRects() {
  static RectRoots cache;
  const std::vector<Scene*> scenes = World::Get().SearchOrder();
  if (cache.valid && cache.hierarchy == Transform::hierarchyVersion() && cache.scenes == scenes)
    return cache.roots;
  cache.valid = true;
  cache.hierarchy = Transform::hierarchyVersion();
  cache.scenes = scenes;
  cache.roots.clear();
  for (Scene* scene : scenes)
    if (scene != nullptr)
      for (GameObject* root : scene->GetRootGameObjects())
        if (HasRectBelow(*root)) cache.roots.push_back(root);
  return cache.roots;
}

}  // namespace

void UiLayout::UpdateAll() {
  // A copy: the layout of one root must not see the list found again under it.
  const std::vector<GameObject*> roots = RootsWithRects();
  for (GameObject* root : roots) Update(*root);
}

}  // namespace kx

#include "engine/ui/ui_graphics.h"

#include <algorithm>

#include "engine/anim/sorting_group.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace kx {

namespace {

struct Bucket {
  const Canvas* canvas = nullptr;
  int rank = 0;
  int order = 0;
  std::vector<Graphic*> graphics;
};

int Rank(const Canvas& canvas) {
  switch (canvas.rootCanvas()->renderMode) {
    case RenderMode::WorldSpace:
      return 0;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::ScreenSpaceOverlay:
      return 2;
  }
  return 2;
}

void Visit(const GameObject& object, int bucket, std::vector<Bucket>& buckets) {
  if (!object.activeInHierarchy()) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (!canvas->enabled()) return;
    if (bucket < 0 || canvas->overrideSorting) {
      buckets.push_back({canvas, Rank(*canvas), canvas->sortingOrder, {}});
      bucket = static_cast<int>(buckets.size()) - 1;
    }
  } else if (const SortingGroup* group = object.GetComponent<SortingGroup>();
             bucket >= 0 && group != nullptr && group->isActiveAndEnabled()) {
    const Bucket& outer = buckets[static_cast<std::size_t>(bucket)];
    buckets.push_back({outer.canvas, outer.rank, group->sortingOrder, {}});
    bucket = static_cast<int>(buckets.size()) - 1;
  }
  if (bucket >= 0)
    for (Graphic* g : object.GetComponents<Graphic>())
      if (g->isActiveAndEnabled()) buckets[static_cast<std::size_t>(bucket)].graphics.push_back(g);
  const Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    Visit(*t->GetChild(i)->gameObject(), bucket, buckets);
}

}  // namespace

std::vector<UiDrawItem> UiGraphics::InDrawOrder() {
  std::vector<Bucket> buckets;
  std::vector<Scene*> scenes;
  for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i)
    scenes.push_back(SceneManager::GetSceneAt(i));
  scenes.push_back(SceneManager::KeptScene());
  for (Scene* scene : scenes)
    if (scene != nullptr)
      for (GameObject* root : scene->GetRootGameObjects()) Visit(*root, -1, buckets);
  std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
  });
  std::vector<UiDrawItem> out;
  for (const Bucket& b : buckets)
    for (Graphic* g : b.graphics)
      out.push_back({g, b.canvas, b.order, static_cast<int>(out.size())});
  return out;
}

}  // namespace kx

#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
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

void UiLayout::UpdateAll() {
  std::vector<Scene*> scenes;
  for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i)
    scenes.push_back(SceneManager::GetSceneAt(i));
  scenes.push_back(SceneManager::KeptScene());
  for (Scene* scene : scenes)
    if (scene != nullptr)
      for (GameObject* root : scene->GetRootGameObjects()) Update(*root);
}

}  // namespace kx

/*
 * Forwards the static scene calls to the one World, which owns the loaded scenes, the active scene
 * and the listeners, so no state is kept here. Loads and unloads only enter World's queue through
 * the Async calls, while LoadScene lets World decide between now and later. Lookups read World's
 * lists on the spot, so a queued scene is not found until World has activated it.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace kx {

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
  return World::Get().QueueLoad(std::move(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string name) {
  return World::Get().QueueUnload(std::move(name));
}

bool SceneManager::LoadScene(std::string name, LoadSceneMode mode) {
  return World::Get().LoadNow(std::move(name), mode);
}

Scene* SceneManager::GetActiveScene() {
  return World::Get().activeScene();
}
bool SceneManager::SetActiveScene(Scene* scene) {
  return World::Get().SetActiveScene(scene);
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
  return World::Get().FindLoaded(name);
}
bool SceneManager::IsLoaded(std::string_view name) {
  return GetSceneByName(name) != nullptr;
}
std::size_t SceneManager::sceneCount() {
  return World::Get().loadedScenes().size();
}

Scene* SceneManager::GetSceneAt(std::size_t index) {
  const auto& scenes = World::Get().loadedScenes();
  // Past the end gives null: with two loaded scenes, index 2 finds nothing.
  return index < scenes.size() ? scenes[index].get() : nullptr;
}

Scene* SceneManager::KeptScene() {
  return World::Get().keptScene();
}

std::vector<GameObject*> SceneManager::RootsInSearchOrder() {
  std::vector<GameObject*> roots;
  for (const Scene* scene : World::Get().SearchOrder()) {
    // The roots come back by value, so they are held in a local: begin() and end() must belong to
    // the same vector.
    const std::vector<GameObject*> more = scene->GetRootGameObjects();
    roots.insert(roots.end(), more.begin(), more.end());
  }
  return roots;
}

GameObject* SceneManager::FindByPath(std::string_view path) {
  // A match in an earlier scene hides one in a later scene.
  for (Scene* scene : World::Get().SearchOrder())
    if (GameObject* found = scene->FindByPath(path)) return found;
  return nullptr;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
  return World::Get().AddLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  // TryGet, unlike the other calls, lets a listener be removed after the World is gone; there is
  // then nothing to do.
  if (World* world = World::TryGet()) world->RemoveLoadedListener(id);
}

}  // namespace kx

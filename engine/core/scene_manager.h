#pragma once
// Loads and unloads scenes by name (data/scenes/NAME.json), keeps track of the loaded ones and of
// the active scene, and finds objects across them. Needs a running kx::Engine.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"

namespace kx {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager final {
 public:
  /// Queues a load. Single: at activation every loaded scene except the kept one is unloaded
  /// and the new scene becomes the active one. Additive: the new scene joins the loaded ones.
  /// A missing or broken document ends the operation with an error (logged), loading nothing.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  /// Queues the unload of a loaded scene (objects get OnDisable / OnDestroy). When the active
  /// scene goes, the first remaining loaded scene becomes active. An unknown name gives a done
  /// operation with an error.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string name);
  /// Between frames (outside engine callbacks): builds and activates the scene now, and returns
  /// false (logged) when the document is missing or broken. Inside a frame or a callback: queues
  /// it like LoadSceneAsync (activated at the end of the frame) and returns true.
  static bool LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  /// True while a scene of that name is loaded (activated and not unloaded).
  static bool IsLoaded(std::string_view name);
  /// Loaded scenes, in load order, without the kept scene.
  static std::size_t sceneCount();
  static Scene* GetSceneAt(std::size_t index);
  /// The scene of DontDestroyOnLoad objects.
  static Scene* KeptScene();
  /// The root objects of every loaded scene in load order, then of the kept scene: the order in
  /// which every walk over the whole world visits the scenes.
  static std::vector<GameObject*> RootsInSearchOrder();

  /// The object at `path` ("Root/Child") in the loaded scenes, then the kept scene; inactive
  /// objects included. A plain name without '/' also matches a deeper object of that name.
  static GameObject* FindByPath(std::string_view path);

  /// Called after each scene activation (loaded objects have had Awake / OnEnable).
  static int AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
  static void RemoveSceneLoadedListener(int id);
};

}  // namespace kx

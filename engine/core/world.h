#pragma once
// The engine's object world: scenes, the lists of live behaviours, pending starts, destroys and
// scene operations, and the walks that run the lifecycle callbacks. Internal to engine/core;
// game code uses GameObject, Component, SceneManager and Object's statics.

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/core/vector3.h"

namespace kx {

class Component;
class GameObject;
class Scene;
class Transform;

class World final {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  /// The world of the running engine; aborts with a clear message when there is none (a
  /// programming error: make a kx::Engine, or a kx::test::Harness, first).
  static World& Get();
  static World* TryGet();

  /// Counts nested engine work; while above zero, destroys wait for the flush at the end.
  class BusyScope final {
   public:
    explicit BusyScope(World& world);
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope();

   private:
    World& world_;
  };

  // --- objects -----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, Scene* scene, GameObject* parent);
  /// Makes a detached object (documents and clones build in a scene that is not loaded).
  std::unique_ptr<GameObject> MakeObject(std::string name);
  /// Puts `object` (detached) at the end of `parent`'s children, or of `scene`'s roots.
  GameObject* Adopt(std::unique_ptr<GameObject> object, Scene* scene, GameObject* parent);
  /// Takes `object` out of its parent or scene.
  std::unique_ptr<GameObject> Detach(GameObject& object);
  /// Re-evaluates activeInHierarchy of `object` and runs the resulting callbacks.
  void RefreshActive(GameObject& object);
  void OnComponentAttached(Component& component);
  /// Drops a component that is going away from the update list (a safety net for ~Component).
  void ForgetBehaviour(Component& component);
  void SetComponentEnabled(Component& component, bool on);

  void RequestDestroy(Object* target, float delaySeconds);
  void DontDestroyOnLoad(Object* target);
  GameObject* Clone(const GameObject& original, Transform* parent,
                    std::optional<std::pair<Vector3, float>> worldPose, bool markClone);
  /// Clones into a detached tree without running callbacks (documents' nested templates).
  std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

  // --- frame phases (Engine calls these) ---------------------------------------------------
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// End of frame: due delayed destroys, queued destroys, scene operations, list compaction.
  void EndOfFrame();
  void FlushDestroys();
  /// Engine shutdown: every scene unloaded with callbacks, templates freed.
  void Shutdown();

  /// Guards one callback: an exception is logged with the object's name and swallowed.
  void Call(Component& component, const char* what, void (Component::*callback)());
  static void LogException(const Component& component, const char* what,
                           const std::exception_ptr& error);

  // --- scenes --------------------------------------------------------------------------------
  std::shared_ptr<AsyncOperation> QueueLoad(std::string name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> QueueUnload(std::string name);
  bool LoadNow(std::string name, LoadSceneMode mode);
  Scene* activeScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return loaded_; }
  Scene* keptScene() const { return kept_.get(); }
  Scene* FindLoaded(std::string_view name) const;
  /// Loaded scenes in order, then the kept scene.
  std::vector<Scene*> SearchOrder() const;
  int AddLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
  void RemoveLoadedListener(int id);

  // --- templates -----------------------------------------------------------------------------
  /// The built template of data/prefabs/<path>.json, or null with `error` set.
  GameObject* LoadTemplate(std::string_view path, std::string* error);

  bool busy() const { return busy_ > 0; }

 private:
  struct SceneOp {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;
    std::unique_ptr<Scene> built;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double deadline = 0.0;
  };

  bool ShouldBeActive(const GameObject& object) const;
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void WakeAndEnable(Component& component);
  void MakeLive(Component& component);
  void MakeDormant(Component& component);
  void DestroyNow(Object& target);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void CallOnDestroy(GameObject& object);
  void ProcessSceneOps();
  bool Build(SceneOp& op);
  void Activate(SceneOp& op);
  void Unload(Scene& scene);
  void CompactBehaviours();
  void RunPhase(int phase, const char* what, void (Component::*callback)());
  std::unique_ptr<GameObject> CloneTree(const GameObject& original,
                                        std::unordered_map<const Object*, Object*>& map);

  int busy_ = 0;
  std::vector<std::unique_ptr<Scene>> loaded_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> templates_;
  std::map<std::string, GameObject*, std::less<>> templateByPath_;
  std::set<std::string, std::less<>> templatesInProgress_;

  /// Live components whose class has the phase's callback (FixedUpdate, Update, LateUpdate),
  /// in the order they became live; removals leave holes until the end of the frame.
  struct Phase {
    std::vector<Component*> list;
    std::size_t holes = 0;
  };
  static constexpr int kPhases = 3;
  Phase phases_[kPhases];
  // By identity, not by Ref: a pooled object sent back (BumpGeneration) before its Start must
  // still leave the queue cleanly, so that its next activation queues the Start again.
  std::vector<detail::ObjectIdentity> pendingStarts_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::deque<SceneOp> sceneOps_;
  std::map<int, std::function<void(Scene&, LoadSceneMode)>> loadedListeners_;
  int nextListenerId_ = 1;
  World* previous_ = nullptr;
};

}  // namespace kx

#pragma once
// Base of everything that lives in a scene (game objects and their components): a name, a unique
// instance id and a weak-handle slot that `kx::Ref<T>` reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/vector3.h"

namespace kx {

template <class T>
class Ref;
class Component;
class GameObject;
class Transform;
namespace detail {
struct ObjectIdentity;
}

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// A component's name is its game object's name, as in the engine the game was written for.
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  /// Unique for the whole run; never reused (unlike handle slots).
  int GetInstanceID() const { return instanceId_; }

  /// Makes every existing `Ref` to this object read as empty while the object lives on: the
  /// pools call it when an object goes back to its pool, so holders of the old handle (routines,
  /// tweens, targets) see it as gone. New `Ref`s made afterwards see the object again.
  void BumpGeneration();

  /// Destroys `target` at the end of the current frame (at once when called between frames from
  /// outside any engine callback). A game object takes its components and children with it;
  /// `OnDisable` / `OnDestroy` run then. With `delaySeconds` > 0 the destroy waits that much
  /// scaled time. A second call, or a call on an already destroyed object, does nothing.
  static void Destroy(Object* target, float delaySeconds = 0.0f);
  /// Moves the root of `target`'s hierarchy into the kept scene, which no single load unloads.
  static void DontDestroyOnLoad(Object* target);

  /// Clones `original` (a template or a live object) with its children and registered
  /// component fields; references inside the cloned hierarchy point into the clone. The clone
  /// is named like the original plus "(Clone)" and keeps the original's local pose. Without a
  /// parent it is a root of the active scene. Awake / OnEnable run before this returns (when
  /// the clone is active). Null for a null original.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  /// As above, placed at a world position and z rotation (degrees).
  static GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation,
                                 Transform* parent = nullptr);
  /// Clones the template document data/prefabs/<templatePath>.json ('/' or '\\' separate its
  /// folders). Null, with a logged error, when the template is missing or broken.
  static GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
  static GameObject* Instantiate(std::string_view templatePath, Vector3 position, float rotation,
                                 Transform* parent = nullptr);
  /// The template of data/prefabs/<templatePath>.json itself, built on first use and kept for
  /// the run (clone it with Instantiate; never change it). Null when it is missing or broken,
  /// with the reason in `error` when given; logs nothing.
  static GameObject* LoadTemplate(std::string_view templatePath, std::string* error = nullptr);
  /// Clones the object of `original` and returns the clone's matching component.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* original, Transform* parent = nullptr);
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* original, Vector3 position, float rotation,
                        Transform* parent = nullptr);
  /// Handle forms of the two above (template fields are usually Refs).
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const Ref<T>& original, Transform* parent = nullptr) {
    return Instantiate(static_cast<const T*>(original.Get()), parent);
  }
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T* Instantiate(const Ref<T>& original, Vector3 position, float rotation,
                        Transform* parent = nullptr) {
    return Instantiate(static_cast<const T*>(original.Get()), position, rotation, parent);
  }

 protected:
  explicit Object(std::string name);

 private:
  /// The component of `clone` that matches `original` (a component of the cloned object).
  static Component* ClonedCounterpart(const Component* original, const GameObject* clone);

  template <class T>
  friend class Ref;
  friend struct detail::ObjectIdentity;
  friend class World;

  std::uint32_t handleIndex_ = 0;
  std::string name_;
  int instanceId_ = 0;
};

}  // namespace kx

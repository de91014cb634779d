#pragma once
// A scene object: name, tag, layer, active flag, a Transform (always its first component), more
// components, and children (owned: destroying an object destroys its children).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/sibling_list.h"

namespace kx {

class Scene;
class Transform;

class GameObject final : public Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  /// A new, active, empty object (with its Transform) at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");

  GameObject(Key, std::string name);  // use Create
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0 to 31 (see LayerMask); other values are refused with a logged warning.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself, every parent active, and its scene loaded.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object; components of the objects whose activeInHierarchy changes get
  /// Awake (first time) / OnEnable, or OnDisable (and their routines stop).
  void SetActive(bool active);

  /// Adds a component of type T (default-constructed). On an active object its Awake and
  /// OnEnable run before this returns. A Transform subclass (RectTransform) replaces the plain
  /// Transform, keeping pose, parent and children; handles to the old Transform go empty.
  template <class T>
  requires std::is_base_of_v<Component, T> T* AddComponent();

  /// The first component of type T (or derived from it) on this object, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Depth-first over this object and its descendants; inactive objects are skipped unless
  /// `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object, then its parents.
  template <class T>
  T* GetComponentInParent() const;
  /// This object and its parents below `ancestor` are all set active by their own flags: how
  /// a parent waking before its children are switched on sees which of them will be.
  bool ActiveSelfUpTo(const GameObject* ancestor) const;

  /// Every component, the Transform first, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first active object at `path` ("Canvas/Logo": a root name, then child names) in the
  /// loaded scenes and the kept scene; a plain name also matches any active object so named.
  static GameObject* Find(std::string_view path);
  /// The first active object with the tag, or null.
  static GameObject* FindWithTag(std::string_view tag);
  /// Every active object with the tag, in scene and hierarchy order.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class DocumentBuilder;
  friend class Transform;
  friend class Scene;
  friend class SiblingList;

  /// Adds a made component of `type` (AddComponent, documents and clones use it).
  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);
  /// `c` as a T, or null, as dynamic_cast answers; remembered per class of `c`, since lookups
  /// run every frame.
  template <class T>
  static T* As(Component* c);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  SiblingList children_;
  std::size_t siblingSlot_ = 0;  // where the sibling list filed this object (SiblingList only)
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
};

// ----- template definitions -------------------------------------------------------------------

template <class T>
requires std::is_base_of_v<Component, T> T* GameObject::AddComponent() {
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (T* existing = dynamic_cast<T*>(transform_)) return existing;
  }
  return static_cast<T*>(Attach(std::make_unique<T>(), ComponentType::Of<T>()));
}

template <class T>
T* GameObject::As(Component* c) {
  const ComponentType* type = c->type_;
  if (type == nullptr) return dynamic_cast<T*>(c);
  const std::ptrdiff_t offset = type->CastOffset(
      typeid(T), c, +[](const void* p) -> const void* {
        return dynamic_cast<const T*>(static_cast<const Component*>(p));
      });
  if (offset == ComponentType::kNotA) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = As<T>(c.get()); t != nullptr && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = As<T>(c.get()); t != nullptr && !c->destroying_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  out = GetComponents<T>();
  for (const auto& child : children_) {
    std::vector<T*> more = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_)
    if (T* found = o->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original,
                                                                Transform* parent) {
  if (original == nullptr) return nullptr;
  GameObject* clone = Instantiate(original->gameObject(), parent);
  return clone != nullptr ? static_cast<T*>(ClonedCounterpart(original, clone)) : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original, Vector3 position,
                                                                float rotation, Transform* parent) {
  if (original == nullptr) return nullptr;
  GameObject* clone = Instantiate(original->gameObject(), position, rotation, parent);
  return clone != nullptr ? static_cast<T*>(ClonedCounterpart(original, clone)) : nullptr;
}

}  // namespace kx

#include "engine/core/transform.h"

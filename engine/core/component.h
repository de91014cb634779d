#pragma once
// Base of every behaviour attached to a game object. The engine calls the virtual callbacks:
//
//   Awake        once, when the object is first active (at creation, load or first activation),
//                after every field and reference of its document was set
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update (the next Start point: frame start or before
//                Update), only while active and enabled
//   FixedUpdate  each fixed step (Time::fixedDeltaTime apart in scaled time)
//   Update       each frame; LateUpdate after the routines of the frame
//   OnDisable    each time it stops being active and enabled (and before OnDestroy)
//   OnDestroy    once, when destroyed (if it was ever awake)
//   OnCollision*2D / OnTrigger*2D  after the physics step that found the contact (filled by
//                engine/physics; sent to every component of an active object, enabled or not)
//
// An exception escaping a callback is caught and logged with the object's name; only that
// callback ends. Components are made by GameObject::AddComponent<T> or by documents; a class
// whose fields are set from documents registers them with KX_COMPONENT (component_registry.h).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace kx {

// Defined by engine/physics; the core only passes them through.
class Collision2D;
class Collider2D;
class ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// The object's name.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  /// The behaviour switch. Disabling calls OnDisable (and skips Update) but leaves routines and
  /// delayed calls running; deactivating the object stops its routines.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// True between OnEnable and OnDisable: enabled on an object active in its hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  /// The registered type name ("StartUI"), or the C++ type name of an unregistered class.
  const std::string& typeName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Starts `routine` on this component and runs it up to its first wait. The handle is empty
  /// when the routine already ended in that first step, or when the start was refused (logged):
  /// the object is inactive in its hierarchy or the component is being destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine started on this component.
  void StopAllRoutines();

  /// Calls `fn` after `delaySeconds` of scaled time (never in this frame). It fires even while
  /// the object is inactive; it ends only on destruction or CancelInvoke.
  void Invoke(std::string name, std::function<void()> fn, float delaySeconds);
  void CancelInvoke(std::string_view name);
  /// Cancels every pending call of this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 protected:
  Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

 private:
  friend class World;
  friend class DocumentBuilder;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class ContactDispatch;

  static constexpr std::uint32_t kNoSlot = 0xffffffffu;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  /// Places on the world's FixedUpdate / Update / LateUpdate lists.
  std::uint32_t updateSlot_[3] = {kNoSlot, kNoSlot, kNoSlot};
  std::uint32_t routineEpoch_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;
  bool destroying_ = false;
};

}  // namespace kx

// The template members above need GameObject; game_object.h defines them after both classes.
#include "engine/core/game_object.h"

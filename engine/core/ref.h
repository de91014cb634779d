#pragma once
// Weak handles to scene objects: a `Ref<T>` reads as empty once its object is destroyed (or sent
// back to a pool, see Object::BumpGeneration). Never keep raw pointers to objects across frames.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace kx {

namespace detail {

/// One entry of the handle table: the object living in the slot and the slot's generation.
struct HandleSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
  std::uint32_t nextFree = 0;
};

/// The table behind every Ref. Slot 0 is never used, so a zeroed Ref is empty.
std::vector<HandleSlot>& HandleSlots();

/// Who an object is, regardless of its generation: lives through BumpGeneration and ends only
/// with the object (delayed calls use it).
struct ObjectIdentity {
  std::uint32_t index = 0;
  int instanceId = 0;
  static ObjectIdentity Of(const Object& object);
  /// The object while it lives, else null.
  Object* Resolve() const;
};

/// While the engine makes the first component of a class (ComponentType::Make), every handle
/// constructed meanwhile notes its address here, so that the class's handle members are known by
/// their offsets; null at all other times.
inline constinit thread_local std::vector<const void*>* handleNotes = nullptr;

/// What every Ref holds, whatever it points to: a slot and the generation it was taken at.
class Handle {
 public:
  /// The object when its slot moved on by exactly one generation since this handle was taken
  /// (one BumpGeneration), else null.
  Object* PreviousGeneration() const {
    if (index_ == 0) return nullptr;
    const HandleSlot& slot = HandleSlots()[index_];
    return slot.generation == generation_ + 1 ? slot.object : nullptr;
  }
  /// Takes the handle again at its object's present generation (pools renewing the handles a
  /// returned copy holds into itself).
  void Renew() {
    if (index_ != 0) generation_ = HandleSlots()[index_].generation;
  }

 protected:
  constexpr Handle() {
    if (!std::is_constant_evaluated() && handleNotes != nullptr) handleNotes->push_back(this);
  }

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace detail

template <class T>
class Ref : public detail::Handle {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT: reads like C#'s null
  /// A handle to `object` as it is now (null gives an empty handle).
  Ref(T* object) {  // NOLINT: implicit, so `Ref<Foo> f = this;` reads naturally
    if (object != nullptr) {
      const Object* base = object;
      index_ = base->handleIndex_;
      generation_ = detail::HandleSlots()[index_].generation;
    }
  }
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  /// The object, or null once it was destroyed or its generation moved on.
  T* Get() const {
    if (index_ == 0) return nullptr;
    const detail::HandleSlot& slot = detail::HandleSlots()[index_];
    return slot.generation == generation_ ? static_cast<T*>(slot.object) : nullptr;
  }
  /// The object when its slot moved on by exactly one generation since this handle was taken
  /// (one BumpGeneration), else null. Pools use it to renew the handles a returned object holds
  /// into its own hierarchy; everybody else uses Get().
  T* GetPreviousGeneration() const { return static_cast<T*>(PreviousGeneration()); }
  operator T*() const { return Get(); }  // NOLINT: `if (instance)` and passing on as a pointer
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { index_ = generation_ = 0; }

  // One comparison set, each an exact match, so that neither the built-in pointer comparison
  // (through operator T*) nor C++20's reversed candidates make `ref == pointer` ambiguous.
  // `!=` and the reversed forms (`pointer == ref`) are derived from these.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  requires std::is_convertible_v<U*, const T*>
  friend bool operator==(const Ref& a, U* b) { return a.Get() == static_cast<const T*>(b); }
};

}  // namespace kx

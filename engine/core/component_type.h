#pragma once
// What the engine knows of one component class: its name, how to make one, and its stored
// fields (filled by KX_COMPONENT, see component_registry.h). Every class added to an object
// gets an entry, registered or not, so that clones can make it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"

namespace kx {

class Component;
class Object;
class DocumentContext;

/// One stored field: how a document sets it, how a clone copies it and re-points its handles.
struct FieldBinding {
  std::string name;
  /// Sets the field of `component` from `value`; `pointer` is the JSON path of `value`.
  std::function<void(Component& component, const nlohmann::json& value, DocumentContext& context,
                     const std::string& pointer)>
      read;
  std::function<void(const Component& source, Component& target)> copy;
  /// Re-points object handles held by the field (clones); empty for fields without handles.
  std::function<void(Component& target, const std::function<Object*(Object*)>& remap)> remap;
  /// Re-takes handles held by the field whose object had one BumpGeneration and passes `keep`
  /// (pools renewing a returned copy's references into itself); empty like `remap`.
  std::function<void(Component& target, const std::function<bool(const Object*)>& keep)> renew;
};

class ComponentType final {
 public:
  ComponentType(std::type_index type, std::string name, std::unique_ptr<Component> (*make)(),
                bool isTransform);

  std::type_index type;
  /// The name documents use in "type"; the C++ name for an unregistered class.
  std::string name;
  std::unique_ptr<Component> (*make)();
  bool isTransform;
  bool registered = false;
  /// Whether the class (or a base below Component) overrides the per-frame callback; the
  /// engine keeps only those on the callback's list, so an empty callback costs nothing.
  bool runsFixedUpdate = true;
  bool runsUpdate = true;
  bool runsLateUpdate = true;
  std::vector<FieldBinding> fields;
  /// Where the class's own handles lie: byte offsets of every Ref constructed inside an object of
  /// the class while the engine made its first one (members, members of member records, a base
  /// class's members). Handles in lists live elsewhere; registered list fields cover those.
  std::vector<std::uint32_t> handleMembers;
  bool handleMembersKnown = false;

  const FieldBinding* FindField(std::string_view field) const;

  /// Where the `target` part of an instance of this class sits (dynamic_cast's answer, the same
  /// for every instance of one class), worked out once per target by `cast` on `sample`.
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  std::ptrdiff_t CastOffset(const std::type_info& target, const void* sample,
                            const void* (*cast)(const void*)) const {
    for (const auto& [known, offset] : casts_)
      if (known == &target) return offset;
    return RememberCast(target, sample, cast);
  }

  /// Re-takes the handles `component` holds whose object had one BumpGeneration and passes
  /// `keep`: its handle members and its registered fields (pools keeping a returned copy's
  /// handles into itself).
  static void RenewHandles(Component& component, const std::function<bool(const Object*)>& keep);

  /// The entry of T, made on first use.
  template <class T>
  static const ComponentType& Of();
  /// The registered class of that document name, or null.
  static const ComponentType* Find(std::string_view name);

  /// Makes the entry of a C++ type (TypeOf<T> calls it once per type).
  static ComponentType& Ensure(std::type_index type, std::unique_ptr<Component> (*make)(),
                               bool isTransform);
  /// Gives an entry its document name; false (logged) when another class has the name already.
  static bool Name(ComponentType& type, std::string name);

 private:
  std::ptrdiff_t RememberCast(const std::type_info& target, const void* sample,
                              const void* (*cast)(const void*)) const;
  mutable std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> casts_;
  /// Makes a T (every component the engine makes comes from here); the first one made notes
  /// where T's handle members lie.
  template <class T>
  static std::unique_ptr<Component> Make();
  void NoteHandleMembers(const void* object, std::size_t size,
                         const std::vector<const void*>& handles);
};

class Transform;

namespace detail {

/// False only when T's `FixedUpdate` (or the other callback) is Component's own; a callback
/// this cannot see (hidden, ambiguous) counts as overridden.
#define KX_OVERRIDES_CALLBACK(NAME)                                      \
  template <class T>                                                     \
  constexpr bool Overrides##NAME() {                                     \
    if constexpr (requires { &T::NAME; })                                \
      return !std::is_same_v<decltype(&T::NAME), void (Component::*)()>; \
    else                                                                 \
      return true;                                                       \
  }
KX_OVERRIDES_CALLBACK(FixedUpdate)
KX_OVERRIDES_CALLBACK(Update)
KX_OVERRIDES_CALLBACK(LateUpdate)
#undef KX_OVERRIDES_CALLBACK

}  // namespace detail

template <class T>
const ComponentType& ComponentType::Of() {
  static ComponentType& entry = []() -> ComponentType& {
    ComponentType& made = Ensure(typeid(T), &Make<T>, std::is_base_of_v<Transform, T>);
    made.runsFixedUpdate = detail::OverridesFixedUpdate<T>();
    made.runsUpdate = detail::OverridesUpdate<T>();
    made.runsLateUpdate = detail::OverridesLateUpdate<T>();
    return made;
  }();
  return entry;
}

template <class T>
std::unique_ptr<Component> ComponentType::Make() {
  auto& type = const_cast<ComponentType&>(Of<T>());
  if (type.handleMembersKnown) return std::make_unique<T>();
  std::vector<const void*> handles;
  struct Noting {
    std::vector<const void*>* outer;
    ~Noting() { detail::handleNotes = outer; }
  } noting{std::exchange(detail::handleNotes, &handles)};
  std::unique_ptr<T> made = std::make_unique<T>();
  detail::handleNotes = noting.outer;
  type.NoteHandleMembers(made.get(), sizeof(T), handles);
  return made;
}

}  // namespace kx

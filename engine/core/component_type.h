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
    ComponentType& made = Ensure(
        typeid(T), +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
        std::is_base_of_v<Transform, T>);
    made.runsFixedUpdate = detail::OverridesFixedUpdate<T>();
    made.runsUpdate = detail::OverridesUpdate<T>();
    made.runsLateUpdate = detail::OverridesLateUpdate<T>();
    return made;
  }();
  return entry;
}

}  // namespace kx

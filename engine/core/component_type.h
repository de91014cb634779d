#pragma once
// What the engine knows of one component class: its name, how to make one, and its stored
// fields (filled by KX_COMPONENT, see component_registry.h). Every class added to an object
// gets an entry, registered or not, so that clones can make it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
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
  std::vector<FieldBinding> fields;

  const FieldBinding* FindField(std::string_view field) const;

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
};

class Transform;

template <class T>
const ComponentType& ComponentType::Of() {
  static ComponentType& entry = Ensure(
      typeid(T), +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
      std::is_base_of_v<Transform, T>);
  return entry;
}

}  // namespace kx

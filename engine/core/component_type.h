#pragma once
// What the engine knows of one component class: its name, how to make one, and its stored
// fields (filled by KX_COMPONENT, see component_registry.h). Every class added to an object
// gets an entry, registered or not, so that clones can make it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
  std::vector<FieldBinding> fields;
  /// Where the class's own handles lie: byte offsets of every Ref constructed inside an object of
  /// the class while the engine made its first one (members, members of member records, a base
  /// class's members). Handles in lists live elsewhere; registered list fields cover those.
  std::vector<std::uint32_t> handleMembers;
  bool handleMembersKnown = false;

  const FieldBinding* FindField(std::string_view field) const;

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
  /// Makes a T (every component the engine makes comes from here); the first one made notes
  /// where T's handle members lie.
  template <class T>
  static std::unique_ptr<Component> Make();
  void NoteHandleMembers(const void* object, std::size_t size,
                         const std::vector<const void*>& handles);
};

class Transform;

template <class T>
const ComponentType& ComponentType::Of() {
  static ComponentType& entry = Ensure(typeid(T), &Make<T>, std::is_base_of_v<Transform, T>);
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

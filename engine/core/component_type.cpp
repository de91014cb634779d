/*
 * Keeps one table of component classes for the whole program, searched by C++ type or by document
 * name. Ensure makes an entry under its C++ name, and Name later gives it a document name and
 * lists it in the second index, so Find sees only classes that were named. Entries are not
 * removed, so references to them can be kept.
 */
#include "engine/core/component_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/debug.h"

namespace kx {

namespace {

struct Registry {
  // Owns the entries. Each is held by pointer, so its address survives a rehash, and byName can
  // borrow it.
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
  std::map<std::string, ComponentType*, std::less<>> byName;
};

Registry& TheRegistry() {
  // Built on first use, so registrations that run during static initialisation find it ready
  // whatever their order.
  static Registry registry;
  return registry;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // A name that cannot be demangled is kept in its mangled form.
  std::string out = status == 0 && text != nullptr ? text : mangled;
  std::free(text);  // allocated by the ABI with malloc
  return out;
}

}  // namespace

ComponentType::ComponentType(std::type_index type_, std::string name_,
                             std::unique_ptr<Component> (*make_)(), bool isTransform_)
    : type(type_), name(std::move(name_)), make(make_), isTransform(isTransform_) {}

const FieldBinding* ComponentType::FindField(std::string_view field) const {
  for (const FieldBinding& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

std::ptrdiff_t ComponentType::RememberCast(const std::type_info& target, const void* sample,
                                           const void* (*cast)(const void*)) const {
  const void* part = cast(sample);
  // If the target part lies 16 bytes into the sample, 16 is stored. A failed cast is stored too,
  // as kNotA, so it is not tried again.
  const std::ptrdiff_t offset =
      part == nullptr ? kNotA : static_cast<const char*>(part) - static_cast<const char*>(sample);
  casts_.emplace_back(&target, offset);
  return offset;
}

ComponentType& ComponentType::Ensure(std::type_index type, std::unique_ptr<Component> (*make)(),
                                     bool isTransform) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  if (it == r.byType.end()) {
    auto entry = std::make_unique<ComponentType>(type, Demangle(type.name()), make, isTransform);
    it = r.byType.emplace(type, std::move(entry)).first;
  }
  return *it->second;
}

bool ComponentType::Name(ComponentType& type, std::string name) {
  Registry& r = TheRegistry();
  // Naming the same entry again with the same name passes; a clash returns before the entry is
  // changed.
  if (auto it = r.byName.find(name); it != r.byName.end() && it->second != &type) {
    Debug::LogError("Component name \"" + name + "\" is registered twice");
    return false;
  }
  type.name = name;
  type.registered = true;
  r.byName[std::move(name)] = &type;
  return true;
}

const ComponentType* ComponentType::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it != r.byName.end() ? it->second : nullptr;
}

}  // namespace kx

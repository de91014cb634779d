#pragma once
// Registration of component classes for documents. One line after the class, in its .cpp (or
// header), names the class and its stored fields:
//
//   KX_COMPONENT(StartUI, canvasScaler, baseScreenRaio);
//
// The fields must be public members. A document then sets them by name:
//   { "type": "StartUI", "canvasScaler": { "ref": "Canvas" }, "baseScreenRaio": [16, 9] }
//
// Field values are read with nlohmann from_json (write from_json for your own value types), with
// these additions: a `kx::Ref<T>` (or a std::vector of them) takes { "ref": "Path/In/Document" }
// (the object at that path, or its first component of type T), { "prefab": "Folder/Name" } (a
// template of data/prefabs/) or null; such references are resolved once the whole document is
// built. Plain records inside fields (a list of spawn rows) register their fields with
// KX_STRUCT and are then read field by field in the same way. Clones copy registered fields
// and re-point references into the cloned hierarchy.
//
// Write KX_COMPONENT at namespace scope in the class's own namespace. Registration runs at
// start-up; libraries of the game are linked whole so that no registration is dropped.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/document_context.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/struct_fields.h"

namespace kx {

namespace detail {

/// A plain record registered with KX_STRUCT.
template <class S>
concept DocumentStruct = FieldList<S>;

/// Field types the engine reads itself (references, records, lists of them) instead of handing
/// them to nlohmann; these are also the ones a clone re-points.
template <class T>
struct NeedsDocumentIO : std::bool_constant<DocumentStruct<T>> {};
template <class T>
struct NeedsDocumentIO<Ref<T>> : std::true_type {};
template <class T, class A>
struct NeedsDocumentIO<std::vector<T, A>> : NeedsDocumentIO<T> {};

using Remapper = std::function<Object*(Object*)>;
using Keeper = std::function<bool(const Object*)>;

/// nlohmann's message without its "[json.exception....] " prefix.
std::string CleanJsonMessage(const char* what);

template <class T>
T* TargetAs(GameObject& object) {
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return &object;
  } else {
    return object.GetComponent<T>();
  }
}

template <class T>
std::string TargetTypeName() {
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    return "GameObject";
  } else {
    return ComponentType::Of<T>().name;
  }
}

/// Plain values: nlohmann from_json.
template <class F>
struct FieldIO {
  static void Read(F& field, const nlohmann::json& value, DocumentContext& context,
                   const std::string& pointer) {
    try {
      field = value.get<F>();
    } catch (const nlohmann::json::exception& e) {
      context.Fail(pointer, CleanJsonMessage(e.what()));
    }
  }
  static void Remap(F&, const Remapper&) {}
  static void Renew(F&, const Keeper&) {}
};

/// { "ref": "Path/In/Document" }, { "prefab": "Folder/Name" } or null.
template <class T>
struct FieldIO<Ref<T>> {
  static void Read(Ref<T>& field, const nlohmann::json& value, DocumentContext& context,
                   const std::string& pointer) {
    field.Reset();
    if (value.is_null()) return;
    if (value.is_object() && value.size() == 1 && value.contains("ref") &&
        value["ref"].is_string()) {
      context.DeferReference(pointer, value["ref"].get<std::string>(),
                             [&field](GameObject& target) -> std::string {
                               T* found = TargetAs<T>(target);
                               if (found == nullptr)
                                 return "\"" + target.name() + "\" has no " + TargetTypeName<T>();
                               field = found;
                               return {};
                             });
      return;
    }
    if (value.is_object() && value.size() == 1 && value.contains("prefab") &&
        value["prefab"].is_string()) {
      const std::string name = value["prefab"].get<std::string>();
      T* found = TargetAs<T>(context.Template(name, pointer));
      if (found == nullptr)
        context.Fail(pointer, "template \"" + name + "\" has no " + TargetTypeName<T>());
      field = found;
      return;
    }
    context.Fail(pointer, "expected { \"ref\": \"path\" }, { \"prefab\": \"name\" } or null");
  }
  static void Remap(Ref<T>& field, const Remapper& remap) {
    if (T* now = field.Get()) field = static_cast<T*>(remap(now));
  }
  static void Renew(Ref<T>& field, const Keeper& keep) {
    if (T* was = field.GetPreviousGeneration(); was != nullptr && keep(was)) field = was;
  }
};

/// A list of references or records.
template <class T, class A>
requires NeedsDocumentIO<T>::value struct FieldIO<std::vector<T, A>> {
  static void Read(std::vector<T, A>& field, const nlohmann::json& value, DocumentContext& context,
                   const std::string& pointer) {
    if (!value.is_array()) context.Fail(pointer, "expected a list");
    field.clear();
    field.resize(value.size());  // sized once: deferred references keep element addresses
    for (std::size_t i = 0; i < value.size(); ++i)
      FieldIO<T>::Read(field[i], value[i], context, pointer + "/" + std::to_string(i));
  }
  static void Remap(std::vector<T, A>& field, const Remapper& remap) {
    for (T& element : field) FieldIO<T>::Remap(element, remap);
  }
  static void Renew(std::vector<T, A>& field, const Keeper& keep) {
    for (T& element : field) FieldIO<T>::Renew(element, keep);
  }
};

/// A KX_STRUCT record: an object whose keys are its registered fields (missing ones keep their
/// defaults, unknown ones fail).
template <class S>
requires DocumentStruct<S>
struct FieldIO<S> {
  static void Read(S& record, const nlohmann::json& value, DocumentContext& context,
                   const std::string& pointer) {
    if (!value.is_object()) context.Fail(pointer, "expected an object");
    for (const auto& item : value.items()) {
      bool known = false;
      KxStructFields(record, [&](const char* name, auto&) { known = known || item.key() == name; });
      if (!known) context.Fail(pointer + "/" + item.key(), "unknown field \"" + item.key() + "\"");
    }
    KxStructFields(record, [&](const char* name, auto& field) {
      if (value.contains(name))
        FieldIO<std::remove_cvref_t<decltype(field)>>::Read(field, value[name], context,
                                                            pointer + "/" + name);
    });
  }
  static void Remap(S& record, const Remapper& remap) {
    KxStructFields(record, [&](const char*, auto& field) {
      FieldIO<std::remove_cvref_t<decltype(field)>>::Remap(field, remap);
    });
  }
  static void Renew(S& record, const Keeper& keep) {
    KxStructFields(record, [&](const char*, auto& field) {
      FieldIO<std::remove_cvref_t<decltype(field)>>::Renew(field, keep);
    });
  }
};

}  // namespace detail

/// Collects the fields of one class (KX_COMPONENT fills it).
template <class C>
class ComponentFields final {
 public:
  explicit ComponentFields(ComponentType& type) : type_(type) {}

  /// `member` may be declared in a base class of C.
  template <class F, class B>
  requires std::is_base_of_v<B, C>
  void Add(const char* name, F B::*member) {
    FieldBinding binding;
    binding.name = name;
    binding.read = [member](Component& c, const nlohmann::json& value, DocumentContext& context,
                            const std::string& pointer) {
      detail::FieldIO<F>::Read(static_cast<C&>(c).*member, value, context, pointer);
    };
    binding.copy = [member](const Component& from, Component& to) {
      static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
    };
    if constexpr (detail::NeedsDocumentIO<F>::value) {
      binding.remap = [member](Component& c, const detail::Remapper& remap) {
        detail::FieldIO<F>::Remap(static_cast<C&>(c).*member, remap);
      };
      binding.renew = [member](Component& c, const detail::Keeper& keep) {
        detail::FieldIO<F>::Renew(static_cast<C&>(c).*member, keep);
      };
    }
    type_.fields.push_back(std::move(binding));
  }

 private:
  ComponentType& type_;
};

class ComponentRegistry final {
 public:
  /// Gives C the document name `name` and its fields; false (logged) on a clash of names.
  template <class C>
  static bool Register(const char* name, void (*declare)(ComponentFields<C>&)) {
    static_assert(std::is_base_of_v<Component, C>, "KX_COMPONENT needs a Component class");
    auto& type = const_cast<ComponentType&>(ComponentType::Of<C>());
    if (!ComponentType::Name(type, name)) return false;
    type.fields.clear();
    ComponentFields<C> fields(type);
    declare(fields);
    return true;
  }
};

}  // namespace kx

// --- one registration line per class ----------------------------------------------------------

#define KX_REG_COMPONENT_FIELD(T, field) fields.Add(#field, &T::field);

/// Registers component class `T` under the name "T" with the listed stored fields.
#define KX_COMPONENT(T, ...)                                                             \
  [[maybe_unused]] static const bool KX_REG_CONCAT(kx_component_registered_, __LINE__) = \
      ::kx::ComponentRegistry::Register<T>(                                              \
          #T, +[](::kx::ComponentFields<T>& fields) {                                    \
            (void)fields;                                                                \
            KX_REG_FOR_EACH(KX_REG_COMPONENT_FIELD, T, __VA_ARGS__)                      \
          })

#pragma once
// Calls that documents bind to a control (a button's onClick), as an editor would: a target
// object, a method by "Type.Method" name, and an optional argument.
//
//   { "type": "Button", "onClick": [
//       { "target": { "ref": "Canvas" }, "method": "GameUI.OpenOptionPop" },
//       { "target": { "ref": "Canvas" }, "method": "GameUI.SelectPortal", "argument": 3 } ] }
//
// A game class makes its methods callable so, one line each, in its .cpp:
//
//   KX_UI_METHOD(GameUI, OpenOptionPop);             // void OpenOptionPop()
//   KX_UI_METHOD_ARG(GameUI, SelectPortal, int);     // void SelectPortal(int), argument from JSON
//
// At the call the target's first live component of that type runs the method. A missing target,
// component or method, or an argument of the wrong kind, is logged and skipped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace kx {

class Component;
class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  /// "Type.Method".
  std::string method;
  /// null for a method without an argument.
  nlohmann::json argument;
};

class UiMethods final {
 public:
  using Method = std::function<void(Component& target, const nlohmann::json& argument)>;

  /// `typeName` is the component's registered name; false on a second registration.
  static bool Register(std::string typeName, std::string method, Method call);
  /// Runs every call in order.
  static void Invoke(const std::vector<PersistentCall>& calls);
};

KX_STRUCT(PersistentCall, target, method, argument);

}  // namespace kx

#define KX_UI_METHOD_CONCAT2(a, b) a##b
#define KX_UI_METHOD_CONCAT(a, b) KX_UI_METHOD_CONCAT2(a, b)

/// Makes `void T::Method()` callable from documents as "T.Method".
#define KX_UI_METHOD(T, Method)                                                              \
  [[maybe_unused]] static const bool KX_UI_METHOD_CONCAT(kx_ui_method_, __LINE__) =          \
      ::kx::UiMethods::Register(#T, #Method, [](::kx::Component& c, const nlohmann::json&) { \
        static_cast<T&>(c).Method();                                                         \
      })

/// Makes `void T::Method(Arg)` callable from documents as "T.Method" with a JSON argument.
#define KX_UI_METHOD_ARG(T, Method, Arg)                                                         \
  [[maybe_unused]] static const bool KX_UI_METHOD_CONCAT(kx_ui_method_, __LINE__) =              \
      ::kx::UiMethods::Register(#T, #Method, [](::kx::Component& c, const nlohmann::json& arg) { \
        static_cast<T&>(c).Method(arg.get<Arg>());                                               \
      })

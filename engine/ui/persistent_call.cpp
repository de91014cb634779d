/*
 * Keeps a table from "Type.Method" names to callables and runs the calls bound to a control. The
 * registration macros fill the table from static initialisers; Invoke later looks up each call's
 * name, finds the first live component of the registered type on the target and passes it the
 * argument. A call that fails is logged and the loop goes on with the next.
 */
#include "engine/ui/persistent_call.h"

#include <map>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace kx {

namespace {

struct Entry {
  std::string typeName;
  UiMethods::Method call;
};

// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
std::map<std::string, Entry, std::less<>>& Methods() {
  static std::map<std::string, Entry, std::less<>> methods;
  return methods;
}

}  // namespace

bool UiMethods::Register(std::string typeName, std::string method, Method call) {
  const std::string key = typeName + "." + method;
  // On a repeated key emplace keeps the first entry, and second is false.
  return Methods().emplace(key, Entry{std::move(typeName), std::move(call)}).second;
}

void UiMethods::Invoke(const std::vector<PersistentCall>& calls) {
  const std::vector<PersistentCall> now = calls;  // a call may change the control
  for (const PersistentCall& c : now) {
    const auto found = Methods().find(c.method);
    if (found == Methods().end()) {
      Debug::LogError("No interface method \"" + c.method + "\" (KX_UI_METHOD)");
      continue;
    }
    GameObject* target = c.target.Get();
    // The type name match below is what makes the macros' static_cast valid.
    Component* component = nullptr;
    if (target != nullptr)
      for (const auto& comp : target->components())
        if (comp->typeName() == found->second.typeName && comp->isActiveAndEnabled()) {
          component = comp.get();
          break;
        }
    if (component == nullptr) {
      Debug::LogError("Interface call \"" + c.method + "\": no live " + found->second.typeName +
                      (target != nullptr ? " on \"" + target->name() + "\"" : " (no target)"));
      continue;
    }
    try {
      found->second.call(*component, c.argument);
    } catch (const nlohmann::json::exception&) {
      Debug::LogError("Interface call \"" + c.method + "\": bad argument " + c.argument.dump());
    } catch (...) {
      World::LogException(*component, c.method.c_str(), std::current_exception());
    }
  }
}

}  // namespace kx

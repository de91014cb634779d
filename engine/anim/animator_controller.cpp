/*
 * Builds animator controllers from JSON documents. Load resolves the name to a path, returns a
 * cached controller if there is one, and otherwise reads, parses and hands the document to
 * FromJson. FromJson reads parameters, then states, then transitions, because transitions store
 * indices into the two earlier lists. Errors in a document leave FromJson as exceptions; Load logs
 * them and returns null.
 */
#include "engine/anim/animator_controller.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/document_context.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

// Matching is exact, so "Bool" is rejected. There is no return after Fail, so this relies on Fail
// not coming back.
AnimatorParameterType ParseType(const std::string& text, const DocumentContext& context,
                                const std::string& pointer) {
  if (text == "bool") return AnimatorParameterType::Bool;
  if (text == "trigger") return AnimatorParameterType::Trigger;
  if (text == "float") return AnimatorParameterType::Float;
  if (text == "int") return AnimatorParameterType::Int;
  context.Fail(pointer, "unknown parameter type \"" + text + "\"");
}

// Needs the controller's parameters to be loaded already, since the name is turned into an index
// here. The first form found wins: "is", then a comparison, then a bare trigger.
AnimatorCondition ParseCondition(const AnimatorController& controller, const nlohmann::json& j,
                                 const DocumentContext& context, const std::string& pointer) {
  AnimatorCondition c;
  if (!j.is_object() || !j.contains("param") || !j["param"].is_string())
    context.Fail(pointer, "expected { \"param\": name, ... }");
  const std::string param = j["param"].get<std::string>();
  c.parameter = controller.FindParameter(param);
  if (c.parameter < 0) context.Fail(pointer + "/param", "no parameter \"" + param + "\"");
  const AnimatorParameterType type = controller.parameters[c.parameter].type;
  static const std::pair<const char*, AnimatorConditionMode> kNumeric[] = {
      {"greater", AnimatorConditionMode::Greater},
      {"less", AnimatorConditionMode::Less},
      {"equals", AnimatorConditionMode::Equals},
      {"notEqual", AnimatorConditionMode::NotEqual}};
  // Accepted for number parameters too, where true means the value is not zero.
  if (j.contains("is")) {
    if (!j["is"].is_boolean()) context.Fail(pointer + "/is", "expected true or false");
    c.mode = j["is"].get<bool>() ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
    return c;
  }
  // Takes one comparison per condition, in table order: with both "greater" and "less" present,
  // only "greater" is kept. A range therefore needs two conditions on the same parameter.
  for (const auto& [key, mode] : kNumeric) {
    if (!j.contains(key)) continue;
    if (!j[key].is_number()) context.Fail(pointer + "/" + key, "expected a number");
    // Bools and triggers hold just 0 or 1, so they are tested with "is" and not against a
    // threshold.
    if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
      context.Fail(pointer + "/" + key, "\"" + param + "\" is not a number parameter");
    c.mode = mode;
    c.threshold = j[key].get<float>();
    return c;
  }
  // A trigger may stand alone: { "param": "Fire" } holds while Fire is set. Other types must say
  // what they are compared with.
  if (type != AnimatorParameterType::Trigger)
    context.Fail(pointer, "a condition on \"" + param + "\" needs \"is\" or a comparison");
  c.mode = AnimatorConditionMode::If;
  return c;
}

}  // namespace

// Compares whole names and returns the first match, or -1. The layer prefix is not handled here;
// Animator strips it before calling.
int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Gives a complete controller or throws, so a caller never receives one with part of its lists
// filled. The file name serves the error messages.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc,
                                                                       const std::string& file,
                                                                       std::string name) {
  DocumentContext context(file);
  auto out = std::make_shared<AnimatorController>();
  out->name = std::move(name);
  if (!doc.is_object()) context.Fail("", "expected an object");
  // The at() and get() calls below throw on a missing key or a wrong type, so such fields need no
  // check of their own.
  try {
    if (doc.contains("parameters")) {
      const auto& list = doc["parameters"];
      if (!list.is_array()) context.Fail("/parameters", "expected a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/parameters/" + std::to_string(i);
        AnimatorParameter p;
        p.name = list[i].at("name").get<std::string>();
        p.type = ParseType(list[i].value("type", std::string("bool")), context, at + "/type");
        if (list[i].contains("default")) {
          const auto& d = list[i]["default"];
          // Defaults become floats like the values in Animator: true is stored as 1, false as 0,
          // and a number as it is.
          p.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        // Checked before the parameter is added, or it would find itself. Unique names matter
        // because lookup stops at the first match.
        if (out->FindParameter(p.name) >= 0) context.Fail(at, "duplicate parameter " + p.name);
        out->parameters.push_back(std::move(p));
      }
    }
    const auto& states = doc.at("states");
    // At least one state is required, since Animator enters the default state without checking
    // that it exists.
    if (!states.is_array() || states.empty()) context.Fail("/states", "expected a list of states");
    for (std::size_t i = 0; i < states.size(); ++i) {
      const std::string at = "/states/" + std::to_string(i);
      AnimatorStateData s;
      s.name = states[i].at("name").get<std::string>();
      s.length = states[i].value("length", 1.0f);
      s.loop = states[i].value("loop", false);
      s.speed = states[i].value("speed", 1.0f);
      // Zero is allowed: Animator then moves straight to normalised time 1 and does not divide by
      // the length.
      if (s.length < 0.0f) context.Fail(at + "/length", "a length is not negative");
      if (out->FindState(s.name) >= 0) context.Fail(at, "duplicate state " + s.name);
      out->states.push_back(std::move(s));
    }
    if (doc.contains("defaultState")) {
      const std::string d = doc["defaultState"].get<std::string>();
      out->defaultState = out->FindState(d);
      if (out->defaultState < 0) context.Fail("/defaultState", "no state \"" + d + "\"");
    }
    if (doc.contains("transitions")) {
      const auto& list = doc["transitions"];
      if (!list.is_array()) context.Fail("/transitions", "expected a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/transitions/" + std::to_string(i);
        const auto& t = list[i];
        AnimatorTransition tr;
        const std::string from = t.at("from").get<std::string>();
        const std::string to = t.at("to").get<std::string>();
        // "Any" is a reserved source, so a state of that name cannot be addressed here. The check
        // below compares the text, which keeps kAnyState apart from the -1 of a failed lookup.
        tr.from = from == "Any" ? AnimatorTransition::kAnyState : out->FindState(from);
        if (from != "Any" && tr.from < 0) context.Fail(at + "/from", "no state \"" + from + "\"");
        tr.to = out->FindState(to);
        if (tr.to < 0) context.Fail(at + "/to", "no state \"" + to + "\"");
        if (t.contains("exitTime")) tr.exitTime = t["exitTime"].get<float>();
        tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
        if (t.contains("conditions")) {
          const auto& cs = t["conditions"];
          if (!cs.is_array()) context.Fail(at + "/conditions", "expected a list");
          for (std::size_t k = 0; k < cs.size(); ++k)
            tr.conditions.push_back(
                ParseCondition(*out, cs[k], context, at + "/conditions/" + std::to_string(k)));
        }
        // With neither, ConditionsHold would be true at once and the transition would fire on the
        // first frame it was tested.
        if (tr.conditions.empty() && !tr.exitTime)
          context.Fail(at, "a transition needs conditions or an exitTime");
        // List order is priority: among transitions tested in the same pass, Animator fires the
        // first one that holds.
        out->transitions.push_back(std::move(tr));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    // The library's exception carries no pointer into the document, so the error is reported
    // against the document as a whole.
    context.Fail("", e.what());
  }
  return out;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
  const std::string file = "animators/" + std::string(name) + ".json";
  const auto path = Resources::Resolve(file);
  if (!path) {
    Debug::LogError("Animator controller \"" + std::string(name) + "\": refused path");
    return nullptr;
  }
  // Keyed by resolved path, so names that lead to the same file share one controller. Entries stay
  // until the program exits, which means a file edited later is not read again.
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  if (auto it = cache.find(path->string()); it != cache.end()) return it->second;
  const auto text = Resources::ReadText(file);
  if (!text) {
    Debug::LogError(file + ": missing animator controller");
    return nullptr;
  }
  try {
    auto built = FromJson(nlohmann::json::parse(*text), file, std::string(name));
    // Stored only after a full build, so a failed document is read again on the next Load. Sharing
    // works because the controller is const and playback state lives in each Animator.
    cache[path->string()] = built;
    return built;
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError(file + ": " + e.what());
  } catch (const DocumentError& e) {
    Debug::LogError(e.what());
  }
  return nullptr;
}

}  // namespace kx

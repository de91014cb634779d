#pragma once
// The state machine an Animator runs, loaded from data/animators/<name>.json:
//
//   { "defaultState": "Idle",
//     "parameters": [ { "name": "Active", "type": "bool" },            // bool | trigger | float |
//     int
//                     { "name": "Speed", "type": "float", "default": 1 } ],
//     "states": [ { "name": "Idle", "length": 1.0, "loop": true },      // length in seconds
//                 { "name": "Use", "length": 0.5, "speed": 1 } ],
//     "transitions": [
//       { "from": "Idle", "to": "Use", "conditions": [ { "param": "Active", "is": true } ] },
//       { "from": "Use", "to": "Idle", "exitTime": 1.0 },               // after one play-through
//       { "from": "Any", "to": "Hit", "conditions": [ { "param": "Click" } ] } ] }  // a trigger
//
// A condition tests a bool ("is"), a trigger (no operand: set), or a number ("greater", "less",
// "equals", "notEqual"). A transition with "exitTime" waits until the state's normalised time
// reaches it. "Any" transitions are tested first and never re-enter the current state unless
// "canTransitionToSelf" is true. Transitions are instantaneous (no blending).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kx {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// The starting value (0 / 1 for bools and triggers).
  float defaultValue = 0.0f;
};

struct AnimatorCondition {
  int parameter = 0;  // index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateData {
  std::string name;
  /// Seconds of one play-through at speed 1.
  float length = 1.0f;
  bool loop = false;
  float speed = 1.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  bool canTransitionToSelf = false;
};

class AnimatorController final {
 public:
  AnimatorController() = default;
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  /// data/animators/<name>.json, read once per content root and shared; null (logged, naming
  /// the file and the JSON path) when missing or broken.
  static std::shared_ptr<const AnimatorController> Load(std::string_view name);
  /// Builds one from a document; throws DocumentError naming `file` and the JSON path.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc,
                                                            const std::string& file,
                                                            std::string name = {});

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  /// Index of the state or parameter of that name, or -1.
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;
};

}  // namespace kx

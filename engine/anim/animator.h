#pragma once
// Plays the named states of an animator controller (see animator_controller.h): which state is
// current, how far it has played (normalised time), and the parameters its transitions test.
// There are no animated properties: the game watches states and times, and the render pass
// reads the state name where it wants a pose.
//
// The animation system advances every enabled, active animator once per frame after
// LateUpdate, by the frame's scaled time (unscaled with updateMode UnscaledTime) times `speed`
// times the state's own speed; then at most one transition fires (parameters set during the
// frame are seen that same frame). A frame in which no scaled time passes (timeScale 0) leaves
// a Normal animator untouched. Entering a state sets its normalised time to 0.
//
// Enabling the animator (its object activated, a pool hand-out) starts over from the default
// state with the parameters at their defaults, unless keepAnimatorStateOnDisable.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/tween/named_enum.h"

namespace kx {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
inline constexpr std::pair<AnimatorUpdateMode, const char*> kAnimatorUpdateModeNames[] = {
    {AnimatorUpdateMode::Normal, "Normal"},
    {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
};
KX_NAMED_ENUM(AnimatorUpdateMode, kAnimatorUpdateModeNames)

class Animator final : public Component {
 public:
  /// Name of the controller document under data/animators/ (documents set it).
  std::string controller;
  /// Playback speed of the whole animator; 0 holds the current pose.
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;
  /// Called with the state's name each time a state is entered (transitions and Play).
  std::function<void(const std::string& state)> onStateEnter;

  /// Uses `controller` instead of the named document (tests, code-built machines); restarts.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* runtimeAnimatorController() const;

  /// Enters `state` ("Use" or "Base Layer.Use") now at `normalizedTime`. `layer` is accepted for
  /// the game's calls; there is one layer (0, or -1 for "the state's layer"). Unknown states are
  /// logged and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  bool HasState(int layer, std::string_view state) const;

  /// Parameters. Setting or reading one the controller lacks is logged once per name and
  /// otherwise does nothing (reads give false / 0).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  /// The current state of layer 0 (other layers report the same: there is only one).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// "" without a controller.
  const std::string& currentStateName() const;
  float normalizedTime() const { return normalizedTime_; }
  /// Back to the default state with every parameter at its default.
  void Rebind();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  /// One frame: `deltaSeconds` of the clock the update mode follows.
  void Advance(float deltaSeconds);
  bool EnsureController() const;
  int ParameterIndex(std::string_view name, AnimatorParameterType expected) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(int state, float normalizedTime);

  mutable std::shared_ptr<const AnimatorController> controller_;
  mutable bool loadTried_ = false;
  std::vector<float> values_;
  int state_ = -1;
  float normalizedTime_ = 0.0f;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace kx

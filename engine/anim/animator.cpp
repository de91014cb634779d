/*
 * Runs a state machine over a shared, read-only controller. Each animator keeps its own current
 * state index, normalised time and parameter values, the last stored as floats whatever their
 * type. Rebind fills the values and enters the default state; the setters then change values
 * between frames. Advance moves the time, looks for a transition through ConditionsHold and
 * switches state through Enter, which Play and Rebind also use.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <exception>

#include "engine/anim/animation_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"

namespace kx {

KX_COMPONENT(Animator, controller, speed, updateMode, keepAnimatorStateOnDisable);

namespace {
// Gives currentStateName something lasting to return by reference when there is no state.
const std::string kNoState;
}

// Marking the load as tried keeps EnsureController from replacing the given controller with the
// named document. A null controller leaves the animator without a state.
void Animator::SetController(std::shared_ptr<const AnimatorController> built) {
  controller_ = std::move(built);
  loadTried_ = true;
  Rebind();
}

const AnimatorController* Animator::runtimeAnimatorController() const {
  return EnsureController() ? controller_.get() : nullptr;
}

// Loads on first need and tries only once: after a failure, or with an empty name, later calls
// return false without reading again. The members it sets are mutable so that const readers can
// trigger the load.
bool Animator::EnsureController() const {
  if (!loadTried_) {
    loadTried_ = true;
    if (!controller.empty()) controller_ = AnimatorController::Load(controller);
  }
  return controller_ != nullptr;
}

void Animator::Awake() {
  // A state already entered, for instance through SetController, is left as it is.
  if (EnsureController() && state_ < 0) Rebind();
}

void Animator::OnEnable() {
  // With no state yet there is nothing to keep, so the first enable starts from the default even
  // when the flag is set.
  if (!keepAnimatorStateOnDisable || state_ < 0) Rebind();
  AnimationSystem::Add(this);
}

void Animator::OnDisable() {
  AnimationSystem::Remove(this);
}

void Animator::Rebind() {
  values_.clear();
  state_ = -1;
  normalizedTime_ = 0.0f;
  if (!EnsureController()) return;
  // Values follow the order of the controller's parameters, so one index serves both lists. They
  // are filled before Enter so that its callback reads the defaults.
  for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  Enter(controller_->defaultState, 0.0f);
}

// State and time are set before the callback, which therefore sees the new state. Nothing is
// written afterwards, so a Play made inside the callback stands. A standard exception from it is
// logged and does not stop the frame.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  normalizedTime_ = normalizedTime;
  if (!onStateEnter) return;
  try {
    onStateEnter(controller_->states[static_cast<std::size_t>(state)].name);
  } catch (const std::exception& e) {
    Debug::LogError(name() + ": onStateEnter: " + e.what());
  }
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
  if (!EnsureController()) return;
  const int index = controller_->FindState(AnimatorStateInfo::StripLayer(stateName));
  if (index < 0) {
    // The "state:" prefix keeps a missing state and a missing parameter of the same name apart in
    // warned_, so each gets its own warning.
    if (warned_.insert("state:" + std::string(stateName)).second)
      Debug::LogWarning(name() + ": Animator.Play: state '" + std::string(stateName) +
                        "' could not be found");
    return;
  }
  Enter(index, normalizedTime);
}

bool Animator::HasState(int /*layer*/, std::string_view stateName) const {
  return EnsureController() &&
         controller_->FindState(AnimatorStateInfo::StripLayer(stateName)) >= 0;
}

// A parameter of another type counts as missing, so SetBool on a trigger warns and does nothing.
int Animator::ParameterIndex(std::string_view parameter, AnimatorParameterType expected) const {
  const int index = EnsureController() ? controller_->FindParameter(parameter) : -1;
  const bool ok =
      index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == expected;
  if (!ok) {
    if (warned_.insert(std::string(parameter)).second)
      Debug::LogWarning(name() + ": Parameter '" + std::string(parameter) + "' does not exist.");
    return -1;
  }
  // A known parameter still gives -1 while Rebind has not filled the values, and the write is then
  // dropped without a warning.
  return static_cast<std::size_t>(index) < values_.size() ? index : -1;
}

void Animator::SetTrigger(std::string_view parameter) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Trigger); i >= 0) values_[i] = 1.0f;
}
void Animator::ResetTrigger(std::string_view parameter) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Trigger); i >= 0) values_[i] = 0.0f;
}
void Animator::SetBool(std::string_view parameter, bool value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Bool); i >= 0)
    values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Bool);
  return i >= 0 && values_[i] != 0.0f;
}
void Animator::SetFloat(std::string_view parameter, float value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Float); i >= 0) values_[i] = value;
}
float Animator::GetFloat(std::string_view parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}
// The value is held as a float, which is exact for whole numbers up to 16,777,216; 16,777,217
// would read back as 16,777,216.
void Animator::SetInteger(std::string_view parameter, int value) {
  if (int i = ParameterIndex(parameter, AnimatorParameterType::Int); i >= 0)
    values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view parameter) const {
  const int i = ParameterIndex(parameter, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (state_ < 0 || !controller_) return info;
  const AnimatorStateData& s = controller_->states[static_cast<std::size_t>(state_)];
  info.name = s.name;
  info.normalizedTime = normalizedTime_;
  info.length = s.length;
  // This is the state's own speed, without the animator's speed factor.
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

const std::string& Animator::currentStateName() const {
  if (state_ < 0 || !controller_) return kNoState;
  return controller_->states[static_cast<std::size_t>(state_)].name;
}

// All conditions must hold, and an empty list passes on the exit time alone. Normalised time is
// not wrapped for loops, so an exitTime of 0.9 is still met at 2.3.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (t.exitTime && normalizedTime_ < *t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v != 0.0f;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0.0f;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Advance(float deltaSeconds) {
  // With no time passed, transitions are not tested either, so a trigger set during a pause stays
  // set until time moves again.
  if (state_ < 0 || !controller_ || deltaSeconds <= 0.0f) return;
  const AnimatorStateData& s = controller_->states[static_cast<std::size_t>(state_)];
  // With 0.1 s, speed 1, state speed 2 and length 0.5, played is 0.2 and normalised time grows by
  // 0.4. At speed 0 time stands still, but transitions are still tested below.
  const float played = deltaSeconds * speed * s.speed;
  if (s.length > 0.0f) {
    normalizedTime_ += played / s.length;
  } else if (played > 0.0f) {
    normalizedTime_ = std::max(normalizedTime_, 1.0f);  // a zero-length state plays at once
  }
  // "Any" transitions first, then the current state's, in document order.
  const AnimatorTransition* fire = nullptr;
  for (int pass = 0; pass < 2 && fire == nullptr; ++pass) {
    for (const AnimatorTransition& t : controller_->transitions) {
      const bool fromHere = pass == 0 ? t.from == AnimatorTransition::kAnyState : t.from == state_;
      if (!fromHere) continue;
      // Without this, an "Any" transition whose bool stays true would restart its target every
      // frame. A transition listed from the state to itself does not need the flag.
      if (pass == 0 && t.to == state_ && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t)) {
        fire = &t;
        break;
      }
    }
  }
  if (fire == nullptr) return;
  // Cleared before Enter, so a trigger that the callback sets again survives. Left set, it could
  // fire another transition next frame.
  for (const AnimatorCondition& c : fire->conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(c.parameter)] = 0.0f;  // a trigger is used up
  // Time played beyond the exit point is not carried over into the new state.
  Enter(fire->to, 0.0f);
}

}  // namespace kx

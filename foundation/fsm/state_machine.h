#pragma once
// A small finite-state machine: one current state, entered on ChangeState, updated by the
// owner's Update (once per physics step for the enemies) and exited when another takes over.
// States are shared instances that outlive every machine; the machine lives with its owner.

#include "foundation/fsm/state.h"

template <class T>
class StateMachine final {
 public:
  explicit StateMachine(T* owner) : owner_(owner) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  State<T>* CurrentSstate() const { return current_; }
  void SetCurrentSstate(State<T>* state) { current_ = state; }
  /// Carried; ChangeState does not set it.
  State<T>* PreviousSstate() const { return previous_; }
  void SetPreviousSstate(State<T>* state) { previous_ = state; }
  /// Carried; Update does not run it.
  State<T>* GlobalSstate() const { return global_; }
  void SetGlobalSstate(State<T>* state) { global_ = state; }
  T* Owner() const { return owner_; }

  /// Exits the current state (if any), then enters `nextState` (never null). Changing to the
  /// state in force exits and re-enters it; a change made from inside EnterState or UpdateState
  /// runs at once.
  void ChangeState(State<T>* nextState) {
    if (current_ != nullptr) current_->ExitState(owner_);
    current_ = nextState;
    current_->EnterState(owner_);
  }
  /// Updates the current state; nothing before the first ChangeState.
  void Update() {
    if (current_ != nullptr) current_->UpdateState(owner_);
  }

 private:
  T* owner_;
  State<T>* current_ = nullptr;
  State<T>* previous_ = nullptr;
  State<T>* global_ = nullptr;
};

#pragma once
// One state of a StateMachine<T>. A state keeps no per-owner data: the owner comes with every
// call, so one shared instance serves every machine.

template <class T>
class State {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  virtual ~State() = default;

  virtual void EnterState(T* owner) = 0;
  virtual void ExitState(T* owner) = 0;
  virtual void UpdateState(T* owner) = 0;
};

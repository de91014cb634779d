// The generic state machine: enter / exit order, re-entry, nested changes, shared states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/fsm/state_machine.h"

namespace {

// Carries its machine so that a state, which is handed only the owner, can ask for a change. The
// pointer is filled in afterwards, because the machine's constructor needs the owner first.
struct Owner {
  std::string name;
  StateMachine<Owner>* machine = nullptr;
};

// One log shared by the states of all tests. It lives as long as the program, so each test clears
// it before use.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Named final : public State<Owner> {
 public:
  explicit Named(std::string name, State<Owner>* onEnterGoTo = nullptr)
      : name_(std::move(name)), next_(onEnterGoTo) {}
  void EnterState(Owner* owner) override {
    Calls().push_back("enter " + name_ + " " + owner->name);
    // The entry is logged before the change, and the nested ChangeState() calls this state's
    // ExitState() while its EnterState() is still running.
    if (next_ != nullptr) owner->machine->ChangeState(next_);
  }
  void ExitState(Owner* owner) override { Calls().push_back("exit " + name_ + " " + owner->name); }
  void UpdateState(Owner* owner) override {
    Calls().push_back("update " + name_ + " " + owner->name);
  }

 private:
  std::string name_;
  State<Owner>* next_;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST(StateMachine, ChangesExitTheOldStateBeforeEnteringTheNew) {
  Calls().clear();
  Owner owner{"o"};
  StateMachine<Owner> machine(&owner);
  owner.machine = &machine;
  Named a("A"), b("B");

  machine.Update();  // no state yet
  EXPECT_TRUE(Calls().empty());
  machine.ChangeState(&a);
  machine.Update();
  machine.ChangeState(&b);
  // Changing to the current state is not skipped: B is left and entered again, which accounts for
  // the last two expected calls.
  machine.ChangeState(&b);
  EXPECT_EQ(Calls(),
            (Strings{"enter A o", "update A o", "exit A o", "enter B o", "exit B o", "enter B o"}));
  EXPECT_EQ(machine.CurrentSstate(), &b);
  // Still null after three changes, so ChangeState() does not record here the state it leaves.
  EXPECT_EQ(machine.PreviousSstate(), nullptr);
  EXPECT_EQ(machine.GlobalSstate(), nullptr);
}

TEST(StateMachine, AChangeFromInsideEnterRunsAtOnce) {
  Calls().clear();
  Owner owner{"o"};
  StateMachine<Owner> machine(&owner);
  owner.machine = &machine;
  Named target("T");
  Named bounce("Bounce", &target);
  machine.ChangeState(&bounce);
  EXPECT_EQ(Calls(), (Strings{"enter Bounce o", "exit Bounce o", "enter T o"}));
  EXPECT_EQ(machine.CurrentSstate(), &target);
}

TEST(StateMachine, OneSharedStateServesManyMachines) {
  Calls().clear();
  Owner first{"1"}, second{"2"};
  StateMachine<Owner> m1(&first), m2(&second);
  first.machine = &m1;
  second.machine = &m2;
  // The owner arrives with each call and the states keep nothing of it, so one object can serve
  // both machines, and m2 leaving it does not disturb m1.
  Named shared("S"), other("X");
  m1.ChangeState(&shared);
  m2.ChangeState(&shared);
  m2.ChangeState(&other);
  m1.Update();
  EXPECT_EQ(m1.CurrentSstate(), &shared);
  EXPECT_EQ(m2.CurrentSstate(), &other);
  EXPECT_EQ(Calls().back(), "update S 1");
}

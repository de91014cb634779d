/*
 * Drives coroutine routines frame by frame through a test harness and checks when they resume, in
 * what order, and what ends them. The small routines at the top leave a trail in two shared logs:
 * Marks() takes frame numbers and Journal() takes text lines. A test starts routines on a
 * component, steps the harness, then compares the logs or asks a handle whether its routine is
 * still running. Both logs outlive a single test, so they have to be emptied before new routines
 * write to them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "tests/engine/probe_components.h"
#include "tests/support/harness.h"

using ::testing::ElementsAre;

namespace {

// Frame numbers at which a routine passed each of its marks.
std::vector<std::int64_t>& Marks() {
  // A function-local static, so the marks carry over from test to test until someone clears them.
  static std::vector<std::int64_t> marks;
  return marks;
}
void Mark() {
  Marks().push_back(kx::Time::frameCount());
}

// Leaves two marks: the frame it was started in and the frame the wait ended in. A single mark
// therefore means the wait is still pending.
kx::Routine WaitScaled(float seconds) {
  Mark();
  co_await kx::WaitSeconds{seconds};
  Mark();
}

kx::Routine WaitReal(float seconds) {
  Mark();
  co_await kx::WaitRealtime{seconds};
  Mark();
}

// Marks after the wait, not before it: started at frame 0 with count 3, it marks frames 1, 2 and
// 3. The number of marks is thus the number of frames it has lived through.
kx::Routine Frames(int count) {
  for (int i = 0; i < count; ++i) {
    co_await kx::NextFrame{};
    Mark();
  }
}

kx::Routine Child(std::string tag) {
  co_await kx::NextFrame{};
  Journal().push_back("child " + tag);
}

// The second child is not created until the first has ended, so the two waits add up: "child one"
// comes in frame 1 and "child two" in frame 2.
kx::Routine Parent() {
  Journal().push_back("parent begins");
  co_await Child("one");
  co_await Child("two");
  Journal().push_back("parent ends");
}

kx::Routine Thrower() {
  co_await kx::NextFrame{};
  throw std::runtime_error("no such key");
}

// The exception leaves the child after a suspension, so catching it here shows that it travels
// through co_await into the awaiting routine.
kx::Routine CatchesChild() {
  try {
    co_await Thrower();
  } catch (const std::runtime_error&) {
    Journal().push_back("caught");
  }
}

// An object with a member routine that reads and writes its own fields at every step.
class Fader final : public kx::Component {
 public:
  int steps = 0;
  // Long enough that Fade cannot finish by itself within a few frames; a test that wants it to end
  // lowers this first.
  int length = 1000;
  kx::Routine Fade() {
    while (steps < length) {
      co_await kx::NextFrame{};
      ++steps;
    }
  }
};

// Writes "waits" before and "after fade" behind the await, so a missing second line shows that
// this routine was never resumed.
kx::Routine AwaitFade(kx::Ref<Fader> fader) {
  Journal().push_back("waits");
  co_await fader->Fade();
  Journal().push_back("after fade");
}

// The tag is taken by value because the coroutine frame must own it: a reference to the caller's
// temporary string would dangle after the first suspension. The flag is a bare pointer, so the
// bool has to outlive the routine.
kx::Routine Tagged(std::string tag, int kind, const bool* flag) {
  switch (kind) {
    case 0:
      co_await kx::WaitSeconds{0.05f};
      break;
    case 1:
      co_await kx::WaitSeconds{0.01f};
      break;
    case 2:
      co_await kx::WaitRealtime{0.02f};
      break;
    case 3:
      co_await kx::NextFrame{};
      break;
    default:
      co_await kx::WaitUntil{[flag] { return *flag; }};
      break;
  }
  Journal().push_back(tag);
}

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the owner is created, so a test begins with the owner's own "Owner.Awake" and
    // "Owner.OnEnable" lines already in the journal.
    Journal().clear();
    Marks().clear();
    owner = kx::GameObject::Create("Owner")->AddComponent<Probe>();
  }
  // Being a member, the harness is constructed before SetUp runs, which creates game objects.
  kx::test::Harness h;
  Probe* owner = nullptr;
};

struct TimedCase {
  const char* name;
  float seconds;
  float timeScale;
  bool realtime;
  std::int64_t resumeFrame;  // started between frames, i.e. "at frame 0"
};

// At 60 frames a second 0.05 s is 3 frames. At half speed a frame adds only 1/120 s of scaled
// time, so the same wait takes 6.
TEST(RoutineWaits, TimedWaitsResumeOnTheFirstFrameAtOrPastTheirDeadline) {
  const TimedCase cases[] = {
      {"0.01 s lasts one frame", 0.01f, 1.0f, false, 1},
      {"exactly one frame", 1.0f / 60.0f, 1.0f, false, 1},
      {"0 s still waits a frame", 0.0f, 1.0f, false, 1},
      {"0.05 s is three frames", 0.05f, 1.0f, false, 3},
      {"half speed doubles it", 0.05f, 0.5f, false, 6},
      {"real time ignores the scale", 0.05f, 0.0f, true, 3},
  };
  for (const TimedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh harness for each case, so that resumeFrame can be compared directly with the frame
    // number in the second mark.
    kx::test::Harness local;
    Marks().clear();
    kx::Time::SetTimeScale(c.timeScale);
    Probe* p = kx::GameObject::Create("T")->AddComponent<Probe>();
    p->StartRoutine(c.realtime ? WaitReal(c.seconds) : WaitScaled(c.seconds));
    local.Step(10);
    ASSERT_EQ(Marks().size(), 2u);
    EXPECT_EQ(Marks()[1], c.resumeFrame);
  }
}

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZero) {
  kx::Time::SetTimeScale(0.0f);
  owner->StartRoutine(WaitScaled(0.01f));
  h.Step(30);
  EXPECT_EQ(Marks().size(), 1u);
  kx::Time::SetTimeScale(1.0f);
  h.Step();
  // The 30 frames at scale zero used up none of the 0.01 s. Frame 31 adds 1/60 s, about 0.017 s,
  // which covers the whole wait at once.
  EXPECT_THAT(Marks(), ElementsAre(0, 31));
}

TEST_F(Routines, NestedRoutinesRunToTheirEndInOrder) {
  owner->StartRoutine(Parent());
  // "parent begins" is there before any step: StartRoutine runs the body at once, up to its first
  // wait.
  EXPECT_THAT(Journal(), ElementsAre("Owner.Awake", "Owner.OnEnable", "parent begins"));
  Journal().clear();
  h.Step(3);
  std::vector<std::string> routineLines;
  // The probe's own lines have the form "Owner.Awake"; dropping those with a dot leaves what the
  // routines wrote.
  for (const std::string& line : Journal())
    if (line.find('.') == std::string::npos) routineLines.push_back(line);
  EXPECT_THAT(routineLines, ElementsAre("child one", "child two", "parent ends"));
}

TEST_F(Routines, OwnerDestroyedMidWaitEndsTheRoutineAndItsChildren) {
  owner->StartRoutine(Parent());
  h.Step();  // "child one" done, waiting in "two"
  kx::Object::Destroy(owner->gameObject());
  h.Step(5);
  EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("child two")));
  EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("parent ends")));
}

TEST_F(Routines, DeactivatingTheObjectStopsRoutinesButDisablingTheComponentDoesNot) {
  owner->StartRoutine(Frames(100));
  h.Step(2);
  owner->SetEnabled(false);
  h.Step(2);
  // Two marks from before the component was disabled and two from after, so disabling it cost no
  // frame.
  EXPECT_EQ(Marks().size(), 4u);
  owner->gameObject()->SetActive(false);
  h.Step(2);
  owner->gameObject()->SetActive(true);
  h.Step(2);
  EXPECT_EQ(Marks().size(), 4u);  // stopped for good, not paused
  // Reactivating does not revive the old routine, but the owner accepts new ones again.
  EXPECT_FALSE(owner->StartRoutine(Frames(1)).empty());
}

TEST_F(Routines, StartRefusedOnAnInactiveObject) {
  owner->gameObject()->SetActive(false);
  h.ExpectError("Routine not started: \"Owner\" (Probe) is inactive or being destroyed");
  EXPECT_TRUE(owner->StartRoutine(Frames(1)).empty());
}

TEST_F(Routines, StopRoutineAndStopAllRoutines) {
  kx::RoutineHandle a = owner->StartRoutine(Frames(100));
  owner->StartRoutine(Frames(100));
  h.Step();
  EXPECT_TRUE(a.running());
  owner->StopRoutine(a);
  EXPECT_FALSE(a.running());
  h.Step();
  EXPECT_EQ(Marks().size(), 3u);  // 2 in frame 1, then only the other one
  owner->StopAllRoutines();
  h.Step(3);
  EXPECT_EQ(Marks().size(), 3u);
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutineAndCanBeCaughtByTheParent) {
  // The error is announced before the step that raises it. CatchesChild throws the same text but
  // handles it, so it is Thrower, started directly, that reaches the log.
  h.ExpectError("Exception in routine of \"Owner\" (Probe): no such key");
  owner->StartRoutine(Thrower());
  owner->StartRoutine(CatchesChild());
  owner->StartRoutine(Frames(3));
  h.Step(4);
  EXPECT_TRUE(h.HasLine("Exception in routine of \"Owner\" (Probe): no such key"));
  EXPECT_THAT(Journal(), ::testing::Contains("caught"));
  EXPECT_EQ(Marks().size(), 3u);  // the third routine went on
}

TEST_F(Routines, WaitUntilAndWaitFixedStep) {
  bool flag = false;
  // The pointer is a parameter, not a capture, because parameters are copied into the coroutine
  // frame while captures stay in the lambda object.
  auto waiter = [](bool* f) -> kx::Routine {
    co_await kx::WaitUntil{[f] { return *f; }};
    Mark();
    co_await kx::WaitFixedStep{};
    Mark();
  };
  owner->StartRoutine(waiter(&flag));
  h.Step(3);
  EXPECT_TRUE(Marks().empty());
  flag = true;
  h.Step();  // frame 4: predicate true after Update
  h.Step();  // frame 5 has a fixed step (5/60 s holds 4 steps, the 4th in frame 5)
  EXPECT_THAT(Marks(), ElementsAre(4, 5));
}

TEST_F(Routines, InvokeFiresWhileInactiveAndCancelInvokeStopsIt) {
  int fired = 0;
  owner->Invoke(
      "Tick", [&] { ++fired; }, 0.05f);
  owner->Invoke(
      "Other", [&] { fired += 100; }, 0.05f);
  EXPECT_TRUE(owner->IsInvoking("Tick"));
  owner->gameObject()->SetActive(false);
  // Had the cancel failed, "Other" would add 100, and the count of 1 expected below would be 101.
  owner->CancelInvoke("Other");
  h.Step(2);
  EXPECT_EQ(fired, 0);
  // The third frame reaches 0.05 s, so the call is due now although its object is inactive.
  h.Step();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(owner->IsInvoking("Tick"));

  owner->Invoke(
      "Late", [&] { ++fired; }, 0.01f);
  kx::Object::Destroy(owner->gameObject());
  h.Step(3);
  EXPECT_EQ(fired, 1);  // the owner's destruction ended it
}

struct GoneCase {
  const char* name;
  bool started;      // StartRoutine(fader->Fade()) instead of awaiting it inside a routine
  bool deactivated;  // SetActive(false) instead of Destroy
};

// In the started cases the routine belongs to the owner but its body is the fader's member code.
// It depends on both objects, and losing either must end it.
TEST_F(Routines, RoutineAwaitingAnotherObjectsRoutineEndsWhenThatObjectGoes) {
  const GoneCase cases[] = {
      {"awaited, destroyed", false, false},
      {"awaited, deactivated", false, true},
      {"started on another owner, destroyed", true, false},
      {"started on another owner, deactivated", true, true},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    Fader* fader = kx::GameObject::Create("Fader")->AddComponent<Fader>();
    const kx::RoutineHandle waiting =
        c.started ? owner->StartRoutine(fader->Fade()) : owner->StartRoutine(AwaitFade(fader));
    h.Step(2);
    ASSERT_EQ(fader->steps, 2);
    ASSERT_TRUE(waiting.running());
    // Unlike the raw pointer, this can still be asked after a Destroy whether the object exists.
    const kx::Ref<Fader> ref = fader;
    if (c.deactivated)
      fader->gameObject()->SetActive(false);
    else
      kx::Object::Destroy(fader->gameObject());
    // The owner lives on, but the routine never resumes the awaited object's code again (a
    // resume would write into a freed object under ASan).
    EXPECT_FALSE(waiting.running());
    h.Step(3);
    EXPECT_FALSE(waiting.running());
    // The field is read only when the fader was deactivated; after a Destroy there is no object
    // left to read.
    if (c.deactivated) {
      EXPECT_EQ(ref->steps, 2);
    }
    EXPECT_EQ(c.deactivated, ref.Get() != nullptr);
    EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("after fade")));
    EXPECT_TRUE(owner->StartRoutine(Frames(1)).running());  // the owner itself is unharmed
  }
}

TEST_F(Routines, AwaitedRoutineOfAnotherLiveObjectRunsToItsEnd) {
  Fader* fader = kx::GameObject::Create("Fader")->AddComponent<Fader>();
  fader->length = 3;
  const kx::RoutineHandle waiting = owner->StartRoutine(AwaitFade(fader));
  // The third step ends Fade and also resumes the routine awaiting it, so "after fade" needs no
  // further frame.
  h.Step(3);
  EXPECT_EQ(fader->steps, 3);
  EXPECT_FALSE(waiting.running());
  EXPECT_THAT(Journal(), ::testing::Contains("after fade"));
}

// Sorted by deadline, "c" with 0.01 s would come before "a" with 0.05 s; the expected order
// follows the starts instead.
TEST_F(Routines, RoutinesDueInTheSameFrameResumeInStartOrder) {
  // Deadlines and kinds of wait differ; all are over in the one long frame that follows.
  bool flag = false;
  Journal().clear();
  for (const auto& [tag, kind] : {std::pair{"a", 0}, {"b", 3}, {"c", 1}, {"d", 4}, {"e", 2}})
    owner->StartRoutine(Tagged(tag, kind, &flag));
  flag = true;
  // One frame of 0.1 s outlasts the longest wait of 0.05 s, and the flag is already true, so all
  // five are due together.
  h.engine().Step(0.1);
  std::vector<std::string> order;
  for (const std::string& line : Journal())
    if (line.size() == 1) order.push_back(line);
  EXPECT_THAT(order, ElementsAre("a", "b", "c", "d", "e"));
}

TEST_F(Routines, HandleOfAnEndedRoutineNamesNoLaterRoutine) {
  const kx::RoutineHandle first = owner->StartRoutine(Frames(1));
  h.Step(2);  // ended and freed: its slot is free for the next routine
  const kx::RoutineHandle second = owner->StartRoutine(Frames(100));
  EXPECT_FALSE(first.running());
  EXPECT_FALSE(first == second);
  // Stopping through the stale handle must leave the second routine alone, even if that one took
  // over the slot.
  owner->StopRoutine(first);
  EXPECT_TRUE(second.running());
  h.Step();
  EXPECT_TRUE(second.running());
}

}  // namespace

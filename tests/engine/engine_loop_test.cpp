/*
 * Checks the order in which a frame runs its systems and component callbacks, and how components
 * are replaced, looked up and told of contacts. Systems and components append to one shared
 * journal; a test sets up its objects, clears the journal, steps the harness and compares the
 * whole list. Because the journal is shared, it has to be cleared just before the step being
 * measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/contact_dispatch.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "tests/engine/probe_components.h"
#include "tests/support/harness.h"

using ::testing::ElementsAre;

namespace {

// Writes each phase it is called in to the journal, with the tag telling two recorders apart.
class PhaseRecorder final : public kx::EngineSystem {
 public:
  explicit PhaseRecorder(int priority, std::string tag) : priority_(priority), tag_(tag) {}
  int priority() const override { return priority_; }
  void BeginFrame() override { Journal().push_back(tag_ + "BeginFrame"); }
  void PhysicsStep(float) override { Journal().push_back(tag_ + "PhysicsStep"); }
  void AfterFixedStep() override { Journal().push_back(tag_ + "AfterFixedStep"); }
  void LateFrame() override { Journal().push_back(tag_ + "LateFrame"); }
  void Render() override { Journal().push_back(tag_ + "Render"); }
  void BetweenFrames() override { Journal().push_back(tag_ + "BetweenFrames"); }

 private:
  int priority_;
  std::string tag_;
};

// Waits before it writes, so starting the routine leaves no entry and each later resume leaves
// one.
kx::Routine Marker() {
  for (;;) {
    co_await kx::NextFrame{};
    Journal().push_back("routine");
  }
}

TEST(EngineLoop, SystemsAndCallbacksRunInFrameOrder) {
  kx::test::Harness h;
  h.engine().AddSystem(std::make_unique<PhaseRecorder>(10, ""));
  // Added second but with the lower priority, so it must come first in every phase; the order of
  // adding does not decide.
  h.engine().AddSystem(std::make_unique<PhaseRecorder>(-10, "first:"));
  Probe* p = kx::GameObject::Create("A")->AddComponent<Probe>();
  p->StartRoutine(Marker());
  p->Invoke(
      "Call", [] { Journal().push_back("invoke"); }, 0.0f);
  // Drops whatever the setup journaled. The zero-delay call must still be pending here: its
  // "invoke" is expected within the frame, after Update.
  Journal().clear();
  h.Step();
  EXPECT_THAT(Journal(),
              ElementsAre("first:BeginFrame", "BeginFrame", "A.Start", "A.Update", "invoke",
                          "routine", "A.LateUpdate", "first:LateFrame", "LateFrame", "first:Render",
                          "Render", "first:BetweenFrames", "BetweenFrames"));
  Journal().clear();
  h.Step();  // the second frame holds the first fixed step
  // Start and "invoke" are gone since both happen once, while the routine resumes again. The fixed
  // step runs before Update, with the systems' physics between FixedUpdate and AfterFixedStep.
  EXPECT_THAT(Journal(),
              ElementsAre("first:BeginFrame", "BeginFrame", "A.FixedUpdate", "first:PhysicsStep",
                          "PhysicsStep", "first:AfterFixedStep", "AfterFixedStep", "A.Update",
                          "routine", "A.LateUpdate", "first:LateFrame", "LateFrame", "first:Render",
                          "Render", "first:BetweenFrames", "BetweenFrames"));
}

// A Transform subclass with a stored field, as the interface module's RectTransform will be.
class PanelTransform final : public kx::Transform {
 public:
  kx::Vector2 size;
};
// Names size as a stored field; the clone below is checked to carry its value.
KX_COMPONENT(PanelTransform, size);

TEST(EngineLoop, TransformSubclassReplacesThePlainTransformAndClones) {
  kx::test::Harness h;
  kx::GameObject* parent = kx::GameObject::Create("Parent");
  kx::GameObject* go = kx::GameObject::Create("Panel");
  go->transform()->SetParent(parent->transform());
  go->transform()->SetLocalPosition({3.0f, 4.0f, 0.0f});
  // A Ref reads as null once its object is gone, so it can be compared after the replacement, when
  // a raw pointer would dangle.
  kx::Ref<kx::Transform> old = go->transform();
  auto* panel = go->AddComponent<PanelTransform>();
  panel->size = {100.0f, 50.0f};
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(go->transform(), panel);
  EXPECT_EQ(go->GetComponent<kx::Transform>(), panel);
  // The new transform takes over the local position and the parent from the one it replaces.
  EXPECT_EQ(panel->localPosition(), kx::Vector3(3.0f, 4.0f, 0.0f));
  EXPECT_EQ(panel->parent(), parent->transform());
  EXPECT_EQ(go->AddComponent<PanelTransform>(), panel);  // one Transform per object

  kx::GameObject* copy = kx::Object::Instantiate(go);
  auto* copied = dynamic_cast<PanelTransform*>(copy->transform());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->size, kx::Vector2(100.0f, 50.0f));
  // The copy is not placed under the original's parent.
  EXPECT_EQ(copied->parent(), nullptr);
}

TEST(EngineLoop, ContactCallbacksReachDisabledComponentsAndDeferDestroys) {
  class Toucher final : public kx::Component {
   public:
    // The count lives outside the component, which is already destroyed when the test reads it.
    int* touches = nullptr;
    void OnTriggerEnter2D(kx::Collider2D*) override {
      ++*touches;
      // Destroys the object whose callback is still running, so the removal has to wait until the
      // dispatch is done with it.
      Destroy(gameObject());
    }
  };
  int touches = 0;
  kx::test::Harness h;
  kx::GameObject* go = kx::GameObject::Create("Touched");
  auto* toucher = go->AddComponent<Toucher>();
  toucher->touches = &touches;
  toucher->SetEnabled(false);
  kx::Ref<kx::GameObject> ref = go;
  // No collider is needed, as Toucher ignores its argument.
  kx::ContactDispatch::TriggerEnter(*go, nullptr);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(ref, nullptr);  // called between frames: applied once the dispatch returned
}

// Callbacks a class takes from a base of its own, or keeps private, are still called; a class
// without them is left out; a component switched off and on again runs after the others, once.
class Driven : public kx::Component {
 public:
  void Update() override { Journal().push_back(name() + ".Update"); }
};
// Has no Update of its own, so a check for overrides declared in the class itself would miss it.
class DrivenByBase final : public Driven {};
// The overrides are private by the class default; virtual calls through Component still reach
// them.
class PrivateStep final : public kx::Component {
  void FixedUpdate() override { Journal().push_back(name() + ".FixedUpdate"); }
  void LateUpdate() override { Journal().push_back(name() + ".LateUpdate"); }
};
class Still final : public kx::Component {};

TEST(EngineLoop, PerFrameCallbacksReachInheritedAndPrivateOverridesInOrder) {
  kx::test::HarnessOptions options;
  options.frameSeconds = 0.02;  // one fixed step a frame
  kx::test::Harness h(options);
  h.Step();
  auto* a = kx::GameObject::Create("A")->AddComponent<DrivenByBase>();
  kx::GameObject::Create("B")->AddComponent<PrivateStep>();
  kx::GameObject::Create("C")->AddComponent<Still>();
  kx::GameObject::Create("D")->AddComponent<Driven>();
  kx::GameObject::Create("E")->AddComponent<PrivateStep>();
  // Lets the new components go through their first frame, so that the journal below holds a
  // settled one.
  h.Step();
  Journal().clear();
  h.Step();
  EXPECT_THAT(Journal(), ElementsAre("B.FixedUpdate", "E.FixedUpdate", "A.Update", "D.Update",
                                     "B.LateUpdate", "E.LateUpdate"));
  // Leaving and rejoining puts A behind D in the Update order, and it must be listed once, not
  // twice. B and E keep their places.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Journal().clear();
  h.Step();
  EXPECT_THAT(Journal(), ElementsAre("B.FixedUpdate", "E.FixedUpdate", "D.Update", "A.Update",
                                     "B.LateUpdate", "E.LateUpdate"));
}

// A lookup by a second base answers at that base's own address, for every instance of the
// class and after it was remembered, and a class without that base answers null each time.
struct Marked {
  virtual ~Marked() = default;
  int mark = 7;
};
// Marked is the second base, so its part of the object normally lies at another address than the
// Component part, and a pointer to one cannot simply be reused as the other.
class MarkedPart final : public kx::Component, public Marked {};

TEST(EngineLoop, GetComponentByASecondBaseFindsItsOwnAddress) {
  kx::test::Harness h;
  // Each round makes a new object with its own mark, so an address remembered from an earlier
  // instance, instead of one worked out for this object, would show up as a wrong pointer or mark.
  for (int i = 0; i < 3; ++i) {
    kx::GameObject* go = kx::GameObject::Create("Part");
    go->AddComponent<Probe>();
    auto* part = go->AddComponent<MarkedPart>();
    part->mark = i;
    Marked* found = go->GetComponent<Marked>();
    // The static_cast moves the pointer to the Marked part, which is the address the lookup has to
    // return.
    ASSERT_EQ(found, static_cast<Marked*>(part));
    EXPECT_EQ(found->mark, i);
    EXPECT_EQ(go->GetComponent<MarkedPart>(), part);
    EXPECT_THAT(go->GetComponents<Marked>(), ElementsAre(static_cast<Marked*>(part)));
    // Asked in every round, so the null answer is also checked after the first lookup for this
    // class.
    EXPECT_EQ(kx::GameObject::Create("Plain")->AddComponent<Probe>()->GetComponent<Marked>(),
              nullptr);
  }
}

}  // namespace

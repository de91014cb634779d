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

kx::Routine Marker() {
  for (;;) {
    co_await kx::NextFrame{};
    Journal().push_back("routine");
  }
}

TEST(EngineLoop, SystemsAndCallbacksRunInFrameOrder) {
  kx::test::Harness h;
  h.engine().AddSystem(std::make_unique<PhaseRecorder>(10, ""));
  h.engine().AddSystem(std::make_unique<PhaseRecorder>(-10, "first:"));
  Probe* p = kx::GameObject::Create("A")->AddComponent<Probe>();
  p->StartRoutine(Marker());
  p->Invoke(
      "Call", [] { Journal().push_back("invoke"); }, 0.0f);
  Journal().clear();
  h.Step();
  EXPECT_THAT(Journal(),
              ElementsAre("first:BeginFrame", "BeginFrame", "A.Start", "A.Update", "invoke",
                          "routine", "A.LateUpdate", "first:LateFrame", "LateFrame", "first:Render",
                          "Render", "first:BetweenFrames", "BetweenFrames"));
  Journal().clear();
  h.Step();  // the second frame holds the first fixed step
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
KX_COMPONENT(PanelTransform, size);

TEST(EngineLoop, TransformSubclassReplacesThePlainTransformAndClones) {
  kx::test::Harness h;
  kx::GameObject* parent = kx::GameObject::Create("Parent");
  kx::GameObject* go = kx::GameObject::Create("Panel");
  go->transform()->SetParent(parent->transform());
  go->transform()->SetLocalPosition({3.0f, 4.0f, 0.0f});
  kx::Ref<kx::Transform> old = go->transform();
  auto* panel = go->AddComponent<PanelTransform>();
  panel->size = {100.0f, 50.0f};
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(go->transform(), panel);
  EXPECT_EQ(go->GetComponent<kx::Transform>(), panel);
  EXPECT_EQ(panel->localPosition(), kx::Vector3(3.0f, 4.0f, 0.0f));
  EXPECT_EQ(panel->parent(), parent->transform());
  EXPECT_EQ(go->AddComponent<PanelTransform>(), panel);  // one Transform per object

  kx::GameObject* copy = kx::Object::Instantiate(go);
  auto* copied = dynamic_cast<PanelTransform*>(copy->transform());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->size, kx::Vector2(100.0f, 50.0f));
  EXPECT_EQ(copied->parent(), nullptr);
}

TEST(EngineLoop, ContactCallbacksReachDisabledComponentsAndDeferDestroys) {
  class Toucher final : public kx::Component {
   public:
    int* touches = nullptr;
    void OnTriggerEnter2D(kx::Collider2D*) override {
      ++*touches;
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
  kx::ContactDispatch::TriggerEnter(*go, nullptr);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(ref, nullptr);  // called between frames: applied once the dispatch returned
}

}  // namespace

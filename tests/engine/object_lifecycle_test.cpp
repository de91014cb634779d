/*
 * Pins down when component callbacks run and how long objects and references to them live. Probe
 * components write entries such as "A.Awake" to a shared journal, and the tests compare it with
 * the expected order after creating, switching, stepping or destroying objects. Most of them clear
 * the journal once set up, so that only the action under test is in it. Later tests turn to
 * transforms, lookup by tag or path, and the order of siblings. Frames advance only through the
 * harness, so anything done between steps is outside a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "tests/engine/probe_components.h"
#include "tests/support/harness.h"

using ::testing::ElementsAre;

namespace {

// The journal outlives a single test, so it is emptied before each one. The harness is a member,
// and GoogleTest builds a new fixture per test, so each test also gets its own.
class ObjectLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  kx::test::Harness h;
};

TEST_F(ObjectLifecycle, CallbacksRunInEngineOrderAcrossFrames) {
  kx::GameObject* go = kx::GameObject::Create("A");
  go->AddComponent<Probe>();
  // Both callbacks have run by the time AddComponent returns; Start waits for the first frame.
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable"));
  Journal().clear();
  h.Step();  // 1/60 s < 0.02 s: no fixed step yet
  EXPECT_THAT(Journal(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  Journal().clear();
  h.Step();
  // Two frames make 0.033 s, which is past the 0.02 s step, so one FixedUpdate is due and comes
  // before Update. Start does not run again.
  EXPECT_THAT(Journal(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(ObjectLifecycle, InactiveObjectWakesOnFirstActivationAndDisablesWithItsParent) {
  kx::GameObject* parent = kx::GameObject::Create("P");
  kx::GameObject* child = kx::GameObject::Create("C");
  // Switched off before the probe is added, since adding it to an active object would wake it at
  // once.
  child->SetActive(false);
  child->AddComponent<Probe>();
  child->transform()->SetParent(parent->transform());
  EXPECT_TRUE(Journal().empty());  // never active yet: no Awake

  child->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("C.Awake", "C.OnEnable"));
  Journal().clear();

  // Only the parent is switched. The child keeps its own flag, so activeSelf stays true while
  // activeInHierarchy turns false, and it comes back on with the parent.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("C.OnDisable", "C.OnEnable"));  // Awake only once
}

// Names of the probes below it that read as active, taken when it wakes: how a parent collecting
// its children (pools, spawn points) sees them.
class ChildCollector final : public kx::Component {
 public:
  std::vector<std::string> foundInAwake, foundInOnEnable;

  void Awake() override { foundInAwake = ActiveProbes(); }
  void OnEnable() override { foundInOnEnable = ActiveProbes(); }

 private:
  // Filters on activeInHierarchy at the moment of the call, so the lists record what the parent
  // could see while waking. Names are stored, not pointers, and stay readable later.
  std::vector<std::string> ActiveProbes() const {
    std::vector<std::string> names;
    for (Probe* p : GetComponentsInChildren<Probe>())
      if (p->gameObject()->activeInHierarchy()) names.push_back(p->name());
    return names;
  }
};

TEST_F(ObjectLifecycle, AWakingParentSeesTheChildrenThatWakeWithItAsActive) {
  for (const bool cloned : {false, true}) {
    SCOPED_TRACE(cloned ? "instantiated" : "switched on");
    // Holder (off) / P (collector) / A, A/G (probes) and B (a probe, switched off).
    kx::GameObject* holder = kx::GameObject::Create("Holder");
    holder->SetActive(false);
    kx::GameObject* p = kx::GameObject::Create("P");
    p->transform()->SetParent(holder->transform());
    // Added once P hangs below the switched-off holder, so the collector does not wake yet.
    p->AddComponent<ChildCollector>();
    for (const char* name : {"A", "G", "B"}) {
      kx::GameObject* child = kx::GameObject::Create(name);
      // G goes below A, so A must come first in the list. The path lookup also has to reach A
      // through the switched-off holder.
      child->transform()->SetParent(std::string(name) == "G" ? h.Find("Holder/P/A")->transform()
                                                             : p->transform());
      child->AddComponent<Probe>();
    }
    h.Find("Holder/P/B")->SetActive(false);
    Journal().clear();

    // The clone of P does not hang below the holder, so it wakes by being made. In the other round
    // the original wakes when the holder is switched on.
    kx::GameObject* woken = p;
    if (cloned)
      woken = kx::Object::Instantiate(p);
    else
      holder->SetActive(true);
    const ChildCollector* collector = woken->GetComponent<ChildCollector>();
    EXPECT_THAT(collector->foundInAwake, ElementsAre("A", "G"));
    EXPECT_THAT(collector->foundInOnEnable, ElementsAre("A", "G"));
    // Still woken top-down, each object's Awake and OnEnable together; B stays asleep.
    EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "G.Awake", "G.OnEnable"));
    // The tree is removed so that the next round's path lookup finds its own A. A clone lies
    // outside the holder and has to be destroyed separately.
    kx::Object::Destroy(holder);
    if (cloned) kx::Object::Destroy(woken);
  }
}

TEST_F(ObjectLifecycle, AChildSwitchedOffByItsWakingParentNeverWakes) {
  kx::GameObject* p = kx::GameObject::Create("P");
  p->SetActive(false);
  kx::GameObject* c = kx::GameObject::Create("C");
  kx::GameObject* d = kx::GameObject::Create("D");
  c->transform()->SetParent(p->transform());
  d->transform()->SetParent(c->transform());
  // Runs during P's own Awake, before the waking has reached C. Switching C off there must hold
  // back D below it as well.
  p->AddComponent<Probe>()->onAwake = [c](Probe&) { c->SetActive(false); };
  c->AddComponent<Probe>();
  d->AddComponent<Probe>();

  p->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("P.Awake", "P.OnEnable"));
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(d->activeInHierarchy());
  Journal().clear();
  // Being skipped earlier does not use up the Awake: C and D get it now, in top-down order.
  c->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"));
}

TEST_F(ObjectLifecycle, DisabledComponentSkipsStartAndUpdateUntilEnabled) {
  kx::GameObject* go = kx::GameObject::Create("A");
  Probe* p = go->AddComponent<Probe>();
  p->SetEnabled(false);
  // Two frames pass with the probe disabled, and neither Start nor an update may show up in the
  // journal.
  h.Step(2);
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  Journal().clear();
  p->SetEnabled(true);
  h.Step();
  // Start was only put off. It now runs once, ahead of the first FixedUpdate, though frames have
  // already gone by.
  EXPECT_THAT(Journal(),
              ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(ObjectLifecycle, RefReadsEmptyOnceDestroyedAtTheEndOfTheFrame) {
  kx::GameObject* parent = kx::GameObject::Create("P");
  kx::GameObject* child = kx::GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  kx::Ref<kx::GameObject> parentRef = parent;
  kx::Ref<Probe> childProbe = child->AddComponent<Probe>();
  kx::Ref<kx::Transform> childTransform = child->transform();

  Probe* killer = kx::GameObject::Create("K")->AddComponent<Probe>();
  // Destroying from inside a callback puts the removal off until the frame ends, so other code
  // running in that frame can still use the objects.
  killer->onUpdate = [&](Probe&) {
    kx::Object::Destroy(parentRef);
    // Deferred: everything is still there for the rest of the frame.
    EXPECT_NE(parentRef.Get(), nullptr);
    EXPECT_NE(childProbe.Get(), nullptr);
  };
  Journal().clear();
  h.Step();
  EXPECT_EQ(parentRef, nullptr);
  EXPECT_EQ(childProbe, nullptr);  // children go with their parent
  EXPECT_EQ(childTransform, nullptr);
  // Checks only that both entries are present, since the killer's own callbacks are in the journal
  // too.
  EXPECT_THAT(Journal(), ::testing::IsSupersetOf({"C.OnDisable", "C.OnDestroy"}));
  // A stale handle stays empty when its slot is reused.
  kx::GameObject::Create("New");
  EXPECT_EQ(parentRef, nullptr);
}

TEST_F(ObjectLifecycle, DestroyBetweenFramesIsImmediateAndDoubleDestroyIsHarmless) {
  kx::GameObject* go = kx::GameObject::Create("A");
  go->AddComponent<Probe>();
  kx::Ref<kx::GameObject> ref = go;
  // No frame is running here, so the object goes at once and the reference reads empty on the next
  // line.
  kx::Object::Destroy(go);
  EXPECT_EQ(ref, nullptr);
  kx::Object::Destroy(ref);  // null: nothing happens
  EXPECT_THAT(Journal(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(ObjectLifecycle, RefsCompareWithRefsAndPointersOfAnyConstnessOrBase) {
  Probe* probe = kx::GameObject::Create("A")->AddComponent<Probe>();
  Probe* other = kx::GameObject::Create("B")->AddComponent<Probe>();
  const kx::Ref<Probe> ref = probe;
  const Probe* constProbe = probe;
  // Both operand orders are written out because each needs its own matching comparison, and the
  // const pointer checks that constness does not get in the way.
  EXPECT_TRUE(ref == probe && probe == ref && ref == constProbe && constProbe == ref);
  EXPECT_TRUE(ref == kx::Ref<Probe>(probe) && ref != other && other != ref);
  EXPECT_TRUE(kx::Ref<kx::Component>(ref) == probe);
  kx::Object::Destroy(probe->gameObject());
  // Once its object is gone, the reference equals null and a default-made reference, and it
  // differs from a pointer to a living probe.
  EXPECT_TRUE(ref == nullptr && ref != other && ref == kx::Ref<Probe>());
}

TEST_F(ObjectLifecycle, DelayedDestroyWaitsScaledTime) {
  kx::Ref<kx::GameObject> ref = kx::GameObject::Create("Later");
  kx::Object::Destroy(ref, 0.05f);
  // Two frames add up to 0.033 s, still short of the 0.05 s delay; the third reaches it.
  h.Step(2);
  EXPECT_NE(ref, nullptr);
  h.Step();
  EXPECT_EQ(ref, nullptr);
}

TEST_F(ObjectLifecycle, DestroyedComponentLeavesItsObject) {
  kx::GameObject* go = kx::GameObject::Create("A");
  kx::Ref<Probe> p = go->AddComponent<Probe>();
  h.Step();
  kx::Object::Destroy(p.Get());
  EXPECT_EQ(p, nullptr);
  // The component must leave the object's own list too, or GetComponent would hand out a destroyed
  // probe. The object and its transform live on.
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(ObjectLifecycle, BumpGenerationEmptiesOldHandlesOnly) {
  kx::GameObject* go = kx::GameObject::Create("Pooled");
  kx::Ref<kx::GameObject> before = go;
  // The object itself is not destroyed and keeps its address. Only references taken before this
  // call go empty, which lets a pool reuse an object without old holders reaching it.
  go->BumpGeneration();
  EXPECT_EQ(before, nullptr);
  kx::Ref<kx::GameObject> after = go;
  EXPECT_EQ(after.Get(), go);
}

TEST_F(ObjectLifecycle, ExceptionInACallbackIsLoggedWithTheObjectAndEndsOnlyThatCall) {
  kx::GameObject* go = kx::GameObject::Create("Faulty");
  Probe* p = go->AddComponent<Probe>();
  int updates = 0;
  p->onUpdate = [&](Probe&) {
    ++updates;
    throw std::out_of_range("key not found");
  };
  // The error is announced before the frames that raise it, so the harness counts it as expected.
  h.ExpectError("Exception in Update of \"Faulty\" (Probe): key not found");
  h.Step(3);
  EXPECT_EQ(updates, 3);  // the next frame calls it again
  EXPECT_TRUE(h.HasLine("Exception in Update of \"Faulty\" (Probe): key not found"));
  EXPECT_NE(Journal().back(), "Faulty.Update");
  // LateUpdate comes after the Update that threw, so finding it last shows that the exception
  // ended neither the frame nor the component.
  EXPECT_EQ(Journal().back(), "Faulty.LateUpdate");  // the frame went on
}

TEST_F(ObjectLifecycle, TransformComposesParentPose) {
  kx::GameObject* parent = kx::GameObject::Create("P");
  kx::GameObject* child = kx::GameObject::Create("C");
  parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  parent->transform()->SetRotation(90.0f);
  parent->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  // With false the local values are kept as they are instead of being adjusted to hold the world
  // pose.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), turns by 90 degrees to
  // (0, 2) and lands at (10, 2). The up axis (0, 1) turns to (-1, 0).
  const kx::Vector3 world = child->transform()->position();
  EXPECT_NEAR(world.x, 10.0f, 1e-5f);
  EXPECT_NEAR(world.y, 2.0f, 1e-5f);
  EXPECT_NEAR(child->transform()->up().x, -1.0f, 1e-5f);

  // Re-parenting with the world pose kept.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->position().y, 2.0f, 1e-5f);
  EXPECT_NEAR(child->transform()->rotation(), 90.0f, 1e-5f);
  // With no parent left, the parent's scale has to move into the child's own: 2 * 1 = 2.
  EXPECT_NEAR(child->transform()->localScale().x, 2.0f, 1e-5f);
}

TEST_F(ObjectLifecycle, FindByTagAndPathSeesInactiveOnlyThroughPath) {
  kx::GameObject* root = kx::GameObject::Create("Canvas");
  kx::GameObject* logo = kx::GameObject::Create("Logo");
  logo->transform()->SetParent(root->transform());
  logo->SetTag("GameEngine");
  EXPECT_EQ(kx::GameObject::FindWithTag("GameEngine"), logo);
  EXPECT_EQ(kx::GameObject::Find("Canvas/Logo"), logo);
  // From here the engine's own lookups by tag and by plain name miss the object, while the harness
  // still finds it by path or by name.
  logo->SetActive(false);
  EXPECT_EQ(kx::GameObject::FindWithTag("GameEngine"), nullptr);
  EXPECT_EQ(kx::GameObject::Find("Logo"), nullptr);
  EXPECT_EQ(h.Find("Canvas/Logo"), logo);
  EXPECT_EQ(h.Find("Logo"), logo);
  // The search begins at the object itself, so the root's own transform comes back before the
  // logo's.
  EXPECT_EQ(root->GetComponentInChildren<kx::Transform>(), root->transform());
}

// Names of `parent`'s children, or of the active scene's roots when `parent` is null, in order.
std::vector<std::string> Order(kx::GameObject* parent) {
  std::vector<std::string> names;
  if (parent == nullptr) {
    for (kx::GameObject* root : kx::SceneManager::GetActiveScene()->GetRootGameObjects())
      names.push_back(root->name());
    return names;
  }
  for (std::size_t i = 0; i < parent->transform()->childCount(); ++i)
    names.push_back(parent->transform()->GetChild(i)->name());
  return names;
}

TEST_F(ObjectLifecycle, TakingSiblingsOutKeepsTheOthersInOrder) {
  for (const bool roots : {false, true}) {
    SCOPED_TRACE(roots ? "scene roots" : "children");
    // A null parent stands for the scene's root list, so the same steps test both kinds of sibling
    // list.
    kx::GameObject* parent = roots ? nullptr : kx::GameObject::Create("P");
    std::vector<kx::GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      made.push_back(kx::GameObject::Create(name));
      if (parent != nullptr) made.back()->transform()->SetParent(parent->transform());
    }
    // Taking out b and then a leaves c, d, e. The new f must go behind them, not into a freed
    // place.
    kx::Object::Destroy(made[1]);
    kx::Object::Destroy(made[0]);
    kx::GameObject* extra = kx::GameObject::Create("f");
    if (parent != nullptr) extra->transform()->SetParent(parent->transform());
    // With d gone the order is c, e, f, so e sits directly behind c. The check below uses the
    // difference of their indices because other roots may stand in front.
    kx::Object::Destroy(made[3]);
    // Positions are read after removals in the middle and at the front.
    EXPECT_EQ(made[4]->transform()->GetSiblingIndex() - made[2]->transform()->GetSiblingIndex(),
              1u);
    // Moving c to the end turns c, e, f into e, f, c.
    made[2]->transform()->SetAsLastSibling();
    std::vector<std::string> order = Order(parent);
    if (roots) order.erase(order.begin(), order.end() - 3);  // roots of earlier rounds and tests
    EXPECT_THAT(order, ElementsAre("e", "f", "c"));
    if (parent != nullptr) {
      made[4]->transform()->SetParent(nullptr);  // a child leaving for the scene goes last there
      EXPECT_THAT(Order(parent), ElementsAre("f", "c"));
      EXPECT_EQ(Order(nullptr).back(), "e");
    }
  }
}

}  // namespace

// Keyed world pools: take and return counts, growth, double returns, what Spawn receives, and
// the end of a returned copy's handles and routines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "foundation/pools/kx_object.h"
#include "foundation/pools/kx_object_category.h"
#include "foundation/pools/kx_object_pool_manager.h"
#include "foundation/pools/splash_image.h"
#include "tests/support/harness.h"

namespace {

// A plain record member holding a handle, as damage packets do.
struct Aim {
  // This handle sits one level down in a plain struct, so the tests can show that renewal also
  // reaches handles that are not direct members of the component.
  kx::Ref<kx::GameObject> target;
  float range = 0;
};

// Records what the pool passes to Spawn and counts its lifecycle calls. It also holds handles of
// several kinds: set in the template, taken on waking, nested in a struct, and pointing at another
// copy.
class PooledProbe final : public KxObject {
 public:
  kx::Ref<kx::GameObject> part;  // a child of the copy, set in the template
  // Taken when the copy wakes, not document fields.
  kx::Ref<kx::GameObject> partSeen;
  kx::Ref<kx::Transform> ownTransform;
  Aim aim;
  kx::Ref<kx::GameObject> outsider;  // another copy, set by the test
  int starts = 0;
  int ticks = 0;
  int spawns = 0;
  kx::Transform* lastParent = nullptr;
  // No test passes -1 as a level, so this value means Spawn has not run.
  int lastLevel = -1;

  void Spawn(kx::Transform* parent, int level) override {
    ++spawns;
    lastParent = parent;
    lastLevel = level;
    // The base call stays in place so that the probe observes the normal spawn without replacing
    // it.
    KxObject::Spawn(parent, level);
  }
  // Has no end of its own, so a count that stays still after a return proves that the pool ended
  // it. The count rises after the wait, so it needs a frame to pass.
  kx::Routine Tick() {
    while (true) {
      co_await kx::NextFrame{};
      ++ticks;
    }
  }

 protected:
  // Adding the component to the template wakes it before "Part" exists, and GetChild(0) would then
  // have no child to give. Copies wake with the child in place and take their handles here.
  void Awake() override {
    if (transform()->childCount() == 0) return;  // the template, before its part is added
    partSeen = transform()->GetChild(0)->gameObject();
    ownTransform = transform();
    aim.target = partSeen;
  }
  void Start() override { ++starts; }
};
// Only part is registered as a field. In a copy it refers to that copy's own child, not to the
// template's.
KX_COMPONENT(PooledProbe, part);

// Each test starts with a "Bullet" pool of two idle copies and an "Empty" entry that has no
// template.
class ObjectPool : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<kx::test::Harness>();
    prefab = kx::GameObject::Create("Bullet");
    PooledProbe* probe = prefab->AddComponent<PooledProbe>();
    kx::GameObject* part = kx::GameObject::Create("Part");
    part->transform()->SetParent(prefab->transform());
    probe->part = part;
    // A rotation other than zero lets a test tell a kept rotation from one that was set to zero.
    prefab->transform()->SetLocalRotation(10.0f);
    prefab->SetActive(false);

    managerObject = kx::GameObject::Create("Pools");
    manager = managerObject->AddComponent<KxObjectPoolManager>();
    // An entry holds the key, the template, the origin parent and the number of copies made in
    // advance. A null parent puts the copies under the manager's own object.
    manager->PoolTable = {{"Bullet", prefab, nullptr, 2}, {"Empty", nullptr, nullptr, 3}};
    manager->MakeObjectPool();
  }

  // Takes a "Bullet" at (1, 2, 0) with scale 1 and the final flag off. The default level 7 differs
  // from the level 1 that parented copies receive.
  kx::GameObject* Take(kx::Transform* parent = nullptr, int level = 7, float rotation = 0.0f) {
    return manager->SpawnObject("Bullet", {1, 2, 0}, rotation, parent, level, 1.0f, false);
  }
  std::size_t Idle() { return manager->Pools.at("Bullet")->ObjectPool.size(); }
  std::size_t Out() { return manager->ActiveObjects["Bullet"].size(); }

  std::unique_ptr<kx::test::Harness> harness;
  kx::GameObject* prefab = nullptr;
  kx::GameObject* managerObject = nullptr;
  KxObjectPoolManager* manager = nullptr;
};

}  // namespace

// Two idle copies serve the first two takes and the third take adds one. All three go back, so the
// pool stays at three: growth is kept.
TEST_F(ObjectPool, TakesGrowOneCopyAtATimeAndReturnsRefillTheStack) {
  EXPECT_EQ(Idle(), 2u);
  std::vector<kx::GameObject*> out = {Take(), Take(), Take()};
  for (kx::GameObject* copy : out) ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Idle(), 0u);
  EXPECT_EQ(Out(), 3u);
  // Copies taken without a parent remain children of the manager while they are out.
  EXPECT_EQ(managerObject->transform()->childCount(), 3u);  // the third was made on demand
  EXPECT_TRUE(out[2]->activeSelf());
  EXPECT_EQ(out[2]->name(), std::to_string(out[2]->GetInstanceID()));
  EXPECT_EQ(out[0]->transform()->position(), kx::Vector3(1, 2, 0));

  for (kx::GameObject* copy : out) manager->SaveObject("Bullet", copy, false);
  EXPECT_EQ(Idle(), 3u);
  EXPECT_EQ(Out(), 0u);
  EXPECT_FALSE(out[0]->activeSelf());
  // Returning a copy also moves it back to the origin, away from the (1, 2, 0) it was taken at.
  EXPECT_EQ(out[0]->transform()->position(), kx::Vector3(0, 0, 0));
  // Last returned, first taken.
  EXPECT_EQ(Take(), out[2]);
}

// If the second return were stored, the idle count would be three and the next two takes would
// hand out the same object twice. It stays at two, and the takes give different copies.
TEST_F(ObjectPool, ASecondReturnOfTheSameCopyDoesNothing) {
  kx::GameObject* copy = Take();
  manager->SaveObject("Bullet", copy, false);
  manager->SaveObject("Bullet", copy, false);
  EXPECT_EQ(Idle(), 2u);
  EXPECT_EQ(Take(), copy);
  EXPECT_NE(Take(), copy);
  EXPECT_EQ(Idle(), 0u);
}

// With a parent, the level argument 7 is replaced by 1; without one, it arrives unchanged.
TEST_F(ObjectPool, SpawnGetsTheLevelOnlyWithoutAParent) {
  kx::GameObject* holder = kx::GameObject::Create("Holder");
  PooledProbe* free = Take(nullptr, 7)->GetComponent<PooledProbe>();
  EXPECT_EQ(free->lastParent, nullptr);
  EXPECT_EQ(free->lastLevel, 7);
  PooledProbe* held = Take(holder->transform(), 7)->GetComponent<PooledProbe>();
  EXPECT_EQ(held->lastParent, holder->transform());
  EXPECT_EQ(held->lastLevel, 1);
  EXPECT_EQ(held->transform()->parent(), holder->transform());

  // Back under its origin parent, the pool's object.
  manager->SaveObject("Bullet", held->gameObject(), false);
  EXPECT_EQ(held->transform()->parent(), managerObject->transform());
}

TEST_F(ObjectPool, RotationAndScaleRules) {
  kx::GameObject* fresh = Take(nullptr, 1, 0.0f);
  EXPECT_EQ(fresh->transform()->localRotation(), 10.0f);  // identity keeps the previous one
  kx::GameObject* turned = Take(nullptr, 1, 45.0f);
  EXPECT_EQ(turned->transform()->localRotation(), 45.0f);
  manager->SaveObject("Bullet", turned, false);
  // The same copy comes back with 0, not 45 or the template's 10. A return resets the rotation to
  // zero, and the zero argument then keeps that.
  EXPECT_EQ(Take(nullptr, 1, 0.0f)->transform()->localRotation(), 0.0f);

  kx::GameObject* scaled = manager->SpawnObject("Bullet", {}, 0.0f, nullptr, 1, 2.5f, true);
  // The scale argument applies to x and y, while z stays 1.
  EXPECT_EQ(scaled->transform()->localScale(), kx::Vector3(2.5f, 2.5f, 1.0f));
}

TEST_F(ObjectPool, UnknownKeysAndEntriesWithoutATemplateGiveNothing) {
  EXPECT_EQ(manager->SpawnObject("Nope", {}, 0.0f, nullptr, 1, 1.0f, false), nullptr);
  EXPECT_FALSE(manager->isInPool("Empty"));
  EXPECT_EQ(manager->SpawnObject("Empty", {}, 0.0f, nullptr, 1, 1.0f, false), nullptr);
  // Uses find because indexing a map would add the very key whose absence is being checked.
  EXPECT_TRUE(manager->ActiveObjects.find("Nope") == manager->ActiveObjects.end());
  EXPECT_EQ(Idle(), 2u);
}

// A pooled copy stays in memory, so the raw pointers here remain usable after the return while the
// handles to it read as null. This makes a return look like destruction to whoever was following
// the copy.
TEST_F(ObjectPool, AReturnedCopyEndsOutsideHandlesAndRoutinesButKeepsItsParts) {
  kx::GameObject* copy = Take();
  PooledProbe* probe = copy->GetComponent<PooledProbe>();
  kx::GameObject* part = probe->part.Get();
  ASSERT_NE(part, nullptr);
  probe->StartRoutine(probe->Tick());
  harness->Step(3);
  const int ticks = probe->ticks;
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(probe->starts, 1);

  const kx::Ref<kx::GameObject> target = copy;
  const kx::Ref<PooledProbe> follower = probe;
  // Handles to a child end along with those to the copy itself.
  const kx::Ref<kx::GameObject> partHandle = part;
  manager->SaveObject("Bullet", copy, false);
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_EQ(follower.Get(), nullptr);
  EXPECT_EQ(partHandle.Get(), nullptr);
  EXPECT_EQ(probe->part.Get(), part);  // its own reference into itself is renewed

  // The same copy must come back, or the unchanged tick count would say nothing about its old
  // routine. Nothing starts Tick again after this take.
  ASSERT_EQ(Take(), copy);
  harness->Step(3);
  EXPECT_EQ(probe->ticks, ticks);  // the old routine never resumed
  EXPECT_EQ(probe->spawns, 2);
  EXPECT_EQ(probe->starts, 1);  // Start runs once per component, pooled or not
}

TEST_F(ObjectPool, ACopyKeepsTheHandlesItTookIntoItselfButNotThoseIntoAnotherCopy) {
  kx::GameObject* copy = Take();
  kx::GameObject* other = Take();
  PooledProbe* probe = copy->GetComponent<PooledProbe>();
  kx::GameObject* part = probe->part.Get();
  probe->outsider = other;
  manager->SaveObject("Bullet", other, false);
  EXPECT_EQ(probe->outsider.Get(), nullptr);  // held from outside `other`

  // The second round checks that handles renewed by one return survive the next one too. `other`
  // went back first, so `copy` lies on top of the stack and each take yields it again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    manager->SaveObject("Bullet", copy, false);
    EXPECT_EQ(probe->partSeen.Get(), part);
    EXPECT_EQ(probe->ownTransform.Get(), copy->transform());
    EXPECT_EQ(probe->aim.target.Get(), part);
    EXPECT_EQ(probe->outsider.Get(), nullptr);  // its holder's return does not bring it back
    ASSERT_EQ(Take(), copy);
  }
}

TEST_F(ObjectPool, ACopyReturnedBeforeItsStartStartsOnItsNextTake) {
  // A count of 0 makes no copies in advance, so the first take creates one whose Start has not yet
  // run.
  manager->PoolTable = {{"Late", prefab, nullptr, 0}};
  manager->MakeObjectPool();
  kx::GameObject* copy = manager->SpawnObject("Late", {}, 0.0f, nullptr, 1, 1.0f, false);
  manager->SaveObject("Late", copy, false);  // before any frame: its Start is still queued
  // This frame passes while the copy is inactive in the pool. The final count of 1 shows that its
  // Start was neither lost nor run twice.
  harness->Step();
  ASSERT_EQ(manager->SpawnObject("Late", {}, 0.0f, nullptr, 1, 1.0f, false), copy);
  harness->Step();
  EXPECT_EQ(copy->GetComponent<PooledProbe>()->starts, 1);
}

TEST_F(ObjectPool, CategoriesJoinTheirTablesInOrder) {
  kx::GameObject* root = kx::GameObject::Create("StagePools");
  kx::GameObject* a = kx::GameObject::Create("A");
  kx::GameObject* b = kx::GameObject::Create("B");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  a->AddComponent<KxObjectCategory>()->PoolTable = {{"One", prefab, nullptr, 1}};
  b->AddComponent<KxObjectCategory>()->PoolTable = {{"Two", prefab, b, 1},
                                                    {"Three", prefab, nullptr, 1}};
  // The tables are joined as the manager is added, before MakeObjectPool, so the categories and
  // their entries must already be in place. A's entry comes first, then B's two.
  KxObjectPoolManager* joined = root->AddComponent<KxObjectPoolManager>();
  ASSERT_EQ(joined->PoolTable.size(), 3u);
  EXPECT_EQ(joined->PoolTable[2].KeyName, "Three");
  joined->MakeObjectPool();
  // "Two" names b as its origin parent, so its idle copies wait under b and not under the manager.
  EXPECT_EQ(joined->Pools.at("Two")->ObjectPool.back()->transform()->parent(), b->transform());
  EXPECT_EQ(KxObjectPoolManager::instance.Get(), manager);  // the first manager keeps it
}

// The ring lasts 0.5 s. After 29 frames it is still short of that; after 31 frames, about 0.517 s
// at 60 frames a second, it must be gone.
TEST_F(ObjectPool, SplashRingLivesItsTimeInPhysicsSteps) {
  kx::GameObject* ring = kx::GameObject::Create("Splash");
  SplashImage* splash = ring->AddComponent<SplashImage>();
  splash->SetImage(3.0f, 0.5f);
  EXPECT_EQ(ring->transform()->localScale(), kx::Vector3(3, 3, 3));
  const kx::Ref<kx::GameObject> handle = ring;
  harness->Step(29);  // 0.483 s: 24 physics steps
  EXPECT_NE(handle.Get(), nullptr);
  harness->Step(2);
  EXPECT_EQ(handle.Get(), nullptr);
}

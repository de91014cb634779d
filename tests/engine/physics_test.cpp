/*
 * Runs small 2D physics scenes frame by frame and checks the callbacks, query results and poses
 * that come out. ContactLog components write what they hear to one shared Journal, and the tests
 * look for exact lines in it through Count. The journal and the physics settings are static state
 * that outlives a test, so the Physics fixture resets both before and after each of its tests,
 * while the plain tests do it by hand. With frames of 0.02 seconds, fifty steps make one second,
 * and the expected distances below follow from that.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace {

using kx::BoxCollider2D;
using kx::CircleCollider2D;
using kx::Collider2D;
using kx::Collision2D;
using kx::GameObject;
using kx::Physics2D;
using kx::Rigidbody2D;
using kx::RigidbodyType2D;
using kx::Vector2;
using kx::Vector3;

// "Receiver:Callback:Other" lines of every ContactLog, in call order.
std::vector<std::string>& Journal() {
  // Built on first use and kept until the process ends, so lines of an earlier scene would be
  // counted unless they are cleared.
  static std::vector<std::string> lines;
  return lines;
}

// Compares whole lines, so both direction and callback matter: "A:CollisionEnter:B" and
// "B:CollisionEnter:A" are counted apart. A line nobody wrote gives 0.
int Count(const std::string& line) {
  int n = 0;
  for (const std::string& l : Journal()) n += l == line ? 1 : 0;
  return n;
}

// Every callback ends in Note, which journals it and checks the state of the world at that moment.
// The two flags only ever flip one way, so a test can read them once at the end and cover the
// whole run.
class ContactLog final : public kx::Component {
 public:
  // Runs after the line is journaled, so a hook that destroys the other object cannot lose the
  // record of the call. May be left empty.
  std::function<void(ContactLog&, const std::string& what, GameObject* other)> hook;
  // Kept so that a test can look at the contact data after the callback has returned.
  Collision2D lastEnter;
  bool calledInsideStep = false;
  // Stays true on an object without a Rigidbody2D, where there is no body pose to compare with.
  bool poseWasWritten = true;

  void OnCollisionEnter2D(const Collision2D& c) override {
    lastEnter = c;
    Note("CollisionEnter", c.gameObject);
  }
  void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.gameObject); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.gameObject); }
  void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter", o->gameObject()); }
  void OnTriggerStay2D(Collider2D* o) override { Note("TriggerStay", o->gameObject()); }
  void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit", o->gameObject()); }

 private:
  void Note(const std::string& what, GameObject* other) {
    // Box2D's world is locked while it steps and must not have bodies added or removed then, so
    // callbacks that may run user code have to come outside the step.
    if (kx::PhysicsWorld::Current()->b2().IsLocked()) calledInsideStep = true;
    if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
      const Vector3 p = transform()->position();
      // Only x is compared, which is enough for the bodies here that move along x. A difference
      // means the callback ran before the step's result reached the Transform.
      if (std::fabs(p.x - rb->position().x) > 1e-5f) poseWasWritten = false;
    }
    Journal().push_back(name() + ":" + what + ":" + other->name());
    if (hook) hook(*this, what, other);
  }
};

GameObject* Make(const char* name, Vector2 at, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({at.x, at.y, 0.0f});
  go->SetLayer(layer);
  return go;
}

// The fields are written after AddComponent has returned, so the body has to honour values set
// once it is already on its object.
Rigidbody2D* AddBody(GameObject* go, RigidbodyType2D type, Vector2 velocity = {}) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->bodyType = type;
  rb->velocity = velocity;
  return rb;
}

// On an object with no body of its own or above it, the collider is static; several tests use that
// for walls and zones.
CircleCollider2D* AddCircle(GameObject* go, float radius, bool trigger = false) {
  auto* c = go->AddComponent<CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = trigger;
  return c;
}

// The size is the full width and height: a {1, 1} box at x = 1 reaches from 0.5 to 1.5.
BoxCollider2D* AddBox(GameObject* go, Vector2 size, bool trigger = false) {
  auto* c = go->AddComponent<BoxCollider2D>();
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

// The harness is a member, so it is already up when the constructor body reloads the settings and
// still up when the destructor body runs.
class Physics : public ::testing::Test {
 protected:
  Physics() {
    kx::PhysicsSettings::Reload();
    Journal().clear();
    // A body at speed 5 therefore moves 0.1 per frame.
    h.SetFrameSeconds(0.02);  // one fixed step per frame
  }
  ~Physics() override {
    Journal().clear();
    kx::PhysicsSettings::Reload();
  }
  kx::test::Harness h;
};

// Two circles of radius 0.5 start 4 apart, so the gap is 3. They close at 10 per second and meet
// after about 0.3 seconds, or 15 steps, well within the limit of 50.
TEST_F(Physics, CollisionCallbacksComeAfterTheStepWithContactData) {
  GameObject* a = Make("A", {-2, 0});
  AddBody(a, RigidbodyType2D::Dynamic, {5, 0});
  AddCircle(a, 0.5f);
  auto* logA = a->AddComponent<ContactLog>();
  GameObject* b = Make("B", {2, 0});
  AddBody(b, RigidbodyType2D::Dynamic, {-5, 0});
  AddCircle(b, 0.5f);
  auto* logB = b->AddComponent<ContactLog>();

  ASSERT_TRUE(h.RunUntil([] { return Count("A:CollisionEnter:B") > 0; }, 50));
  EXPECT_EQ(Count("B:CollisionEnter:A"), 1);
  // Seen from A: the other side, its points, a normal pointing back at A, B's velocity
  // relative to A's before the impact.
  const Collision2D& c = logA->lastEnter;
  EXPECT_EQ(c.gameObject, b);
  EXPECT_EQ(c.collider, b->GetComponent<Collider2D>());
  EXPECT_EQ(c.otherCollider, a->GetComponent<Collider2D>());
  EXPECT_EQ(c.rigidbody, b->GetComponent<Rigidbody2D>());
  // An assertion that stops the test, because GetContact(0) below needs at least one point.
  ASSERT_GE(c.contactCount(), 1u);
  EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(c.GetContact(0).point.x, 0.0f, 0.1f);
  // B's velocity less A's: -5 - 5 = -10. After the impact the velocities have changed, so this has
  // to be taken before it.
  EXPECT_NEAR(c.relativeVelocity.x, -10.0f, 1e-3f);
  // B's own record is mirrored: its normal points back at B, to the right.
  EXPECT_NEAR(logB->lastEnter.GetContact(0).normal.x, 1.0f, 1e-4f);

  // While the circles keep touching, further steps may add stays but no second enter.
  h.Step(3);
  EXPECT_EQ(Count("A:CollisionEnter:B"), 1);
  EXPECT_GE(Count("A:CollisionStay:B"), 2);
  // Driven apart at 0.1 each per step, the circles separate within the three steps that follow.
  a->GetComponent<Rigidbody2D>()->velocity = {-5, 0};
  b->GetComponent<Rigidbody2D>()->velocity = {5, 0};
  h.Step(3);
  EXPECT_EQ(Count("A:CollisionExit:B"), 1);
  EXPECT_EQ(Count("B:CollisionExit:A"), 1);
  EXPECT_FALSE(logA->calledInsideStep || logB->calledInsideStep);
  EXPECT_TRUE(logA->poseWasWritten && logB->poseWasWritten);
}

// A's hook asks for B's destruction while contacts are still being handed out. The object has to
// survive until that dispatch is over, and its removal must still end the contact for A.
TEST_F(Physics, BodyDestroyedFromAContactCallbackGoesAfterTheStep) {
  GameObject* a = Make("A", {-1, 0});
  AddBody(a, RigidbodyType2D::Dynamic, {5, 0});
  AddCircle(a, 0.5f);
  auto* logA = a->AddComponent<ContactLog>();
  GameObject* b = Make("B", {1, 0});
  AddBody(b, RigidbodyType2D::Dynamic, {-5, 0});
  AddCircle(b, 0.5f);
  b->AddComponent<ContactLog>();
  // A Ref reads as null once its object is destroyed, while the plain pointer b would be left
  // dangling.
  kx::Ref<GameObject> bRef = b;
  logA->hook = [](ContactLog&, const std::string& what, GameObject* other) {
    // Only the enter destroys; the exit that follows from B's removal also runs this hook and must
    // not ask again.
    if (what == "CollisionEnter") kx::Object::Destroy(other);
  };

  ASSERT_TRUE(h.RunUntil([] { return Count("A:CollisionEnter:B") > 0; }, 50));
  EXPECT_EQ(bRef.Get(), nullptr);  // gone at the end of that frame
  // B still heard of the contact in the same dispatch, and A heard B leave.
  EXPECT_EQ(Count("B:CollisionEnter:A"), 1);
  EXPECT_EQ(Count("A:CollisionExit:B"), 1);
  // The journal must stop growing: a contact still remembered for the destroyed body would go on
  // adding lines.
  const std::size_t seen = Journal().size();
  h.Step(5);
  EXPECT_EQ(Journal().size(), seen);
}

// A sync looks again only at transforms that moved: a still world adds nothing, a moved static
// shape, a moved parent of a compound body's part and a body moved by hand each count once, and
// what moved still reaches Box2D.
TEST_F(Physics, SyncLooksOnlyAtTransformsThatMoved) {
  // Twenty static boxes, 3 apart at y = -10 and clear of the machine, that should cost a sync
  // nothing while they stand still.
  std::vector<GameObject*> walls;
  for (int i = 0; i < 20; ++i) {
    walls.push_back(Make("wall", {static_cast<float>(i) * 3.0f, -10.0f}));
    AddBox(walls.back(), {1, 1});
  }
  GameObject* machine = Make("machine", {0, 10});
  Rigidbody2D* rb = AddBody(machine, RigidbodyType2D::Kinematic);
  AddBox(machine, {1, 1});
  GameObject* arm = Make("arm", {0, 0});
  arm->transform()->SetParent(machine->transform(), false);
  arm->transform()->SetLocalPosition({2, 0, 0});
  AddBox(arm, {0.5f, 0.5f});
  // Lets everything just created be taken up first, so that the counts below start from a settled
  // world.
  h.Step(2);
  kx::PhysicsWorld& world = *kx::PhysicsWorld::Current();
  // Applies one change, forces one sync and returns how far the world's counter moved, so each
  // expectation stands on its own.
  auto syncs = [&](const std::function<void()>& change) {
    const std::uint64_t before = world.movedTransformSyncs();
    change();
    world.SyncTransforms();
    return world.movedTransformSyncs() - before;
  };
  EXPECT_EQ(syncs([] {}), 0u);
  EXPECT_EQ(syncs([&] { walls[7]->transform()->SetPosition({50, 50, 0}); }), 1u);
  EXPECT_EQ(Physics2D::OverlapPoint({50, 50}), walls[7]->GetComponent<Collider2D>());
  // Setting the same pose again is no move.
  EXPECT_EQ(syncs([&] { walls[7]->transform()->SetPosition({50, 50, 0}); }), 0u);
  // The arm is a part of the machine's body: moved on its own, its shape is rebuilt there.
  EXPECT_EQ(syncs([&] { arm->transform()->SetLocalPosition({0, 3, 0}); }), 1u);
  // The arm's local (0, 3) on the machine at (0, 10) gives (0, 13).
  EXPECT_EQ(Physics2D::OverlapPoint({0, 13}), arm->GetComponent<Collider2D>());
  // The machine moved by hand: its body and both shapes on it look again.
  EXPECT_EQ(syncs([&] { machine->transform()->SetPosition({-20, 10, 0}); }), 3u);
  EXPECT_EQ(Physics2D::OverlapPoint({-20, 13}), arm->GetComponent<Collider2D>());
  EXPECT_NEAR(rb->position().x, -20.0f, 1e-5f);
  // The hand-made moves were used up by their own syncs; nothing is counted twice.
  EXPECT_EQ(syncs([] {}), 0u);
}

// Runs each row in an engine of its own: A flies at a static B, and the layers of the two decide
// whether it stops there or passes.
TEST(PhysicsLayers, LayerTableDecidesWhichPairsTouch) {
  struct Case {
    int layerA, layerB;
    bool ignore;
    bool touch;
  };
  // The fourth row swaps the layers while the ignore call below still names 25 first, so it checks
  // that the table works in both directions.
  const Case cases[] = {{25, 25, false, true},
                        {25, 26, false, true},
                        {25, 26, true, false},
                        {26, 25, true, false},
                        {25, 25, true, false}};
  for (const Case& k : cases) {
    kx::test::Harness local;
    local.SetFrameSeconds(0.02);
    // Reloaded for each row, so that a pair ignored by one row does not decide the next.
    kx::PhysicsSettings::Reload();
    Journal().clear();
    if (k.ignore) Physics2D::IgnoreLayerCollision(25, k.layerA == k.layerB ? 25 : 26);
    GameObject* a = Make("A", {-1, 0}, k.layerA);
    AddBody(a, RigidbodyType2D::Dynamic, {5, 0});
    AddCircle(a, 0.5f);
    a->AddComponent<ContactLog>();
    GameObject* b = Make("B", {1, 0}, k.layerB);
    AddCircle(b, 0.5f);  // static
    // The gap between the circles is 1 and A covers 0.1 per step, so contact is due after about
    // ten of the twenty steps.
    local.Step(20);
    EXPECT_EQ(Count("A:CollisionEnter:B") > 0, k.touch)
        << "layers " << k.layerA << " and " << k.layerB << (k.ignore ? " ignored" : "");
    // A body that passes through keeps going.
    if (!k.touch) {
      EXPECT_GT(a->transform()->position().x, 1.0f);
    }
  }
  // A plain TEST has no fixture to do this cleanup.
  Journal().clear();
  kx::PhysicsSettings::Reload();
}

// A contact-only pair is reported like any contact, but nothing is pushed: a dashing machine
// strikes what it drives through.
TEST(PhysicsLayers, ContactOnlyPairsReportWithoutPushing) {
  kx::test::ScratchContent content;
  // Written before the reload that has to pick it up. Gravity is zero so that A flies straight
  // along x.
  content.Write("project/physics.json", R"({ "gravity": [0, 0], "contactOnly": [[25, 26]] })");
  kx::PhysicsSettings::Reload();
  {
    kx::test::Harness local;
    local.SetFrameSeconds(0.02);
    Journal().clear();
    // The file lists the pair as [25, 26]; asking in the other order must give the same answer.
    EXPECT_TRUE(kx::PhysicsSettings::LayersContactOnly(26, 25));
    EXPECT_FALSE(kx::PhysicsSettings::LayersContactOnly(25, 25));
    GameObject* a = Make("A", {-1, 0}, 25);
    AddBody(a, RigidbodyType2D::Dynamic, {5, 0});
    AddCircle(a, 0.5f);
    a->AddComponent<ContactLog>();
    GameObject* b = Make("B", {1, 0}, 26);
    AddCircle(b, 0.5f);
    // On A's own layer, so this pair is solid. Its left face is at 4 - 0.25 = 3.75, which stops
    // A's centre near 3.25.
    GameObject* wall = Make("Wall", {4, 0}, 25);
    AddBox(wall, {0.5f, 4});
    // Unhindered, A would travel 5 units and end at x = 4, beyond the upper bound below, so that
    // bound shows that the wall really stopped it.
    local.Step(50);
    EXPECT_EQ(Count("A:CollisionEnter:B"), 1);
    EXPECT_EQ(Count("A:CollisionEnter:Wall"), 1);
    // Through B, stopped by the wall of an ordinary pair.
    EXPECT_GT(a->transform()->position().x, 1.5f);
    EXPECT_LT(a->transform()->position().x, 3.6f);
  }
  Journal().clear();
  kx::PhysicsSettings::Reload();
}

// A starts 0.1 deep in B's left face (-0.9 + 0.5 = -0.4 against -0.5) and has no velocity of its
// own, so the exit comes from the layer change and not from A flying away.
TEST_F(Physics, MovingToAnIgnoredLayerMidContactEndsTheContact) {
  Physics2D::IgnoreLayerCollision(25, 26);
  GameObject* a = Make("A", {-0.9f, 0}, 25);
  AddBody(a, RigidbodyType2D::Dynamic);
  AddCircle(a, 0.5f);
  a->AddComponent<ContactLog>();
  GameObject* b = Make("B", {0, 0}, 25);
  AddBox(b, {1, 1});
  h.Step(2);
  ASSERT_EQ(Count("A:CollisionEnter:B"), 1);
  b->SetLayer(26);
  h.Step(2);
  EXPECT_EQ(Count("A:CollisionExit:B"), 1);
}

// A row of shapes along the x axis: c4 covers -0.7 to 0.3, c1 -0.5 to 0.5, c2 and c5 both 0.5 to
// 1.5, c3 2.5 to 3.5. c4 lies furthest left but is made fourth, so creation order and distance
// order differ, and the twins c2 and c5 test ties.
class Queries : public Physics {
 protected:
  Queries() {
    c1 = Place("c1", {0, 0}, 8, 0.5f);
    c2 = PlaceBox("c2", {1, 0}, 9);
    c3 = Place("c3", {3, 0}, 8, 0.5f);
    c4 = Place("c4", {-0.2f, 0}, 8, 0.5f);
    c5 = PlaceBox("c5", {1, 0}, 9);  // same place as c2, made later
    // No step runs before the queries, so the new shapes are brought into the physics world here.
    Physics2D::SyncTransforms();
  }
  Collider2D* Place(const char* n, Vector2 at, int layer, float r) {
    return AddCircle(Make(n, at, layer), r);
  }
  Collider2D* PlaceBox(const char* n, Vector2 at, int layer) {
    return AddBox(Make(n, at, layer), {1, 1});
  }
  // Turns results into object names in the order given, so that one comparison checks both content
  // and order.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->name());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<kx::RaycastHit2D>& hs) {
    std::vector<std::string> out;
    for (const kx::RaycastHit2D& hit : hs) out.push_back(hit.collider->name());
    return out;
  }
  Collider2D *c1, *c2, *c3, *c4, *c5;
};

using List = std::vector<std::string>;

TEST_F(Queries, OverlapsAreMaskedAndInCreationOrder) {
  // Bit n of a mask stands for layer n.
  const kx::LayerMask only8{1u << 8};
  const kx::LayerMask only9{1u << 9};
  // The circle reaches x = 1.2: past the boxes' left face at 0.5, short of c3 at 2.5.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.2f)), (List{"c1", "c2", "c4", "c5"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.2f, only8)), (List{"c1", "c4"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.2f, only9)), (List{"c2", "c5"}));
  // c2 and c5 match equally well; the one made first is returned.
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.2f, only9), c2);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (List{"c1", "c4"}));
  // x = 2 lies in the gap between the boxes, which end at 1.5, and c3, which begins at 2.5.
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  // The query box covers 1.5 to 3.5 and so only meets the right face of c2 and c5, which is enough
  // to be found.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({2.5f, 0}, {2, 0.5f}, 0)), (List{"c2", "c3", "c5"}));
  // Turned a quarter, the long box covers nothing but c3.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({3, 0}, {2, 0.5f}, 90)), (List{"c3"}));
  EXPECT_EQ(Physics2D::OverlapCircle({0, 5}, 1), nullptr);
  // A disabled collider is not found.
  c4->SetEnabled(false);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (List{"c1"}));
}

// From x = -5 the near faces are 4.3 (c4), 4.5 (c1), 5.5 (c2 and c5) and 7.5 (c3) away. The tie at
// 5.5 falls back to creation order.
TEST_F(Queries, RaysAreOrderedByDistanceThenCreationAndMasked) {
  const std::vector<kx::RaycastHit2D> all = Physics2D::RaycastAll({-5, 0}, {1, 0});
  EXPECT_EQ(Names(all), (List{"c4", "c1", "c2", "c5", "c3"}));
  ASSERT_EQ(all.size(), 5u);
  EXPECT_NEAR(all[0].distance, 4.3f, 1e-4f);
  EXPECT_NEAR(all[2].point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(all[2].normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(Names(Physics2D::RaycastAll({-5, 0}, {2, 0}, 10, kx::LayerMask{1u << 9})),
            (List{"c2", "c5"}));
  const kx::RaycastHit2D first = Physics2D::Raycast({-5, 0}, {1, 0}, 10);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.collider.Get(), c4);
  // The share of the ray's length used up at the hit: 4.3 / 10.
  EXPECT_NEAR(first.fraction, 0.43f, 1e-4f);
  // Ends at x = -1, before c4's face at -0.7.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.0f));  // too short
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {-1, 0}));
  EXPECT_FALSE(Physics2D::Raycast({-5, 2}, {1, 0}));
}

// The origin lies inside both c1 and c4, which makes the start of the ray matter.
TEST_F(Queries, FirstHitRayCanSkipTheCollidersHoldingItsStart) {
  // On: the shapes around the origin are hit at once, against the ray.
  const kx::RaycastHit2D inside = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(inside);
  // c1 and c4 are both hit at distance 0, so creation order decides again.
  EXPECT_EQ(inside.collider.Get(), c1);
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_NEAR(inside.normal.x, -1.0f, 1e-6f);
  // Off: they are skipped and the first shape ahead is hit.
  Physics2D::SetQueriesStartInColliders(false);
  const kx::RaycastHit2D ahead = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead.collider.Get(), c2);
  EXPECT_NEAR(ahead.distance, 0.5f, 1e-4f);
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), (List{"c2", "c5", "c3"}));
}

// The mover advances 0.2 per step, 12 units in 60 steps, and so crosses the zone from -1 to 1
// completely: one enter, some stays and one exit.
TEST_F(Physics, TriggersReportEnterStayAndExitAlsoWhenSwitchedOff) {
  GameObject* zone = Make("Zone", {0, 0});
  AddBox(zone, {2, 2}, /*trigger=*/true);  // no body: static
  zone->AddComponent<ContactLog>();
  GameObject* mover = Make("Mover", {-3, 0});
  AddBody(mover, RigidbodyType2D::Kinematic, {10, 0});
  AddCircle(mover, 0.25f);
  mover->AddComponent<ContactLog>();

  h.Step(60);
  EXPECT_EQ(Count("Mover:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
  EXPECT_GE(Count("Mover:TriggerStay:Zone"), 1);
  EXPECT_EQ(Count("Mover:TriggerExit:Zone"), 1);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);
  EXPECT_EQ(Count("Mover:CollisionEnter:Zone"), 0);
  // A trigger pushes nothing: the kinematic body kept its speed.
  EXPECT_NEAR(mover->GetComponent<Rigidbody2D>()->velocity.x, 10.0f, 1e-4f);

  // Back inside, then the zone is switched off: the mover hears it leave at once.
  mover->GetComponent<Rigidbody2D>()->velocity = {};
  mover->transform()->SetPosition({0, 0, 0});
  h.Step(2);
  ASSERT_EQ(Count("Mover:TriggerEnter:Zone"), 2);
  zone->SetActive(false);
  // Checked with no step in between: switching the zone off has to send the exit by itself.
  EXPECT_EQ(Count("Mover:TriggerExit:Zone"), 2);
  h.Step(2);
  // Still the last line after two more steps, so no stay or new enter followed the exit.
  EXPECT_EQ(Journal().back(), "Mover:TriggerExit:Zone");
}

TEST_F(Physics, WeldedBodyAndChildCollidersMoveWithTheirParent) {
  GameObject* parent = Make("Parent", {0, 0});
  Rigidbody2D* prb = AddBody(parent, RigidbodyType2D::Dynamic, {2, 0});
  prb->freezeRotation = true;  // the off-centre weld would turn the pair otherwise
  AddBox(parent, {1, 1});
  // A collider on a child object without a body of its own belongs to the parent's body.
  GameObject* child = Make("Child", {0, 1});
  child->transform()->SetParent(parent->transform());
  BoxCollider2D* childBox = AddBox(child, {0.5f, 0.5f});
  // Holds before any step has run: the owning body is found up the hierarchy.
  EXPECT_EQ(childBox->attachedRigidbody(), prb);
  // A separate body welded to the parent.
  GameObject* welded = Make("Welded", {1, 0});
  AddBody(welded, RigidbodyType2D::Dynamic);
  AddCircle(welded, 0.25f);
  auto* joint = welded->AddComponent<kx::FixedJoint2D>();
  // No offset is given; the weld keeps the bodies as they stand, 1 apart along x.
  joint->connectedBody = prb;

  h.Step(50);  // one second
  const Vector3 p = parent->transform()->position();
  const Vector3 w = welded->transform()->position();
  // A loose bound, because the welded body starts at rest and takes part of the parent's momentum,
  // leaving the pair slower than 2.
  EXPECT_GT(p.x, 0.5f);
  EXPECT_NEAR(w.x - p.x, 1.0f, 0.02f);
  EXPECT_NEAR(w.y - p.y, 0.0f, 0.02f);
  EXPECT_NEAR(childBox->bounds().center.x, p.x, 1e-3f);
  EXPECT_NEAR(childBox->bounds().center.y, p.y + 1.0f, 1e-3f);
}

TEST_F(Physics, BodiesFollowMovesTeleportsAndFieldChanges) {
  GameObject* k = Make("K", {0, 0});
  Rigidbody2D* rb = AddBody(k, RigidbodyType2D::Kinematic);
  AddCircle(k, 0.5f);
  // Both moves are requests carried out by the next step, so the pose is checked after it.
  rb->MovePosition({1, 0});
  rb->MoveRotation(90);
  h.Step();
  EXPECT_NEAR(k->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(k->transform()->rotation(), 90.0f, 1e-3f);
  EXPECT_EQ(rb->velocity, (Vector2{0, 0}));  // a scripted move leaves the velocity alone
  // Moving the Transform teleports the body.
  k->transform()->SetPosition({5, 5, 2});
  h.Step();
  EXPECT_NEAR(rb->position().x, 5.0f, 1e-5f);
  EXPECT_EQ(k->transform()->position().z, 2.0f);  // z is the Transform's own
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), k->GetComponent<Collider2D>());
  // A dynamic body under world gravity, scaled by its own factor.
  GameObject* d = Make("D", {20, 0});
  Rigidbody2D* drb = AddBody(d, RigidbodyType2D::Dynamic);
  AddCircle(d, 0.5f);
  Physics2D::SetGravity({0, -10});
  drb->gravityScale = 0.5f;
  h.Step(50);
  // Gravity -10 times the scale 0.5 over one second gives -5.
  EXPECT_NEAR(drb->velocity.y, -5.0f, 0.05f);
  // An impulse changes the velocity at once, by 5 / 1, which cancels the fall without another
  // step.
  drb->AddForce({0, 5}, kx::ForceMode2D::Impulse);  // mass 1
  EXPECT_NEAR(drb->velocity.y, 0.0f, 0.05f);
}

// The values differ from what a new component is given by the helpers, and the clone is checked
// for the links between its own parts too.
TEST_F(Physics, ClonesCarryTheStoredFieldsOfBodiesAndColliders) {
  GameObject* original = Make("Shot", {0, 0});
  Rigidbody2D* rb = AddBody(original, RigidbodyType2D::Kinematic);
  rb->gravityScale = 0.0f;
  rb->freezeRotation = true;
  CircleCollider2D* c = AddCircle(original, 0.3f, /*trigger=*/true);
  c->offset = {0.1f, 0};
  GameObject* clone = kx::Object::Instantiate(original, Vector3{4, 0, 0}, 0.0f);
  ASSERT_NE(clone, nullptr);
  auto* crb = clone->GetComponent<Rigidbody2D>();
  auto* cc = clone->GetComponent<CircleCollider2D>();
  ASSERT_TRUE(crb != nullptr && cc != nullptr);
  EXPECT_EQ(crb->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(crb->freezeRotation);
  EXPECT_TRUE(cc->isTrigger);
  EXPECT_EQ(cc->radius, 0.3f);
  // The clone's collider must belong to the clone's body, not to the original's.
  EXPECT_EQ(cc->attachedRigidbody(), crb);
  h.Step();
  // The clone's x of 4 plus the copied offset of 0.1.
  EXPECT_NEAR(cc->bounds().center.x, 4.1f, 1e-4f);
}

}  // namespace

namespace {

// A contact is delivered to the object holding the collider and also to the object holding its
// body, while the other side hears of the collider's object.
TEST_F(Physics, ContactsOfAChildColliderReachTheBodysObjectToo) {
  GameObject* zone = Make("Zone", {0, 0});
  AddBox(zone, {2, 2}, /*trigger=*/true);
  zone->AddComponent<ContactLog>();
  GameObject* body = Make("Body", {-3, 0});
  AddBody(body, RigidbodyType2D::Kinematic, {10, 0});
  body->AddComponent<ContactLog>();
  GameObject* part = Make("Part", {-3, 0.5f});
  // The part keeps its world position here. Were (-3, 0.5) taken as local, it would start at x =
  // -6 and not reach the zone in ten steps.
  part->transform()->SetParent(body->transform());
  AddCircle(part, 0.25f);
  part->AddComponent<ContactLog>();
  // The part goes from x = -3 to about -1, where its circle is over the zone's left edge at -1 but
  // has not left again.
  h.Step(10);
  EXPECT_EQ(Count("Part:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Body:TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Zone:TriggerEnter:Part"), 1);
  EXPECT_NEAR(part->transform()->position().y, 0.5f, 1e-5f);  // carried by the body
}

}  // namespace

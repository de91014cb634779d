#pragma once
// The engine system behind engine/physics: one Box2D world per Engine, stepped once per fixed
// step. Internal to engine/physics; game code uses the components and Physics2D.
//
// Per fixed step (PhysicsStep): changed fields, moved Transforms and layer changes are pushed
// to Box2D; the world steps; bodies write their poses back. Box2D's contact callbacks only
// record begin / end in a buffer. AfterFixedStep then turns the buffer into OnCollision*2D /
// OnTrigger*2D calls (Enter and Exit as contacts began and ended, Stay for pairs that touched
// before and still do), so no game code ever runs inside the step and no body is made or
// removed there.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/vector2.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace kx {

class Collider2D;
class FixedJoint2D;
class Rigidbody2D;
struct RaycastHit2D;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The physics world of the running engine, or null.
  static PhysicsWorld* Current();

  void PhysicsStep(float fixedDeltaTime) override;
  void AfterFixedStep() override;

  b2World& b2() { return *world_; }
  /// Pushes pending changes (fields, moved Transforms, layers) to Box2D.
  void SyncTransforms();
  /// Physics2D calls this before each query when autoSyncTransforms is on.
  void SyncForQuery();

  // --- components register here (outside the step only) ------------------------------------
  void AddBody(Rigidbody2D& body);
  /// `quiet`: from a destructor; no Exit calls, no re-attaching of the colliders.
  void RemoveBody(Rigidbody2D& body, bool quiet = false);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider, bool quiet = false);
  void AddJoint(FixedJoint2D& joint);
  void RemoveJoint(FixedJoint2D& joint);
  /// Makes the collider's fixtures again (and moves it to its current body).
  void RebuildCollider(Collider2D& collider);
  /// Pushes a body's pose to Box2D now (teleports).
  void TeleportBody(Rigidbody2D& body);
  bool AreTouching(const Collider2D& a, const Collider2D& b) const;

  // --- queries (Physics2D) -------------------------------------------------------------------
  /// Colliders whose shape overlaps `shape` at `xf`, masked and sorted by creation.
  std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, std::uint32_t mask);
  std::vector<Collider2D*> OverlapPoint(Vector2 point, std::uint32_t mask);
  std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance,
                                    std::uint32_t mask, bool firstOnly);

  /// Fixed steps run so far (tests and tools).
  std::uint64_t stepCount() const { return stepCount_; }
  /// Colliders and bodies whose Transform was looked at again by a sync because it moved (tests
  /// and tools: a sync of a still world adds nothing).
  std::uint64_t movedTransformSyncs() const { return movedSyncs_; }

 private:
  struct Callbacks;
  struct RawEvent;
  struct Pair;
  /// Which of a contact's calls is being delivered.
  enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

  void SyncAll(float dt, bool stepping);
  void SyncColliderIn(Collider2D& c);
  void SyncBodyIn(Rigidbody2D& rb, float dt, bool stepping);
  void SyncJointIn(FixedJoint2D& j);
  void SyncBodyOut(Rigidbody2D& rb);
  void ApplyBodySettings(Rigidbody2D& rb);
  void ApplyMass(Rigidbody2D& rb);
  void BuildFixtures(Collider2D& c);
  void DestroyFixtures(Collider2D& c);
  void DestroyJoint(FixedJoint2D& j);
  void BuildJoint(FixedJoint2D& j);
  void ForgetJoint(FixedJoint2D& j);
  static std::uint32_t SerialOf(const Collider2D& c);
  Rigidbody2D* FindBodyFor(const Collider2D& c) const;
  bool AcceptForQuery(const b2Fixture* f, std::uint32_t mask) const;
  /// Ends every touching pair of `c`, appending their Exit events to `out`.
  void TakePairs(Collider2D& c, std::vector<RawEvent>& out);
  void DeliverAll(const std::vector<RawEvent>& exits);
  void Deliver(const RawEvent& e, ContactPhase phase);
  std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) const;
  void ErasePair(std::size_t index);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  b2Body* ground_ = nullptr;  // anchor of joints without a connected body
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<FixedJoint2D*> joints_;
  std::vector<RawEvent> events_;        // filled by Box2D during the step
  std::vector<RawEvent> dispatching_;   // being delivered
  std::vector<RawEvent> pendingExits_;  // pairs ended before the step, sent after it
  std::vector<std::uint64_t> stayKeys_;
  std::vector<Pair> pairs_;  // touching collider pairs, dense
  std::unordered_map<std::uint64_t, std::uint32_t> pairIndex_;
  std::vector<std::vector<Rigidbody2D*>> byDepth_;  // write-back order scratch
  std::uint32_t tableVersion_ = 0;
  std::uint64_t stepCount_ = 0;
  std::uint64_t movedSyncs_ = 0;
  bool suppressEnds_ = false;
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace kx

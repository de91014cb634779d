/*
 * Owns the Box2D world and ties components to its bodies, fixtures and joints. Components are
 * registered in three lists, and each remembers its slot so it can be removed without a search.
 * Bodies and colliders get their Box2D objects on registration, while joints wait for the next
 * sync. When fixtures are replaced, the touching pairs are taken first, then the old fixtures go,
 * new ones are built, and the body's type and mass are worked out again. The built and synced
 * values stored along the way are what the sync code compares against.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

#include "engine/core/debug.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

using namespace physics_detail;

namespace {

PhysicsWorld*& CurrentSlot() {
  static PhysicsWorld* current = nullptr;
  return current;
}

}  // namespace

KX_ENGINE_SYSTEM(PhysicsWorld)

// ----- the world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(ToB2(PhysicsSettings::Get().gravity))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
  // Box2D keeps these as raw pointers, so callbacks_ has to live as long as the world uses it.
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  b2BodyDef def;
  // A default body is static at the origin. BuildJoint uses it as the other end of a joint with no
  // connected body.
  ground_ = world_->CreateBody(&def);
  // Gravity and table are current at this point; noting the version spares the first sync a
  // needless refilter.
  tableVersion_ = PhysicsSettings::tableVersion();
  // Remembered so that the destructor can make the earlier world current again.
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Components still registered (an engine torn down without unloading) forget their bodies.
  for (Rigidbody2D* rb : bodies_) {
    // With these cleared, a later RemoveBody, RemoveCollider or RemoveJoint for the component
    // returns early instead of touching freed Box2D objects.
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->slot_ = 0xffffffffu;
  }
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->body_ = c->ownBody_ = nullptr;
    c->attached_ = nullptr;
    c->fixtures_.clear();
    c->slot_ = 0xffffffffu;
  }
  for (FixedJoint2D* j : joints_) {
    j->world_ = nullptr;
    j->joint_ = nullptr;
    j->slot_ = 0xffffffffu;
  }
  suppressEnds_ = true;
  // Destroyed explicitly here, while the callbacks it points to still exist.
  world_.reset();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

PhysicsWorld* PhysicsWorld::Current() {
  return CurrentSlot();
}

std::uint32_t PhysicsWorld::SerialOf(const Collider2D& c) {
  return c.serial_;
}

// Drops the pointers without destroying anything in Box2D. The null joint_ makes SyncJointIn build
// a new one while the component stays registered.
void PhysicsWorld::ForgetJoint(FixedJoint2D& j) {
  j.joint_ = nullptr;
  j.builtSelf_ = j.builtOther_ = nullptr;
}

// ----- registration ------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  // A second registration is ignored, so a component has at most one body.
  if (rb.body_ != nullptr) return;
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const float r = t->rotation();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = {p.x, p.y};
  def.angle = r * kDegToRad;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  rb.slot_ = static_cast<std::uint32_t>(bodies_.size());
  bodies_.push_back(&rb);
  // applied_ must describe the body as just created, static and enabled, because ApplyBodySettings
  // sends only the differences. If it claimed the wanted type already, the body would stay static.
  rb.applied_ = {};
  rb.applied_.bodyType = RigidbodyType2D::Static;
  rb.applied_.simulated = true;
  rb.colliderCount_ = rb.triggerCount_ = 0;
  rb.massDirty_ = true;
  rb.syncedPosition_ = rb.b2Position_ = {p.x, p.y};
  rb.syncedRotation_ = rb.b2Angle_ = r;
  rb.syncedVelocity_ = {};
  rb.syncedAngularVelocity_ = 0.0f;
  rb.hasMove_ = rb.hasTurn_ = false;
  ApplyBodySettings(rb);
  // Set after the real type is in place, since Box2D ignores velocities given to a static body.
  rb.body_->SetLinearVelocity(ToB2(rb.velocity));
  rb.body_->SetAngularVelocity(rb.angularVelocity * kDegToRad);
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngularVelocity_ = rb.angularVelocity;
  // Claim the colliders below that now belong to this body.
  std::vector<RawEvent> exits;
  std::vector<Ref<Collider2D>> moving;
  // This body is already registered, so FindBodyFor can return it. A collider below with a nearer
  // body of its own keeps that one.
  for (Collider2D* c : rb.GetComponentsInChildren<Collider2D>())
    if (c->world_ == this && c->attached_ != &rb && FindBodyFor(*c) == &rb) moving.emplace_back(c);
  for (const Ref<Collider2D>& ref : moving) {
    if (Collider2D* c = ref.Get()) {
      TakePairs(*c, exits);
      DestroyFixtures(*c);
      BuildFixtures(*c);
    }
  }
  // Needed a second time: the claimed colliders changed the counts, and a body with nothing but
  // triggers gets another Box2D type.
  ApplyBodySettings(rb);
  ApplyMass(rb);
  // Exits go out last, when body, fixtures and mass agree again.
  DeliverAll(exits);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool quiet) {
  if (rb.body_ == nullptr) return;
  std::vector<RawEvent> exits;
  std::vector<Ref<Collider2D>> moving;
  // Collected before anything is destroyed, because DestroyFixtures clears the attached_ field
  // tested here.
  for (Collider2D* c : colliders_)
    if (c->attached_ == &rb) moving.emplace_back(c);
  for (const Ref<Collider2D>& ref : moving) {
    if (Collider2D* c = ref.Get()) {
      TakePairs(*c, exits);
      DestroyFixtures(*c);
    }
  }
  suppressEnds_ = true;
  // Destroying a body also frees its fixtures, so the colliders had to give theirs up first or
  // they would keep dangling pointers.
  world_->DestroyBody(rb.body_);  // joints on it say goodbye
  suppressEnds_ = false;
  // Cleared before the rebuild below, so that FindBodyFor passes over this body and looks further
  // up.
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  const std::uint32_t slot = rb.slot_;
  // The last entry fills the gap: removing slot 1 of 4 moves entry 3 to slot 1. The list order is
  // not kept. If rb is itself the last entry, it is assigned to itself and then popped, which is
  // why its slot_ is reset after that.
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();
  rb.slot_ = 0xffffffffu;
  if (quiet) return;
  // Colliders that stay in the scene fall back to a body further up, or to static.
  for (const Ref<Collider2D>& ref : moving) {
    Collider2D* c = ref.Get();
    if (c != nullptr && c->world_ == this && c->isActiveAndEnabled() &&
        c->gameObject()->activeInHierarchy())
      BuildFixtures(*c);
  }
  DeliverAll(exits);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c.world_ != nullptr) return;
  c.world_ = this;
  c.slot_ = static_cast<std::uint32_t>(colliders_.size());
  colliders_.push_back(&c);
  // Finds the body, if there is one, and raises its counts, so the settings and mass below must
  // come after it.
  BuildFixtures(c);
  if (Rigidbody2D* rb = c.attached_) {
    ApplyBodySettings(*rb);
    ApplyMass(*rb);
  }
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool quiet) {
  if (c.world_ != this) return;
  std::vector<RawEvent> exits;
  TakePairs(c, exits);
  // Noted now because DestroyFixtures clears attached_.
  Rigidbody2D* rb = c.attached_;
  DestroyFixtures(c);
  // DestroyFixtures keeps the collider's own body for reuse; on removal it has to go as well.
  if (c.ownBody_ != nullptr) {
    suppressEnds_ = true;
    world_->DestroyBody(c.ownBody_);
    suppressEnds_ = false;
    c.ownBody_ = nullptr;
  }
  if (rb != nullptr && rb->body_ != nullptr && !quiet) {
    ApplyBodySettings(*rb);
    ApplyMass(*rb);
  }
  const std::uint32_t slot = c.slot_;
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = slot;
  colliders_.pop_back();
  c.slot_ = 0xffffffffu;
  c.world_ = nullptr;
  if (!quiet) DeliverAll(exits);
}

void PhysicsWorld::AddJoint(FixedJoint2D& j) {
  if (j.world_ != nullptr) return;
  j.world_ = this;
  j.slot_ = static_cast<std::uint32_t>(joints_.size());
  // No Box2D joint is made yet. SyncJointIn builds it at the next sync, once colliders and bodies
  // are up to date.
  joints_.push_back(&j);
}

void PhysicsWorld::RemoveJoint(FixedJoint2D& j) {
  if (j.world_ != this) return;
  DestroyJoint(j);
  const std::uint32_t slot = j.slot_;
  joints_[slot] = joints_.back();
  joints_[slot]->slot_ = slot;
  joints_.pop_back();
  j.slot_ = 0xffffffffu;
  j.world_ = nullptr;
}

// Does at once what SyncColliderIn does during a sync. The mass is applied and the exits are
// delivered before returning, instead of being left for the step.
void PhysicsWorld::RebuildCollider(Collider2D& c) {
  if (c.world_ != this) return;
  std::vector<RawEvent> exits;
  TakePairs(c, exits);
  Rigidbody2D* old = c.attached_;
  DestroyFixtures(c);
  BuildFixtures(c);
  for (Rigidbody2D* rb : {old, c.attached_}) {
    if (rb != nullptr && rb->body_ != nullptr) {
      ApplyBodySettings(*rb);
      ApplyMass(*rb);
    }
  }
  DeliverAll(exits);
}

// Walks from the collider's own object towards the root and returns the nearest body registered in
// this world. A Rigidbody2D that is not registered is passed over, and null means the collider
// needs a body of its own.
Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& c) const {
  for (const GameObject* o = c.gameObject(); o != nullptr;) {
    for (const auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb != nullptr && rb->body_ != nullptr && rb->world_ == this) return rb;
    }
    Transform* parent = o->transform()->parent();
    o = parent != nullptr ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

// ----- shapes ------------------------------------------------------------------------------

namespace {

// Maps a collider's local shapes into the frame of the Box2D body that carries them.
class FixtureSink final : public Collider2D::ShapeSink {
 public:
  // Keeps references to the transform, the body and the output list, so it must not outlive the
  // call that fills them. The definition is copied, as Add changes its shape pointer.
  FixtureSink(const Transform& shapeSpace, Vector2 framePos, float frameRotDeg, b2Body& body,
              b2FixtureDef def, std::vector<b2Fixture*>& out)
      : space_(shapeSpace),
        framePos_(framePos),
        frameRot_(frameRotDeg * kDegToRad),
        body_(body),
        def_(def),
        out_(out) {
    const Vector3 s = shapeSpace.lossyScale();
    // A circle cannot become an ellipse, so the larger axis wins: scale (2, -3) turns radius 0.5
    // into 1.5. The absolute values allow for mirrored objects.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
  }

  void Circle(Vector2 c, float r) override {
    const float radius = r * radiusScale_;
    // The negated test also refuses NaN. A refused shape adds no fixture, and the collider stays
    // registered without it.
    if (!(radius > b2_linearSlop * 0.5f) || !std::isfinite(radius)) return;
    b2CircleShape shape;
    shape.m_p = ToFrame(c);
    shape.m_radius = radius;
    Add(shape);
  }

  void Polygon(const Vector2* points, int count) override {
    // The upper limit also protects the fixed array below.
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
      v[i] = ToFrame(points[i]);
      if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return;
    }
    // Box2D rejects slivers (it would put a default box in their place).
    if (std::fabs(Area2(v, count)) < 4.0f * b2_linearSlop * b2_linearSlop) return;
    // Box2D merges points closer than half the linear slop, which could leave too few corners. One
    // such pair drops the whole polygon.
    for (int i = 0; i < count; ++i)
      for (int k = i + 1; k < count; ++k)
        if (b2DistanceSquared(v[i], v[k]) < 0.25f * b2_linearSlop * b2_linearSlop) return;
    b2PolygonShape shape;
    shape.Set(v, count);
    Add(shape);
  }

 private:
  // Goes from local to world, then into the body's frame: with the frame at (5, 1) and no
  // rotation, world point (6, 3) becomes (1, 2). The frame has no scale, so the collider's scale
  // ends up in the points themselves.
  b2Vec2 ToFrame(Vector2 local) const {
    const Vector3 w = space_.TransformPoint(Vector3(local.x, local.y, 0.0f));
    return ToB2(Rotate(Vector2{w.x, w.y} - framePos_, -frameRot_));
  }
  void Add(const b2Shape& shape) {
    // CreateFixture clones the shape, so a pointer to the caller's local is enough.
    def_.shape = &shape;
    out_.push_back(body_.CreateFixture(&def_));
  }

  const Transform& space_;
  Vector2 framePos_;
  float frameRot_;
  float radiusScale_ = 1.0f;
  b2Body& body_;
  b2FixtureDef def_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace

// Picks the Box2D body that carries the collider, creates the fixtures in that body's frame and
// records the values they were built from. Existing fixtures must be destroyed first, or they
// would stay on their body and be counted twice.
void PhysicsWorld::BuildFixtures(Collider2D& c) {
  Rigidbody2D* rb = FindBodyFor(c);
  Transform* ct = c.transform();
  const Vector3 cp = ct->position();
  const float cr = ct->rotation();
  Vector2 framePos{cp.x, cp.y};
  float frameRot = cr;
  b2Body* target = nullptr;
  if (rb != nullptr) {
    // A collider that now belongs to a Rigidbody2D no longer needs its own body.
    if (c.ownBody_ != nullptr) {
      suppressEnds_ = true;
      world_->DestroyBody(c.ownBody_);
      suppressEnds_ = false;
      c.ownBody_ = nullptr;
    }
    const Vector3 bp = rb->transform()->position();
    framePos = {bp.x, bp.y};
    frameRot = rb->transform()->rotation();
    target = rb->body_;
  } else {
    // A trigger without a body still has to meet kinematic shapes, which Box2D pairs only
    // with dynamic bodies: it sits on a dynamic body that never moves.
    const b2BodyType want = c.isTrigger ? b2_dynamicBody : b2_staticBody;
    // Toggling isTrigger asks for the other body type, and the body is replaced instead of
    // converted.
    if (c.ownBody_ != nullptr && c.ownBody_->GetType() != want) {
      suppressEnds_ = true;
      world_->DestroyBody(c.ownBody_);
      suppressEnds_ = false;
      c.ownBody_ = nullptr;
    }
    if (c.ownBody_ == nullptr) {
      b2BodyDef def;
      def.type = want;
      def.position = {cp.x, cp.y};
      def.angle = cr * kDegToRad;
      // Without gravity and rotation, the dynamic body under a lone trigger stays where it is put.
      def.gravityScale = 0.0f;
      def.fixedRotation = true;
      c.ownBody_ = world_->CreateBody(&def);
    } else {
      c.ownBody_->SetTransform({cp.x, cp.y}, cr * kDegToRad);
    }
    c.syncedPosition_ = framePos;
    c.syncedRotation_ = cr;
    target = c.ownBody_;
  }
  c.attached_ = rb;
  c.body_ = target;
  b2FixtureDef def;
  // Any positive density would do for a Rigidbody2D, as ApplyMass scales the total to the wanted
  // mass. An equal density shares that mass out by area.
  def.density = 1.0f;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  FixtureSink sink(*ct, framePos, frameRot, *target, def, c.fixtures_);
  c.MakeShapes(sink);
  c.RememberShapeFields();
  c.builtLayer_ = c.gameObject()->layer();
  c.builtTrigger_ = c.isTrigger;
  c.builtOffset_ = c.offset;
  c.builtFriction_ = c.friction;
  c.builtBounciness_ = c.bounciness;
  const Vector3 s = ct->lossyScale();
  c.builtScale_ = {s.x, s.y};
  // The offset from the body in the body's own frame, which SyncColliderIn compares to see whether
  // the collider moved relative to it. For a collider on its own body it is zero.
  c.builtRelPos_ = Rotate(Vector2{cp.x, cp.y} - framePos, -frameRot * kDegToRad);
  c.builtRelRot_ = cr - frameRot;
  c.seenTransform_ = ct;
  c.seenVersion_ = ct->worldVersion();
  // Raised on building and on destroying, so a serial noted earlier no longer matches after the
  // fixtures have changed.
  ++c.serial_;
  if (rb != nullptr) {
    ++rb->colliderCount_;
    if (c.isTrigger) ++rb->triggerCount_;
    rb->massDirty_ = true;
  }
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  if (c.body_ != nullptr) {
    suppressEnds_ = true;
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    suppressEnds_ = false;
  }
  c.fixtures_.clear();
  if (Rigidbody2D* rb = c.attached_) {
    --rb->colliderCount_;
    // Uses the value from the build, not isTrigger, which a script may have changed since;
    // otherwise the count would drift.
    if (c.builtTrigger_) --rb->triggerCount_;
    rb->massDirty_ = true;
  }
  c.attached_ = nullptr;
  // Falls back to the collider's own body, or to null if it was carried by a Rigidbody2D.
  c.body_ = c.ownBody_;
  ++c.serial_;
}

// ----- bodies ------------------------------------------------------------------------------

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (b == nullptr) return;
  // True for a kinematic or static body whose colliders are all triggers, for example 2 of 2. With
  // no colliders it is false and the plain type is used.
  const bool carrier = rb.bodyType != RigidbodyType2D::Dynamic && rb.colliderCount_ > 0 &&
                       rb.triggerCount_ == rb.colliderCount_;
  Rigidbody2D::Applied want;
  want.bodyType = rb.bodyType;
  want.sensorCarrier = carrier;
  want.mass = rb.mass;
  // A carrier is dynamic in Box2D, so drag and gravity are switched off to let it keep its
  // velocity as a kinematic body would.
  want.drag = carrier ? 0.0f : rb.drag;
  want.angularDrag = carrier ? 0.0f : rb.angularDrag;
  want.gravityScale = carrier || rb.bodyType != RigidbodyType2D::Dynamic ? 0.0f : rb.gravityScale;
  want.freezeRotation = rb.freezeRotation;
  want.simulated = rb.simulated;
  Rigidbody2D::Applied& had = rb.applied_;
  if (want.bodyType != had.bodyType || want.sensorCarrier != had.sensorCarrier) {
    // Bodies of only triggers move as dynamic bodies (see BuildFixtures); triggers push
    // nothing, so they still behave as the kinematic or static body they are.
    b2BodyType type = b2_dynamicBody;
    if (!carrier && rb.bodyType == RigidbodyType2D::Kinematic) type = b2_kinematicBody;
    if (!carrier && rb.bodyType == RigidbodyType2D::Static) type = b2_staticBody;
    if (b->GetType() != type) b->SetType(type);
    // Box2D works out mass data afresh on a type change, so the wanted mass must be set again.
    rb.massDirty_ = true;
  }
  if (want.drag != had.drag) b->SetLinearDamping(std::max(0.0f, want.drag));
  if (want.angularDrag != had.angularDrag) b->SetAngularDamping(std::max(0.0f, want.angularDrag));
  if (want.gravityScale != had.gravityScale) b->SetGravityScale(want.gravityScale);
  if (want.freezeRotation != had.freezeRotation) {
    b->SetFixedRotation(want.freezeRotation);
    rb.massDirty_ = true;
  }
  if (want.mass != had.mass) rb.massDirty_ = true;
  if (want.simulated != had.simulated) {
    if (!want.simulated) {
      // The contacts go with the body; their Exit calls go out after this step.
      for (Collider2D* c : colliders_)
        if (c->attached_ == &rb) TakePairs(*c, pendingExits_);
    }
    suppressEnds_ = true;
    b->SetEnabled(want.simulated);
    suppressEnds_ = false;
    // Raised in both directions, as disabling and enabling both replace the contacts.
    for (Collider2D* c : colliders_)
      if (c->attached_ == &rb) ++c->serial_;
  }
  had = want;
}

// Scales the mass data Box2D derives from the shapes to the wanted mass. Shapes of area 4 weigh 4
// at density 1; for a mass of 2 the factor is 0.5, and the inertia is halved along with it.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (b == nullptr || !rb.massDirty_) return;
  // Cleared even when the body is not dynamic; ApplyBodySettings sets it again when the type
  // changes.
  rb.massDirty_ = false;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // A mass of zero or less counts as 1.
  const float mass = rb.mass > 0.0f ? rb.mass : 1.0f;
  if (md.mass > 0.0f) {
    const float k = mass / md.mass;
    md.I *= k;
  } else {
    // With no shape mass there is nothing to scale. Zero inertia means torques do not turn the
    // body.
    md.I = 0.0f;
  }
  md.mass = mass;
  b->SetMassData(&md);
}

void PhysicsWorld::TeleportBody(Rigidbody2D& rb) {
  if (rb.body_ == nullptr) return;
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const float r = t->rotation();
  rb.body_->SetTransform({p.x, p.y}, r * kDegToRad);
  // The same records as in SyncBodyIn, so the next sync finds the pose already sent. The
  // teleported_ mark makes auto-configured joints take the new relative pose.
  rb.syncedPosition_ = rb.b2Position_ = {p.x, p.y};
  rb.syncedRotation_ = rb.b2Angle_ = r;
  rb.teleported_ = true;
}

// ----- joints ------------------------------------------------------------------------------

void PhysicsWorld::DestroyJoint(FixedJoint2D& j) {
  if (j.joint_ != nullptr) world_->DestroyJoint(j.joint_);
  ForgetJoint(j);
}

void PhysicsWorld::BuildJoint(FixedJoint2D& j) {
  Rigidbody2D* self = j.attachedRigidbody();
  Rigidbody2D* other = j.connectedBody.Get();
  // On these early returns joint_ stays null, and SyncJointIn tries again at the next sync.
  if (self == nullptr || self->body_ == nullptr) return;
  if (other != nullptr && (other->body_ == nullptr || other == self)) return;
  b2Body* a = self->body_;
  b2Body* b = other != nullptr ? other->body_ : ground_;
  b2WeldJointDef def;
  // The current relative pose becomes the one the weld holds, so both bodies must be in place
  // before this runs.
  def.Initialize(a, b, a->GetPosition());
  def.collideConnected = j.enableCollision;
  // Zero stiffness makes the weld rigid; a positive frequency turns it into an angular spring.
  def.stiffness = 0.0f;
  def.damping = 0.0f;
  if (j.frequency > 0.0f)
    b2AngularStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, a, b);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
  j.joint_ = world_->CreateJoint(&def);
  // Noted for SyncJointIn, which rebuilds the joint when one of these differs from the component.
  j.builtSelf_ = self;
  j.builtOther_ = other;
  j.builtEnableCollision_ = j.enableCollision;
  j.builtFrequency_ = j.frequency;
  j.builtDamping_ = j.dampingRatio;
}

}  // namespace kx

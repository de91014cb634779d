#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

#include "engine/core/contact_dispatch.h"
#include "engine/core/debug.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
// Box2D's iteration counts, as its samples use them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A ray of "infinite" length is cast this far, world units.
constexpr float kLongestRay = 1.0e5f;

PhysicsWorld*& CurrentSlot() {
  static PhysicsWorld* current = nullptr;
  return current;
}

Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2Vec2 ToB2(Vector2 v) {
  return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

Vector2 Rotate(Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Twice the signed area of a polygon.
float Area2(const b2Vec2* p, int n) {
  float a = 0.0f;
  for (int i = 0; i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
  return a;
}

}  // namespace

// ----- Box2D callbacks: they only record -------------------------------------------------------

struct PhysicsWorld::RawEvent {
  enum Kind : std::uint8_t { Begin, End, Exit };  // Exit: a pair ended by a removed shape
  Kind kind = Begin;
  bool sensor = false;
  std::int8_t pointCount = 0;
  Collider2D* a = nullptr;  // fixture A's collider (Box2D's normal points from A to B)
  Collider2D* b = nullptr;
  std::uint32_t serialA = 0, serialB = 0;
  b2Vec2 normal{0, 0};
  b2Vec2 points[2];
  float separations[2] = {0, 0};
  b2Vec2 relativeVelocity{0, 0};  // B's velocity minus A's
};

struct PhysicsWorld::Pair {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  std::uint64_t key = 0;
  int count = 0;                // touching fixture contacts
  std::uint64_t enteredAt = 0;  // step of the Enter call
  bool sensor = false;
  // Stay data gathered after the step (solid pairs).
  std::int8_t pointCount = 0;
  b2Vec2 normal{0, 0};  // from a to b
  b2Vec2 points[2];
  float separations[2] = {0, 0};
};

struct PhysicsWorld::Callbacks final : public b2ContactListener,
                                       public b2ContactFilter,
                                       public b2DestructionListener {
  explicit Callbacks(PhysicsWorld& w) : world(w) {}
  PhysicsWorld& world;

  static RigidbodyType2D KindOf(const Collider2D* c);

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  void BeginContact(b2Contact* contact) override { Record(contact, RawEvent::Begin); }
  void EndContact(b2Contact* contact) override {
    if (!world.suppressEnds_) Record(contact, RawEvent::End);
  }
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}
  void Record(b2Contact* contact, RawEvent::Kind kind);
};

KX_ENGINE_SYSTEM(PhysicsWorld)

}  // namespace kx

// The callbacks read the components' internals; they are members of PhysicsWorld's friends'
// friend, so route through small accessors here.
namespace kx {

RigidbodyType2D PhysicsWorld::Callbacks::KindOf(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb != nullptr ? rb->bodyType : RigidbodyType2D::Static;
}

bool PhysicsWorld::Callbacks::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* ca = ColliderOf(fa);
  const Collider2D* cb = ColliderOf(fb);
  if (!PhysicsSettings::LayersCollide(ca->gameObject()->layer(), cb->gameObject()->layer()))
    return false;
  const RigidbodyType2D ka = KindOf(ca), kb = KindOf(cb);
  if (ka != RigidbodyType2D::Dynamic && kb != RigidbodyType2D::Dynamic) {
    // Two static shapes never meet; kinematic solids meet only dynamic bodies, but a
    // trigger reports every shape that has a body on one side.
    if (ka == RigidbodyType2D::Static && kb == RigidbodyType2D::Static) return false;
    if (!fa->IsSensor() && !fb->IsSensor()) return false;
  }
  return true;
}

void PhysicsWorld::Callbacks::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<FixedJoint2D*>(joint->GetUserData().pointer);
  if (j != nullptr) world.ForgetJoint(*j);
}

void PhysicsWorld::Callbacks::Record(b2Contact* contact, RawEvent::Kind kind) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  RawEvent e;
  e.kind = kind;
  e.a = ColliderOf(fa);
  e.b = ColliderOf(fb);
  e.serialA = world.SerialOf(*e.a);
  e.serialB = world.SerialOf(*e.b);
  e.sensor = fa->IsSensor() || fb->IsSensor();
  e.relativeVelocity = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
  if (kind == RawEvent::Begin && !e.sensor) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = static_cast<std::int8_t>(contact->GetManifold()->pointCount);
    e.normal = wm.normal;
    for (int i = 0; i < e.pointCount; ++i) {
      e.points[i] = wm.points[i];
      e.separations[i] = wm.separations[i];
    }
  }
  world.events_.push_back(e);
}

// ----- the world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(ToB2(PhysicsSettings::Get().gravity))),
      callbacks_(std::make_unique<Callbacks>(*this)) {
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  tableVersion_ = PhysicsSettings::tableVersion();
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Components still registered (an engine torn down without unloading) forget their bodies.
  for (Rigidbody2D* rb : bodies_) {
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
  world_.reset();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

PhysicsWorld* PhysicsWorld::Current() {
  return CurrentSlot();
}

std::uint32_t PhysicsWorld::SerialOf(const Collider2D& c) {
  return c.serial_;
}

void PhysicsWorld::ForgetJoint(FixedJoint2D& j) {
  j.joint_ = nullptr;
  j.builtSelf_ = j.builtOther_ = nullptr;
}

// ----- registration ------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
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
  rb.body_->SetLinearVelocity(ToB2(rb.velocity));
  rb.body_->SetAngularVelocity(rb.angularVelocity * kDegToRad);
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngularVelocity_ = rb.angularVelocity;
  // Claim the colliders below that now belong to this body.
  std::vector<RawEvent> exits;
  std::vector<Ref<Collider2D>> moving;
  for (Collider2D* c : rb.GetComponentsInChildren<Collider2D>())
    if (c->world_ == this && c->attached_ != &rb && FindBodyFor(*c) == &rb) moving.emplace_back(c);
  for (const Ref<Collider2D>& ref : moving) {
    if (Collider2D* c = ref.Get()) {
      TakePairs(*c, exits);
      DestroyFixtures(*c);
      BuildFixtures(*c);
    }
  }
  ApplyBodySettings(rb);
  ApplyMass(rb);
  DeliverAll(exits);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool quiet) {
  if (rb.body_ == nullptr) return;
  std::vector<RawEvent> exits;
  std::vector<Ref<Collider2D>> moving;
  for (Collider2D* c : colliders_)
    if (c->attached_ == &rb) moving.emplace_back(c);
  for (const Ref<Collider2D>& ref : moving) {
    if (Collider2D* c = ref.Get()) {
      TakePairs(*c, exits);
      DestroyFixtures(*c);
    }
  }
  suppressEnds_ = true;
  world_->DestroyBody(rb.body_);  // joints on it say goodbye
  suppressEnds_ = false;
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  const std::uint32_t slot = rb.slot_;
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
  Rigidbody2D* rb = c.attached_;
  DestroyFixtures(c);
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
  FixtureSink(const Transform& shapeSpace, Vector2 framePos, float frameRotDeg, b2Body& body,
              b2FixtureDef def, std::vector<b2Fixture*>& out)
      : space_(shapeSpace),
        framePos_(framePos),
        frameRot_(frameRotDeg * kDegToRad),
        body_(body),
        def_(def),
        out_(out) {
    const Vector3 s = shapeSpace.lossyScale();
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
  }

  void Circle(Vector2 c, float r) override {
    const float radius = r * radiusScale_;
    if (!(radius > b2_linearSlop * 0.5f) || !std::isfinite(radius)) return;
    b2CircleShape shape;
    shape.m_p = ToFrame(c);
    shape.m_radius = radius;
    Add(shape);
  }

  void Polygon(const Vector2* points, int count) override {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
      v[i] = ToFrame(points[i]);
      if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return;
    }
    // Box2D rejects slivers (it would put a default box in their place).
    if (std::fabs(Area2(v, count)) < 4.0f * b2_linearSlop * b2_linearSlop) return;
    for (int i = 0; i < count; ++i)
      for (int k = i + 1; k < count; ++k)
        if (b2DistanceSquared(v[i], v[k]) < 0.25f * b2_linearSlop * b2_linearSlop) return;
    b2PolygonShape shape;
    shape.Set(v, count);
    Add(shape);
  }

 private:
  b2Vec2 ToFrame(Vector2 local) const {
    const Vector3 w = space_.TransformPoint(Vector3(local.x, local.y, 0.0f));
    return ToB2(Rotate(Vector2{w.x, w.y} - framePos_, -frameRot_));
  }
  void Add(const b2Shape& shape) {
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

void PhysicsWorld::BuildFixtures(Collider2D& c) {
  Rigidbody2D* rb = FindBodyFor(c);
  Transform* ct = c.transform();
  const Vector3 cp = ct->position();
  const float cr = ct->rotation();
  Vector2 framePos{cp.x, cp.y};
  float frameRot = cr;
  b2Body* target = nullptr;
  if (rb != nullptr) {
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
  c.builtRelPos_ = Rotate(Vector2{cp.x, cp.y} - framePos, -frameRot * kDegToRad);
  c.builtRelRot_ = cr - frameRot;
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
    if (c.builtTrigger_) --rb->triggerCount_;
    rb->massDirty_ = true;
  }
  c.attached_ = nullptr;
  c.body_ = c.ownBody_;
  ++c.serial_;
}

// ----- bodies ------------------------------------------------------------------------------

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (b == nullptr) return;
  const bool carrier = rb.bodyType != RigidbodyType2D::Dynamic && rb.colliderCount_ > 0 &&
                       rb.triggerCount_ == rb.colliderCount_;
  Rigidbody2D::Applied want;
  want.bodyType = rb.bodyType;
  want.sensorCarrier = carrier;
  want.mass = rb.mass;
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
    for (Collider2D* c : colliders_)
      if (c->attached_ == &rb) ++c->serial_;
  }
  had = want;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (b == nullptr || !rb.massDirty_) return;
  rb.massDirty_ = false;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  const float mass = rb.mass > 0.0f ? rb.mass : 1.0f;
  if (md.mass > 0.0f) {
    const float k = mass / md.mass;
    md.I *= k;
  } else {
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
  rb.syncedPosition_ = rb.b2Position_ = {p.x, p.y};
  rb.syncedRotation_ = rb.b2Angle_ = r;
  rb.teleported_ = true;
}

void PhysicsWorld::SyncColliderIn(Collider2D& c) {
  bool rebuild = c.isTrigger != c.builtTrigger_ || c.offset != c.builtOffset_ ||
                 c.friction != c.builtFriction_ || c.bounciness != c.builtBounciness_ ||
                 c.ShapeFieldsChanged();
  Transform* ct = c.transform();
  if (!rebuild) {
    const Vector3 s = ct->lossyScale();
    rebuild = s.x != c.builtScale_.x || s.y != c.builtScale_.y;
  }
  if (!rebuild && c.attached_ != nullptr && c.attached_->gameObject() != c.gameObject()) {
    const Transform* bt = c.attached_->transform();
    const Vector3 cp = ct->position(), bp = bt->position();
    const float br = bt->rotation();
    const Vector2 rel = Rotate(Vector2{cp.x - bp.x, cp.y - bp.y}, -br * kDegToRad);
    const Vector2 d = rel - c.builtRelPos_;
    rebuild = std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f ||
              std::fabs(ct->rotation() - br - c.builtRelRot_) > 1e-4f;
  }
  if (rebuild) {
    TakePairs(c, pendingExits_);
    Rigidbody2D* old = c.attached_;
    DestroyFixtures(c);
    BuildFixtures(c);
    for (Rigidbody2D* rb : {old, c.attached_})
      if (rb != nullptr) ApplyBodySettings(*rb);
    return;
  }
  if (c.attached_ == nullptr && c.ownBody_ != nullptr) {
    const Vector3 p = ct->position();
    const float r = ct->rotation();
    if (p.x != c.syncedPosition_.x || p.y != c.syncedPosition_.y || r != c.syncedRotation_) {
      c.ownBody_->SetTransform({p.x, p.y}, r * kDegToRad);
      c.syncedPosition_ = {p.x, p.y};
      c.syncedRotation_ = r;
    }
  }
  const int layer = c.gameObject()->layer();
  if (layer != c.builtLayer_) {
    c.builtLayer_ = layer;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }
}

void PhysicsWorld::SyncBodyIn(Rigidbody2D& rb, float dt, bool stepping) {
  b2Body* b = rb.body_;
  ApplyBodySettings(rb);
  ApplyMass(rb);
  Transform* t = rb.transform();
  const Vector3 p = t->position();
  const float r = t->rotation();
  if (p.x != rb.syncedPosition_.x || p.y != rb.syncedPosition_.y || r != rb.syncedRotation_) {
    b->SetTransform({p.x, p.y}, r * kDegToRad);
    rb.syncedPosition_ = rb.b2Position_ = {p.x, p.y};
    rb.syncedRotation_ = rb.b2Angle_ = r;
    rb.teleported_ = true;
  }
  if (rb.velocity != rb.syncedVelocity_) {
    b->SetLinearVelocity(ToB2(rb.velocity));
    rb.syncedVelocity_ = rb.velocity;
  }
  if (rb.angularVelocity != rb.syncedAngularVelocity_) {
    b->SetAngularVelocity(rb.angularVelocity * kDegToRad);
    rb.syncedAngularVelocity_ = rb.angularVelocity;
  }
  if (!stepping || (!rb.hasMove_ && !rb.hasTurn_)) return;
  if (b->GetType() == b2_staticBody) {
    const b2Vec2 to = rb.hasMove_ ? ToB2(rb.moveTarget_) : b->GetPosition();
    const float angle = rb.hasTurn_ ? rb.turnTarget_ * kDegToRad : b->GetAngle();
    b->SetTransform(to, angle);
    rb.hasMove_ = rb.hasTurn_ = false;
    SyncBodyOut(rb);
    return;
  }
  rb.savedVelocity_ = FromB2(b->GetLinearVelocity());
  rb.savedAngularVelocity_ = b->GetAngularVelocity();
  if (rb.hasMove_) b->SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(b->GetPosition())) / dt));
  if (rb.hasTurn_) b->SetAngularVelocity((rb.turnTarget_ * kDegToRad - b->GetAngle()) / dt);
  b->SetAwake(true);
}

void PhysicsWorld::SyncBodyOut(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (rb.hasMove_ || rb.hasTurn_) {
    // A scripted move leaves the velocity as it was before the step.
    if (rb.hasMove_) b->SetLinearVelocity(ToB2(rb.savedVelocity_));
    if (rb.hasTurn_) b->SetAngularVelocity(rb.savedAngularVelocity_);
    rb.hasMove_ = rb.hasTurn_ = false;
  }
  const b2Vec2 p = b->GetPosition();
  const float deg = b->GetAngle() * kRadToDeg;
  if (p.x != rb.b2Position_.x || p.y != rb.b2Position_.y || deg != rb.b2Angle_) {
    rb.b2Position_ = {p.x, p.y};
    rb.b2Angle_ = deg;
    Transform* t = rb.transform();
    const float z = t->position().z;
    t->SetPositionAndRotation(Vector3(p.x, p.y, z), deg);
    const Vector3 back = t->position();
    rb.syncedPosition_ = {back.x, back.y};
    rb.syncedRotation_ = t->rotation();
  }
  const b2Vec2 v = b->GetLinearVelocity();
  rb.velocity = rb.syncedVelocity_ = {v.x, v.y};
  rb.angularVelocity = rb.syncedAngularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
  rb.teleported_ = false;
}

// ----- joints ------------------------------------------------------------------------------

void PhysicsWorld::DestroyJoint(FixedJoint2D& j) {
  if (j.joint_ != nullptr) world_->DestroyJoint(j.joint_);
  ForgetJoint(j);
}

void PhysicsWorld::BuildJoint(FixedJoint2D& j) {
  Rigidbody2D* self = j.attachedRigidbody();
  Rigidbody2D* other = j.connectedBody.Get();
  if (self == nullptr || self->body_ == nullptr) return;
  if (other != nullptr && (other->body_ == nullptr || other == self)) return;
  b2Body* a = self->body_;
  b2Body* b = other != nullptr ? other->body_ : ground_;
  b2WeldJointDef def;
  def.Initialize(a, b, a->GetPosition());
  def.collideConnected = j.enableCollision;
  def.stiffness = 0.0f;
  def.damping = 0.0f;
  if (j.frequency > 0.0f)
    b2AngularStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, a, b);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
  j.joint_ = world_->CreateJoint(&def);
  j.builtSelf_ = self;
  j.builtOther_ = other;
  j.builtEnableCollision_ = j.enableCollision;
  j.builtFrequency_ = j.frequency;
  j.builtDamping_ = j.dampingRatio;
}

void PhysicsWorld::SyncJointIn(FixedJoint2D& j) {
  Rigidbody2D* self = j.attachedRigidbody();
  Rigidbody2D* other = j.connectedBody.Get();
  bool rebuild = j.joint_ == nullptr || self != j.builtSelf_ || other != j.builtOther_ ||
                 j.enableCollision != j.builtEnableCollision_ || j.frequency != j.builtFrequency_ ||
                 j.dampingRatio != j.builtDamping_;
  if (!rebuild && j.autoConfigureConnectedAnchor)
    rebuild = (self != nullptr && self->teleported_) || (other != nullptr && other->teleported_);
  if (!rebuild) return;
  DestroyJoint(j);
  BuildJoint(j);
}

// ----- the step ----------------------------------------------------------------------------

void PhysicsWorld::SyncAll(float dt, bool stepping) {
  const std::uint32_t version = PhysicsSettings::tableVersion();
  if (version != tableVersion_) {
    tableVersion_ = version;
    world_->SetGravity(ToB2(PhysicsSettings::Get().gravity));
    for (Collider2D* c : colliders_)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncColliderIn(*colliders_[i]);
  for (Rigidbody2D* rb : bodies_) SyncBodyIn(*rb, dt, stepping);
  for (FixedJoint2D* j : joints_) SyncJointIn(*j);
}

void PhysicsWorld::SyncTransforms() {
  SyncAll(Time::fixedDeltaTime(), false);
}

void PhysicsWorld::SyncForQuery() {
  if (PhysicsSettings::Get().autoSyncTransforms) SyncTransforms();
}

void PhysicsWorld::PhysicsStep(float dt) {
  if (dt <= 0.0f) return;
  SyncAll(dt, true);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  ++stepCount_;
  // Write poses back, parents before children so that a child body keeps its world pose.
  for (auto& bucket : byDepth_) bucket.clear();
  for (Rigidbody2D* rb : bodies_) {
    if (rb->body_->GetType() == b2_staticBody || !rb->simulated) {
      rb->teleported_ = false;
      continue;
    }
    int depth = 0;
    for (const Transform* p = rb->transform()->parent(); p != nullptr; p = p->parent()) ++depth;
    if (depth == 0) {
      SyncBodyOut(*rb);
      continue;
    }
    if (byDepth_.size() < static_cast<std::size_t>(depth)) byDepth_.resize(depth);
    byDepth_[depth - 1].push_back(rb);
  }
  for (const auto& bucket : byDepth_)
    for (Rigidbody2D* rb : bucket) SyncBodyOut(*rb);
  // Static colliders of moved objects follow in the next sync; nothing else changes here.
}

void PhysicsWorld::AfterFixedStep() {
  // Destroys asked for by the callbacks wait until every call of this step went out.
  World* objects = World::TryGet();
  std::optional<World::BusyScope> busy;
  if (objects != nullptr) busy.emplace(*objects);
  // Exits of shapes removed before the step, then this step's begins and ends in order.
  dispatching_.clear();
  dispatching_.swap(pendingExits_);
  dispatching_.insert(dispatching_.end(), events_.begin(), events_.end());
  events_.clear();
  const std::uint64_t step = stepCount_;
  for (std::size_t i = 0; i < dispatching_.size(); ++i) {
    const RawEvent e = dispatching_[i];
    if (e.kind == RawEvent::Exit) {
      Deliver(e, 2);
      continue;
    }
    // Shapes rebuilt or removed since Box2D reported the contact are gone.
    if (e.a->serial_ != e.serialA || e.b->serial_ != e.serialB) continue;
    const std::uint64_t key = PairKey(*e.a, *e.b);
    auto it = pairIndex_.find(key);
    if (e.kind == RawEvent::Begin) {
      if (it == pairIndex_.end()) {
        Pair p;
        p.a = e.a->GetInstanceID() < e.b->GetInstanceID() ? e.a : e.b;
        p.b = p.a == e.a ? e.b : e.a;
        p.key = key;
        p.count = 1;
        p.enteredAt = step;
        p.sensor = e.sensor;
        pairIndex_.emplace(key, static_cast<std::uint32_t>(pairs_.size()));
        pairs_.push_back(p);
        Deliver(e, 0);
      } else {
        ++pairs_[it->second].count;
      }
    } else if (it != pairIndex_.end()) {
      if (--pairs_[it->second].count <= 0) {
        ErasePair(it->second);
        Deliver(e, 2);
      }
    }
  }
  dispatching_.clear();
  // Stays: pairs that touched before this step and still do.
  if (pairs_.empty()) return;
  for (Pair& p : pairs_) p.pointCount = -1;
  for (b2Contact* c = world_->GetContactList(); c != nullptr; c = c->GetNext()) {
    if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    Collider2D* ca = ColliderOf(c->GetFixtureA());
    Collider2D* cb = ColliderOf(c->GetFixtureB());
    auto it = pairIndex_.find(PairKey(*ca, *cb));
    if (it == pairIndex_.end()) continue;
    Pair& p = pairs_[it->second];
    if (p.pointCount >= 0) continue;  // first fixture contact of a compound pair is enough
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    const bool flip = ca != p.a;
    p.pointCount = static_cast<std::int8_t>(c->GetManifold()->pointCount);
    p.normal = flip ? -wm.normal : wm.normal;
    for (int k = 0; k < p.pointCount; ++k) {
      p.points[k] = wm.points[k];
      p.separations[k] = wm.separations[k];
    }
  }
  stayKeys_.clear();
  for (const Pair& p : pairs_)
    if (p.enteredAt != step) stayKeys_.push_back(p.key);
  for (std::uint64_t key : stayKeys_) {
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end()) continue;  // ended by an earlier call
    const Pair p = pairs_[it->second];
    RawEvent e;
    e.a = p.a;
    e.b = p.b;
    e.sensor = p.sensor;
    e.serialA = p.a->serial_;
    e.serialB = p.b->serial_;
    e.normal = p.normal;
    e.pointCount = std::max<std::int8_t>(p.pointCount, 0);
    for (int k = 0; k < e.pointCount; ++k) {
      e.points[k] = p.points[k];
      e.separations[k] = p.separations[k];
    }
    Deliver(e, 1);
  }
}

std::uint64_t PhysicsWorld::PairKey(const Collider2D& a, const Collider2D& b) const {
  auto ia = static_cast<std::uint32_t>(a.GetInstanceID());
  auto ib = static_cast<std::uint32_t>(b.GetInstanceID());
  if (ia > ib) std::swap(ia, ib);
  return static_cast<std::uint64_t>(ia) << 32 | ib;
}

void PhysicsWorld::ErasePair(std::size_t index) {
  pairIndex_.erase(pairs_[index].key);
  if (index + 1 != pairs_.size()) {
    pairs_[index] = pairs_.back();
    pairIndex_[pairs_[index].key] = static_cast<std::uint32_t>(index);
  }
  pairs_.pop_back();
}

void PhysicsWorld::TakePairs(Collider2D& c, std::vector<RawEvent>& out) {
  for (std::size_t i = 0; i < pairs_.size();) {
    const Pair& p = pairs_[i];
    if (p.a != &c && p.b != &c) {
      ++i;
      continue;
    }
    RawEvent e;
    e.kind = RawEvent::Exit;
    e.a = p.a;
    e.b = p.b;
    e.sensor = p.sensor;
    out.push_back(e);
    ErasePair(i);
  }
}

void PhysicsWorld::DeliverAll(const std::vector<RawEvent>& exits) {
  if (exits.empty()) return;
  World* objects = World::TryGet();
  std::optional<World::BusyScope> busy;
  if (objects != nullptr) busy.emplace(*objects);
  for (const RawEvent& e : exits) Deliver(e, 2);
}

bool PhysicsWorld::AreTouching(const Collider2D& a, const Collider2D& b) const {
  return pairIndex_.count(PairKey(a, b)) != 0;
}

namespace {

Vector2 BodyVelocity(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb != nullptr ? rb->velocity : Vector2{};
}

// Calls `send` for the collider's object and, when the body sits on another object, for it.
template <class F>
void ForEachReceiver(Collider2D& c, F&& send) {
  GameObject* own = c.gameObject();
  send(*own);
  Rigidbody2D* rb = c.attachedRigidbody();
  if (rb != nullptr && rb->gameObject() != own) send(*rb->gameObject());
}

}  // namespace

void PhysicsWorld::Deliver(const RawEvent& e, int kind) {
  // Side by side: a hears about b, then b about a (unless a's call removed b's shape).
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? e.a : e.b;
    Collider2D* other = side == 0 ? e.b : e.a;
    if (side == 1 && kind != 2 && (e.a->serial_ != e.serialA || e.b->serial_ != e.serialB)) return;
    if (e.sensor) {
      ForEachReceiver(*self, [&](GameObject& target) {
        if (kind == 0) ContactDispatch::TriggerEnter(target, other);
        if (kind == 1) ContactDispatch::TriggerStay(target, other);
        if (kind == 2) ContactDispatch::TriggerExit(target, other);
      });
      continue;
    }
    Collision2D col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.otherCollider = self;
    col.otherRigidbody = self->attachedRigidbody();
    col.gameObject = other->gameObject();
    if (kind == 0) {
      const Vector2 rel = FromB2(e.relativeVelocity);
      col.relativeVelocity = side == 0 ? rel : -rel;
    } else {
      col.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
    }
    if (kind != 2) {
      // Box2D's normal points from a to b; the receiver's points away from the other side.
      const Vector2 n = FromB2(e.normal);
      const Vector2 toSelf = side == 0 ? -n : n;
      col.contacts.reserve(static_cast<std::size_t>(e.pointCount));
      for (int k = 0; k < e.pointCount; ++k)
        col.contacts.push_back({FromB2(e.points[k]), toSelf, e.separations[k]});
    }
    ForEachReceiver(*self, [&](GameObject& target) {
      if (kind == 0) ContactDispatch::CollisionEnter(target, col);
      if (kind == 1) ContactDispatch::CollisionStay(target, col);
      if (kind == 2) ContactDispatch::CollisionExit(target, col);
    });
  }
}

// ----- queries -----------------------------------------------------------------------------

bool PhysicsWorld::AcceptForQuery(const b2Fixture* f, std::uint32_t mask) const {
  const Collider2D* c = ColliderOf(f);
  const int layer = c->gameObject()->layer();
  if ((mask >> static_cast<unsigned>(layer) & 1u) == 0) return false;
  return !f->IsSensor() || PhysicsSettings::Get().queriesHitTriggers;
}

namespace {

struct AabbCollector final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

void SortByCreation(std::vector<Collider2D*>& out) {
  std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) {
    return x->GetInstanceID() < y->GetInstanceID();
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& xf,
                                               std::uint32_t mask) {
  SyncForQuery();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  AabbCollector q;
  world_->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.found) {
    if (!AcceptForQuery(f, mask)) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
      out.push_back(ColliderOf(f));
  }
  SortByCreation(out);
  return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t mask) {
  SyncForQuery();
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
  AabbCollector q;
  world_->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.found)
    if (AcceptForQuery(f, mask) && f->TestPoint(p)) out.push_back(ColliderOf(f));
  SortByCreation(out);
  return out;
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                std::uint32_t mask, bool firstOnly) {
  SyncForQuery();
  std::vector<RaycastHit2D> out;
  const Vector2 dir = direction.normalized();
  if (dir == Vector2{} || !(distance >= 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y))
    return out;
  const bool infinite = !std::isfinite(distance);
  const float length = infinite ? kLongestRay : distance;
  struct Hit {
    Collider2D* collider;
    b2Vec2 point, normal;
    float distance;
  };
  std::vector<Hit> hits;
  auto record = [&hits](Collider2D* c, b2Vec2 point, b2Vec2 normal, float d) {
    for (Hit& h : hits) {
      if (h.collider != c) continue;
      if (d < h.distance) h = {c, point, normal, d};
      return;
    }
    hits.push_back({c, point, normal, d});
  };
  if (length > 0.0f) {
    struct RayCollector final : b2RayCastCallback {
      PhysicsWorld* self;
      std::uint32_t mask;
      float length;
      decltype(record)* add;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                          float fraction) override {
        if (!self->AcceptForQuery(f, mask)) return -1.0f;
        (*add)(ColliderOf(f), point, normal, fraction * length);
        return 1.0f;
      }
    } rc;
    rc.self = this;
    rc.mask = mask;
    rc.length = length;
    rc.add = &record;
    world_->RayCast(&rc, ToB2(origin), ToB2(origin + dir * length));
  }
  if (PhysicsSettings::Get().queriesStartInColliders) {
    // Box2D never reports a shape that holds the ray's start; such a shape is hit at once.
    for (Collider2D* c : OverlapPoint(origin, mask)) record(c, ToB2(origin), ToB2(-dir), 0.0f);
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
  if (firstOnly && hits.size() > 1) hits.resize(1);
  out.reserve(hits.size());
  for (const Hit& h : hits) {
    RaycastHit2D r;
    r.collider = h.collider;
    r.rigidbody = h.collider->attachedRigidbody();
    r.point = FromB2(h.point);
    r.normal = FromB2(h.normal);
    r.distance = h.distance;
    r.fraction = infinite ? 0.0f : (length > 0.0f ? h.distance / length : 0.0f);
    out.push_back(r);
  }
  return out;
}

}  // namespace kx

// Per fixed step: changed fields and moved transforms go to Box2D, the world steps, poses come
// back.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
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

// True when `t` may have moved since `seen` / `version` were taken; takes the new ones.
bool MovedSince(const Transform* t, const Transform*& seen, std::uint32_t& version) {
  // Both the pointer and the version are compared, as a different transform could carry the same
  // number. The new values are stored at once, so one move is reported to one caller only once per
  // seen/version pair.
  const std::uint32_t now = t->worldVersion();
  const bool moved = t != seen || now != version;
  seen = t;
  version = now;
  return moved;
}

}  // namespace

// Brings one collider up to date by the cheapest means that will do: nothing, a moved static body,
// a new filter pass, or a full rebuild of its fixtures.
void PhysicsWorld::SyncColliderIn(Collider2D& c) {
  bool rebuild = c.isTrigger != c.builtTrigger_ || c.offset != c.builtOffset_ ||
                 c.friction != c.builtFriction_ || c.bounciness != c.builtBounciness_ ||
                 c.ShapeFieldsChanged();
  Transform* ct = c.transform();
  // Everything below reads the pose: a transform that did not move has nothing new to say.
  const bool moved = MovedSince(ct, c.seenTransform_, c.seenVersion_);
  if (moved) ++movedSyncs_;
  if (!rebuild && moved) {
    const Vector3 s = ct->lossyScale();
    // The scale is baked into the fixture vertices, so a change in x or y needs new fixtures; z
    // plays no part in 2D.
    rebuild = s.x != c.builtScale_.x || s.y != c.builtScale_.y;
  }
  // A collider on a child object has its offset from the body baked in as well. When body and
  // child move together the offset stays the same: with the body at (10, 0) turned by 90 degrees
  // and the child at (10, 2), the result is (2, 0), just as with the body unturned at the origin
  // and the child at (2, 0). The small tolerances absorb rounding.
  if (!rebuild && moved && c.attached_ != nullptr && c.attached_->gameObject() != c.gameObject()) {
    const Transform* bt = c.attached_->transform();
    const Vector3 cp = ct->position(), bp = bt->position();
    const float br = bt->rotation();
    const Vector2 rel = Rotate(Vector2{cp.x - bp.x, cp.y - bp.y}, -br * kDegToRad);
    const Vector2 d = rel - c.builtRelPos_;
    rebuild = std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f ||
              std::fabs(ct->rotation() - br - c.builtRelRot_) > 1e-4f;
  }
  if (rebuild) {
    // The touching pairs must be taken while the fixtures still exist. Likewise the old body is
    // noted first, because DestroyFixtures clears attached_ and BuildFixtures may pick another
    // one.
    TakePairs(c, pendingExits_);
    Rigidbody2D* old = c.attached_;
    DestroyFixtures(c);
    BuildFixtures(c);
    // Both bodies may have gained or lost a trigger, which can change their Box2D type. Their mass
    // is left marked dirty for SyncBodyIn.
    for (Rigidbody2D* rb : {old, c.attached_})
      if (rb != nullptr) ApplyBodySettings(*rb);
    return;
  }
  // A collider without a Rigidbody2D has a Box2D body of its own, which follows the transform
  // here.
  if (moved && c.attached_ == nullptr && c.ownBody_ != nullptr) {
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

// Pushes script changes into Box2D. Each field is compared with the value last exchanged, so what
// the solver computed is not overwritten by a field nobody touched.
void PhysicsWorld::SyncBodyIn(Rigidbody2D& rb, float dt, bool stepping) {
  b2Body* b = rb.body_;
  ApplyBodySettings(rb);
  ApplyMass(rb);
  Transform* t = rb.transform();
  if (MovedSince(t, rb.seenTransform_, rb.seenVersion_)) {
    ++movedSyncs_;
    const Vector3 p = t->position();
    const float r = t->rotation();
    // The version can change while the pose ends up the same; the body is then left alone and does
    // not count as teleported.
    if (p.x != rb.syncedPosition_.x || p.y != rb.syncedPosition_.y || r != rb.syncedRotation_) {
      b->SetTransform({p.x, p.y}, r * kDegToRad);
      rb.syncedPosition_ = rb.b2Position_ = {p.x, p.y};
      rb.syncedRotation_ = rb.b2Angle_ = r;
      rb.teleported_ = true;
    }
  }
  if (rb.velocity != rb.syncedVelocity_) {
    b->SetLinearVelocity(ToB2(rb.velocity));
    rb.syncedVelocity_ = rb.velocity;
  }
  if (rb.angularVelocity != rb.syncedAngularVelocity_) {
    b->SetAngularVelocity(rb.angularVelocity * kDegToRad);
    rb.syncedAngularVelocity_ = rb.angularVelocity;
  }
  // Requested moves wait for a real step. A sync made for a query leaves them pending.
  if (!stepping || (!rb.hasMove_ && !rb.hasTurn_)) return;
  // Box2D does not move static bodies by velocity, so the target pose is set directly. The flags
  // are cleared before SyncBodyOut, which would otherwise restore a velocity that was never saved.
  // PhysicsStep skips static bodies when writing back, hence the call here.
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
  // The velocity that covers the gap in one step: 0.5 units with dt = 0.02 gives 25 units per
  // second. SyncBodyOut puts the saved velocity back afterwards.
  if (rb.hasMove_) b->SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(b->GetPosition())) / dt));
  if (rb.hasTurn_) b->SetAngularVelocity((rb.turnTarget_ * kDegToRad - b->GetAngle()) / dt);
  // Box2D does not integrate sleeping bodies, so the move would be lost.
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
  // Compared with the last Box2D pose, not with the transform, so a resting body causes no
  // transform write.
  if (p.x != rb.b2Position_.x || p.y != rb.b2Position_.y || deg != rb.b2Angle_) {
    rb.b2Position_ = {p.x, p.y};
    rb.b2Angle_ = deg;
    Transform* t = rb.transform();
    const float z = t->position().z;
    t->SetPositionAndRotation(Vector3(p.x, p.y, z), deg);
    // Going through a parent's transform can round the pose. Storing what the transform really
    // returns keeps the next SyncBodyIn from taking that rounding for a move by script.
    const Vector3 back = t->position();
    rb.syncedPosition_ = {back.x, back.y};
    rb.syncedRotation_ = t->rotation();
    // The step's own move is known: the next sync need not look at it again.
    rb.seenTransform_ = t;
    rb.seenVersion_ = t->worldVersion();
  }
  const b2Vec2 v = b->GetLinearVelocity();
  rb.velocity = rb.syncedVelocity_ = {v.x, v.y};
  rb.angularVelocity = rb.syncedAngularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
  rb.teleported_ = false;
}

void PhysicsWorld::SyncJointIn(FixedJoint2D& j) {
  Rigidbody2D* self = j.attachedRigidbody();
  Rigidbody2D* other = j.connectedBody.Get();
  // A null joint also covers an earlier build that could not be made, for instance because a body
  // was not registered yet; it is tried again at each sync.
  bool rebuild = j.joint_ == nullptr || self != j.builtSelf_ || other != j.builtOther_ ||
                 j.enableCollision != j.builtEnableCollision_ || j.frequency != j.builtFrequency_ ||
                 j.dampingRatio != j.builtDamping_;
  // A weld remembers the relative pose from its creation and would pull a teleported body back.
  // Rebuilding takes the new pose as the rest pose.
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
  // The order matters: colliders update the counts and mass marks that bodies use, and bodies set
  // the teleported_ marks that joints use.
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncColliderIn(*colliders_[i]);
  for (Rigidbody2D* rb : bodies_) SyncBodyIn(*rb, dt, stepping);
  for (FixedJoint2D* j : joints_) SyncJointIn(*j);
}

void PhysicsWorld::SyncTransforms() {
  // The time step has no effect here, since SyncBodyIn returns before dividing by it when not
  // stepping.
  SyncAll(Time::fixedDeltaTime(), false);
}

void PhysicsWorld::SyncForQuery() {
  if (PhysicsSettings::Get().autoSyncTransforms) SyncTransforms();
}

void PhysicsWorld::PhysicsStep(float dt) {
  // A zero dt would divide by zero in the scripted moves.
  if (dt <= 0.0f) return;
  SyncAll(dt, true);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  ++stepCount_;
  // Write poses back, parents before children so that a child body keeps its world pose.
  for (auto& bucket : byDepth_) bucket.clear();
  for (Rigidbody2D* rb : bodies_) {
    if (rb->body_->GetType() == b2_staticBody || !rb->simulated) {
      // These bodies do not reach SyncBodyOut, so the mark is cleared here; left set, it would
      // rebuild their auto-configured joints at each sync.
      rb->teleported_ = false;
      continue;
    }
    int depth = 0;
    for (const Transform* p = rb->transform()->parent(); p != nullptr; p = p->parent()) ++depth;
    if (depth == 0) {
      SyncBodyOut(*rb);
      continue;
    }
    // Roots were written above, so depth 1 uses bucket 0. A body with three ancestors needs three
    // buckets and goes into index 2. Ancestors without a body count too.
    if (byDepth_.size() < static_cast<std::size_t>(depth)) byDepth_.resize(depth);
    byDepth_[depth - 1].push_back(rb);
  }
  for (const auto& bucket : byDepth_)
    for (Rigidbody2D* rb : bucket) SyncBodyOut(*rb);
  // Static colliders of moved objects follow in the next sync; nothing else changes here.
}

}  // namespace kx

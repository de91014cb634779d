// Contacts: Box2D's callbacks record begin / end during the step; after it they become the
// Enter / Stay / Exit calls.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

#include "engine/core/contact_dispatch.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

using namespace physics_detail;

// ----- Box2D callbacks: they only record -------------------------------------------------------

RigidbodyType2D PhysicsWorld::Callbacks::KindOf(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  return rb != nullptr ? rb->bodyType : RigidbodyType2D::Static;
}

bool PhysicsWorld::Callbacks::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* ca = ColliderOf(fa);
  const Collider2D* cb = ColliderOf(fb);
  // The layers the fixtures were filtered with (the sync before the step refilters changes);
  // read here for every pair the broad phase offers, so the objects are not visited.
  if (!PhysicsSettings::LayersCollide(ca->builtLayer_, cb->builtLayer_)) return false;
  const RigidbodyType2D ka = KindOf(ca), kb = KindOf(cb);
  if (ka != RigidbodyType2D::Dynamic && kb != RigidbodyType2D::Dynamic) {
    // Two static shapes never meet; kinematic solids meet only dynamic bodies, but a
    // trigger reports every shape that has a body on one side.
    if (ka == RigidbodyType2D::Static && kb == RigidbodyType2D::Static) return false;
    if (!fa->IsSensor() && !fb->IsSensor()) return false;
  }
  return true;
}

void PhysicsWorld::Callbacks::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
  // Contact-only pairs are reported (Begin/End still fire) but never resolved.
  const Collider2D* ca = ColliderOf(contact->GetFixtureA());
  const Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (PhysicsSettings::LayersContactOnly(ca->gameObject()->layer(), cb->gameObject()->layer()))
    contact->SetEnabled(false);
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

// ----- calls after the step --------------------------------------------------------------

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
      Deliver(e, ContactPhase::Exit);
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
        Deliver(e, ContactPhase::Enter);
      } else {
        ++pairs_[it->second].count;
      }
    } else if (it != pairIndex_.end()) {
      if (--pairs_[it->second].count <= 0) {
        ErasePair(it->second);
        Deliver(e, ContactPhase::Exit);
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
    Deliver(e, ContactPhase::Stay);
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
  for (const RawEvent& e : exits) Deliver(e, ContactPhase::Exit);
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

void PhysicsWorld::Deliver(const RawEvent& e, ContactPhase phase) {
  // Side by side: a hears about b, then b about a (unless a's call removed b's shape).
  for (int side = 0; side < 2; ++side) {
    Collider2D* self = side == 0 ? e.a : e.b;
    Collider2D* other = side == 0 ? e.b : e.a;
    if (side == 1 && phase != ContactPhase::Exit &&
        (e.a->serial_ != e.serialA || e.b->serial_ != e.serialB))
      return;
    if (e.sensor) {
      ForEachReceiver(*self, [&](GameObject& target) {
        if (phase == ContactPhase::Enter) ContactDispatch::TriggerEnter(target, other);
        if (phase == ContactPhase::Stay) ContactDispatch::TriggerStay(target, other);
        if (phase == ContactPhase::Exit) ContactDispatch::TriggerExit(target, other);
      });
      continue;
    }
    Collision2D col;
    col.collider = other;
    col.rigidbody = other->attachedRigidbody();
    col.otherCollider = self;
    col.otherRigidbody = self->attachedRigidbody();
    col.gameObject = other->gameObject();
    if (phase == ContactPhase::Enter) {
      const Vector2 rel = FromB2(e.relativeVelocity);
      col.relativeVelocity = side == 0 ? rel : -rel;
    } else {
      col.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
    }
    if (phase != ContactPhase::Exit) {
      // Box2D's normal points from a to b; the receiver's points away from the other side.
      const Vector2 n = FromB2(e.normal);
      const Vector2 toSelf = side == 0 ? -n : n;
      col.contacts.reserve(static_cast<std::size_t>(e.pointCount));
      for (int k = 0; k < e.pointCount; ++k)
        col.contacts.push_back({FromB2(e.points[k]), toSelf, e.separations[k]});
    }
    ForEachReceiver(*self, [&](GameObject& target) {
      if (phase == ContactPhase::Enter) ContactDispatch::CollisionEnter(target, col);
      if (phase == ContactPhase::Stay) ContactDispatch::CollisionStay(target, col);
      if (phase == ContactPhase::Exit) ContactDispatch::CollisionExit(target, col);
    });
  }
}

}  // namespace kx

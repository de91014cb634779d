// The queries behind Physics2D: overlaps and rays, masked by layer, sorted.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/box2d.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/fixed_joint_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

using namespace physics_detail;

// ----- queries -----------------------------------------------------------------------------

bool PhysicsWorld::AcceptForQuery(const b2Fixture* f, std::uint32_t mask) const {
  // The layer bit is tested before the trigger rule. With layer 3, mask 0x8 shifts down to 1 and
  // passes, while mask 0x4 gives 0 and is refused. A sensor that passes the mask still needs
  // queriesHitTriggers.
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
    // Returning false would end the tree walk at this fixture and lose the rest.
    return true;
  }
};

// A collider built from several fixtures is found once per fixture. Sorting by instance ID puts
// the repeats side by side, which std::unique needs: IDs 7, 3, 7 become 3, 7. It also makes the
// result independent of the order in which Box2D walks its tree.
void SortByCreation(std::vector<Collider2D*>& out) {
  std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) {
    return x->GetInstanceID() < y->GetInstanceID();
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::Overlap(const b2Shape& shape, const b2Transform& xf,
                                               std::uint32_t mask) {
  // Unless autoSyncTransforms is on, this does nothing and the query sees the poses of the last
  // sync or step.
  SyncForQuery();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  // Masked while the tree is walked: a crowd around the shape is mostly of other layers.
  struct MaskedCollector final : b2QueryCallback {
    const PhysicsWorld* self;
    std::uint32_t mask;
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      if (self->AcceptForQuery(f, mask)) found.push_back(f);
      return true;
    }
  } q;
  q.self = this;
  q.mask = mask;
  world_->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  // The tree compares bounding boxes only, so a candidate may still miss the shape; the exact test
  // runs here with each body's own transform.
  for (b2Fixture* f : q.found)
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
      out.push_back(ColliderOf(f));
  SortByCreation(out);
  return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t mask) {
  SyncForQuery();
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  // The tiny box just picks candidates from the tree; TestPoint below decides.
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
  // Written as a negation so that a NaN distance is refused along with negative ones. A zero
  // direction has no ray to follow.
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
  // Keeps one hit per collider, the nearest. If two fixtures of one collider are struck at 5 and
  // then at 2, the entry at 5 is overwritten.
  auto record = [&hits](Collider2D* c, b2Vec2 point, b2Vec2 normal, float d) {
    for (Hit& h : hits) {
      if (h.collider != c) continue;
      if (d < h.distance) h = {c, point, normal, d};
      return;
    }
    hits.push_back({c, point, normal, d});
  };
  // Box2D asserts on a ray of zero length, so distance 0 skips the cast and can still report the
  // colliders that hold the origin.
  if (length > 0.0f) {
    struct RayCollector final : b2RayCastCallback {
      PhysicsWorld* self;
      std::uint32_t mask;
      float length;
      decltype(record)* add;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                          float fraction) override {
        // Returning -1 skips this fixture without clipping the ray; returning 1 below keeps its
        // full length, so farther fixtures are reported too.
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
  // Box2D reports fixtures in tree order, not by distance. Equal distances fall back to the
  // instance ID to keep the order stable.
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->GetInstanceID() < y.collider->GetInstanceID();
  });
  // Cut after sorting, since the nearest hit is not known before.
  if (firstOnly && hits.size() > 1) hits.resize(1);
  out.reserve(hits.size());
  for (const Hit& h : hits) {
    RaycastHit2D r;
    r.collider = h.collider;
    r.rigidbody = h.collider->attachedRigidbody();
    r.point = FromB2(h.point);
    r.normal = FromB2(h.normal);
    r.distance = h.distance;
    // An unlimited ray has no meaningful length to divide by and reports 0. Otherwise a hit at 2.5
    // on a ray of length 10 gives 0.25.
    r.fraction = infinite ? 0.0f : (length > 0.0f ? h.distance / length : 0.0f);
    out.push_back(r);
  }
  return out;
}

}  // namespace kx

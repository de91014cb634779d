/*
 * Ties a collider to the physics world and answers shape questions from its Box2D fixtures.
 * Enabling adds it to the current world; disabling or destroying removes it from the one in
 * world_. The box, pieces and point test walk fixtures_, so an edited field does not show until
 * the fixtures are rebuilt, while IsTouching asks the world instead.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace kx {

Collider2D::~Collider2D() {
  if (world_ != nullptr) world_->RemoveCollider(*this, /*quiet=*/true);
}

void Collider2D::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

Bounds Collider2D::bounds() const {
  bool any = false;
  // Box2D leaves a new b2AABB uninitialised, so the first fixture's box must be assigned;
  // combining with it would read garbage.
  b2AABB all;
  for (const b2Fixture* f : fixtures_) {
    b2AABB box;
    // Circles and polygons have one child, hence index 0. For polygons Box2D includes the skin
    // radius, making the box slightly larger than the outline.
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    if (!any)
      all = box;
    else
      all.Combine(box);
    any = true;
  }
  if (!any) {
    // Without fixtures the result is a zero-size box at the object's position, with the offset
    // left out.
    const Vector3 p = transform()->position();
    return {{p.x, p.y}, {}};
  }
  return Bounds::FromMinMax({all.lowerBound.x, all.lowerBound.y},
                            {all.upperBound.x, all.upperBound.y});
}

std::vector<ColliderShape2D> Collider2D::GetWorldShapes() const {
  std::vector<ColliderShape2D> out;
  for (const b2Fixture* f : fixtures_) {
    const b2Body* body = f->GetBody();
    ColliderShape2D s;
    if (f->GetType() == b2Shape::e_circle) {
      const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
      const b2Vec2 c = body->GetWorldPoint(circle->m_p);
      s.isCircle = true;
      s.center = {c.x, c.y};
      s.radius = circle->m_radius;
    } else if (f->GetType() == b2Shape::e_polygon) {
      const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
      for (int i = 0; i < poly->m_count; ++i) {
        const b2Vec2 p = body->GetWorldPoint(poly->m_vertices[i]);
        s.points.push_back({p.x, p.y});
      }
    } else {
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  // One hit is enough, since a collider such as the capsule is made of several overlapping pieces.
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return other != nullptr && world_ != nullptr && world_->AreTouching(*this, *other);
}

}  // namespace kx

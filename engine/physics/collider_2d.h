#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object
// or its parents (`attachedRigidbody`); without one it is static and follows its Transform
// (moving it teleports the shape at the next physics step). Its layer is its object's layer;
// the layer table of physics.json says which layers touch.
//
// Shapes are built from the fields, the Transform's world scale and the pose relative to the
// body; changes to any of them rebuild the shape at the next physics step. A trigger reports
// OnTriggerEnter2D / Stay2D / Exit2D and pushes nothing; a solid collider reports
// OnCollision*2D. Disabling or destroying a collider (or its object) in contact sends the
// Exit calls to the other side at once. Units: world units.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/physics/bounds.h"

class b2Body;
class b2Fixture;

namespace kx {

class PhysicsWorld;
class Rigidbody2D;

/// One convex piece of a collider in world space (a circle or a polygon).
struct ColliderShape2D {
  bool isCircle = false;
  Vector2 center;  // circle
  float radius = 0.0f;
  std::vector<Vector2> points;  // polygon, counter-clockwise
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Stored fields.
  bool isTrigger = false;
  /// Shape centre in the object's local space.
  Vector2 offset;
  float friction = 0.4f;
  float bounciness = 0.0f;

  /// The body this collider moves with, or null (static).
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  /// World-space box around the shape as of the last physics sync.
  Bounds bounds() const;
  /// The convex pieces as of the last physics sync, world space.
  std::vector<ColliderShape2D> GetWorldShapes() const;
  /// True when the world point lies inside the shape.
  bool OverlapPoint(Vector2 point) const;
  /// True while the two colliders touch (as of the last step).
  bool IsTouching(const Collider2D* other) const;

  /// Receives the shape pieces in the collider's local space (offset already applied by the
  /// subclass; the physics world maps them through the Transform). Convex polygons of at
  /// most 8 corners.
  class ShapeSink {
   public:
    virtual void Circle(Vector2 localCenter, float localRadius) = 0;
    virtual void Polygon(const Vector2* localPoints, int count) = 0;

   protected:
    ~ShapeSink() = default;
  };

 protected:
  Collider2D() = default;
  virtual void MakeShapes(ShapeSink& sink) const = 0;
  /// True when a subclass field changed since the last MakeShapes (the subclass keeps copies).
  virtual bool ShapeFieldsChanged() const = 0;
  virtual void RememberShapeFields() = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class Physics2D;

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;     // the body the fixtures are on
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  std::uint32_t slot_ = 0xffffffffu;
  // Built state, compared before every step.
  int builtLayer_ = -1;
  bool builtTrigger_ = false;
  Vector2 builtOffset_;
  float builtFriction_ = -1, builtBounciness_ = -1;
  Vector2 builtScale_;
  Vector2 builtRelPos_;  // pose relative to the body's object (colliders on child objects)
  float builtRelRot_ = 0.0f;
  Vector2 syncedPosition_;  // static colliders: the pose of the own body
  float syncedRotation_ = 0.0f;
  std::uint32_t serial_ = 1;  // bumped whenever the fixtures are made or removed
  // The Transform's worldVersion as of the last sync: unchanged, its pose needs no second look.
  const Transform* seenTransform_ = nullptr;
  std::uint32_t seenVersion_ = 0;
};

}  // namespace kx

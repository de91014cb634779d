/*
 * Hands the weld to the current physics world when enabled, and takes it out of the world in
 * world_ when disabled or destroyed.
 */
#include "engine/physics/fixed_joint_2d.h"

#include "engine/core/component_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

FixedJoint2D::~FixedJoint2D() {
  if (world_ != nullptr) world_->RemoveJoint(*this);
}

Rigidbody2D* FixedJoint2D::attachedRigidbody() const {
  // Looked up on every call rather than cached.
  return GetComponent<Rigidbody2D>();
}

void FixedJoint2D::OnEnable() {
  // Without a current world, enabling does nothing here.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void FixedJoint2D::OnDisable() {
  if (world_ != nullptr) world_->RemoveJoint(*this);
}

KX_COMPONENT(FixedJoint2D, connectedBody, autoConfigureConnectedAnchor, enableCollision, frequency,
             dampingRatio);

}  // namespace kx

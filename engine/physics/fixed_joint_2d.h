#pragma once
// Welds this object's Rigidbody2D to `connectedBody` (or to the world when empty), keeping
// their relative pose. With `autoConfigureConnectedAnchor` the weld re-takes the relative pose
// whenever either body is teleported; clear it to lock the pose taken last (a teleported body
// is then pulled back into place). The joint is made when enabled, at the next physics step.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

class b2Joint;

namespace kx {

class PhysicsWorld;
class Rigidbody2D;

class FixedJoint2D final : public Component {
 public:
  FixedJoint2D() = default;
  ~FixedJoint2D() override;

  Ref<Rigidbody2D> connectedBody;
  bool autoConfigureConnectedAnchor = true;
  /// Whether the two welded bodies' colliders touch each other.
  bool enableCollision = false;
  /// Springiness: 0 Hz is rigid.
  float frequency = 0.0f;
  float dampingRatio = 0.0f;

  /// This object's body (null when it has none).
  Rigidbody2D* attachedRigidbody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
  std::uint32_t slot_ = 0xffffffffu;
  // What the joint was made with.
  Rigidbody2D* builtSelf_ = nullptr;
  Rigidbody2D* builtOther_ = nullptr;
  bool builtEnableCollision_ = false;
  float builtFrequency_ = -1, builtDamping_ = -1;
};

}  // namespace kx

#pragma once
// A 2D rigid body. The body owns the pose of its object while simulated: after every physics
// step it writes its position and z rotation to the Transform (z of the position is kept);
// moving the Transform yourself teleports the body at the next step (or at
// Physics2D::SyncTransforms). Colliders on this object and on child objects without a body
// of their own belong to this body; a child object with its own body is simulated on its own.
//
// The public fields are read before every physics step, so plain assignments take effect
// there. `velocity` and `angularVelocity` are also written back after every step.
// Units: world units, seconds, degrees (angularVelocity in degrees per second).
// The Box2D body is made when the component is enabled and removed when it is disabled,
// never inside a physics step.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/vector2.h"

class b2Body;

namespace kx {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Stored as "Dynamic" / "Kinematic" / "Static" or 0 / 1 / 2.
void from_json(const nlohmann::json& j, RigidbodyType2D& type);
void to_json(nlohmann::json& j, const RigidbodyType2D& type);

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  // Settings (stored).
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Kilograms; dynamic bodies only (> 0).
  float mass = 1.0f;
  /// Linear and angular damping, 1 / seconds.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  /// Multiplies the world gravity (which is zero unless physics.json sets it).
  float gravityScale = 1.0f;
  bool freezeRotation = false;
  /// false: the body and its colliders take no part in the simulation nor in queries.
  bool simulated = true;

  // State, synced both ways around every step.
  Vector2 velocity;
  float angularVelocity = 0.0f;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

  /// The body's pose (the Transform's while the body does not exist).
  Vector2 position() const;
  float rotation() const;
  /// Teleports the body and its Transform now.
  void SetPosition(Vector2 p);
  void SetRotation(float degrees);
  /// Moves the body to `p` (or turns it to `degrees`) during the next step, sweeping through
  /// what lies between (contacts are made on the way); the velocity is left as it was.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);
  /// Dynamic bodies only. A Force acts over the next step; an Impulse changes the velocity now.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class FixedJoint2D;

  /// What was last pushed to Box2D, to spot changed fields.
  struct Applied {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = -1, drag = -1, angularDrag = -1, gravityScale = -1;
    bool freezeRotation = false, simulated = true, sensorCarrier = false;
  };

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::uint32_t slot_ = 0xffffffffu;  // index in the world's body list
  Applied applied_;
  // The pose and velocity as of the last sync, to tell user changes from physics ones.
  Vector2 syncedPosition_;
  float syncedRotation_ = 0.0f;
  Vector2 syncedVelocity_;
  float syncedAngularVelocity_ = 0.0f;
  Vector2 b2Position_;  // the Box2D pose last written to the Transform
  float b2Angle_ = 0.0f;
  Vector2 savedVelocity_;  // the velocity a MovePosition / MoveRotation step puts back
  float savedAngularVelocity_ = 0.0f;
  bool massDirty_ = true;
  bool teleported_ = false;  // moved by hand since the last step (joints re-anchor)
  bool hasMove_ = false, hasTurn_ = false;
  Vector2 moveTarget_;
  float turnTarget_ = 0.0f;
  int colliderCount_ = 0;
  int triggerCount_ = 0;
  // The Transform's worldVersion as of the last sync or write-back.
  const Transform* seenTransform_ = nullptr;
  std::uint32_t seenVersion_ = 0;
};

}  // namespace kx

/*
 * Connects the component's fields to a Box2D body that the PhysicsWorld manages. Enabling
 * registers the component, and disabling or destroying it takes it out again; in between, calls
 * act on the body if there is one. Teleports and impulses take effect at once, while MovePosition
 * and MoveRotation only leave a target for the next step. A velocity that differs from its synced
 * copy marks an assignment Box2D has not seen yet.
 */
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace kx {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

// Integers must be 0 to 2; any other value is read as a string, so 1.0 or true throws. On a throw,
// `type` keeps its old value.
void from_json(const nlohmann::json& j, RigidbodyType2D& type) {
  if (j.is_number_integer()) {
    const int n = j.get<int>();
    if (n < 0 || n > 2) throw nlohmann::json::type_error::create(302, "body type 0, 1 or 2", &j);
    type = static_cast<RigidbodyType2D>(n);
    return;
  }
  const std::string s = j.get<std::string>();
  if (s == "Dynamic")
    type = RigidbodyType2D::Dynamic;
  else if (s == "Kinematic")
    type = RigidbodyType2D::Kinematic;
  else if (s == "Static")
    type = RigidbodyType2D::Static;
  else
    throw nlohmann::json::type_error::create(302, "unknown body type \"" + s + "\"", &j);
}

void to_json(nlohmann::json& j, const RigidbodyType2D& type) {
  // Indexed by the enum's value, so the order must match RigidbodyType2D.
  static const char* const kNames[] = {"Dynamic", "Kinematic", "Static"};
  j = kNames[static_cast<int>(type)];
}

Rigidbody2D::~Rigidbody2D() {
  if (world_ != nullptr) world_->RemoveBody(*this, /*quiet=*/true);
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

Vector2 Rigidbody2D::position() const {
  if (body_ != nullptr) return {body_->GetPosition().x, body_->GetPosition().y};
  const Vector3 p = transform()->position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return body_ != nullptr ? body_->GetAngle() * kRadToDeg : transform()->rotation();
}

// The Transform is written first because TeleportBody receives only the component and no pose.
void Rigidbody2D::SetPosition(Vector2 p) {
  Transform* t = transform();
  t->SetPosition(Vector3(p.x, p.y, t->position().z));
  if (world_ != nullptr) world_->TeleportBody(*this);
}

void Rigidbody2D::SetRotation(float degrees) {
  transform()->SetRotation(degrees);
  if (world_ != nullptr) world_->TeleportBody(*this);
}

// A later call before the step replaces the target; a non-finite one is ignored and leaves an
// earlier target standing.
void Rigidbody2D::MovePosition(Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  moveTarget_ = p;
  hasMove_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  turnTarget_ = degrees;
  hasTurn_ = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (body_ == nullptr || bodyType != RigidbodyType2D::Dynamic) return;
  // Push pending field changes first so that the impulse lands on the velocity in force.
  if (velocity != syncedVelocity_) {
    body_->SetLinearVelocity({velocity.x, velocity.y});
    syncedVelocity_ = velocity;
  }
  if (mode == ForceMode2D::Force) {
    body_->ApplyForceToCenter({force.x, force.y}, true);
  } else {
    // With mass 2 and velocity (1, 0), an impulse of (4, 0) gives (3, 0). The result goes into
    // both copies, so the next comparison does not take it for a user's assignment.
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    const b2Vec2 v = body_->GetLinearVelocity();
    velocity = syncedVelocity_ = {v.x, v.y};
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (body_ == nullptr || bodyType != RigidbodyType2D::Dynamic) return;
  if (angularVelocity != syncedAngularVelocity_) {
    // Box2D works in radians: 90 degrees per second is pushed as about 1.57.
    body_->SetAngularVelocity(angularVelocity * kDegToRad);
    syncedAngularVelocity_ = angularVelocity;
  }
  if (mode == ForceMode2D::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
    angularVelocity = syncedAngularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
  }
}

bool Rigidbody2D::IsAwake() const {
  return body_ != nullptr && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (body_ != nullptr) body_->SetAwake(true);
}

// Box2D zeroes a body's velocities and gathered forces when it is put to sleep, so a Force added
// just before is lost.
void Rigidbody2D::Sleep() {
  if (body_ != nullptr) body_->SetAwake(false);
}

KX_COMPONENT(Rigidbody2D, bodyType, mass, drag, angularDrag, gravityScale, freezeRotation,
             simulated);

}  // namespace kx

/*
 * A straight flight that ends on time or on a matching contact. Start fixes the direction, each
 * physics step moves the missile and counts its life down, and the collision handler deals with
 * the hit.
 */
#include "battle/missile.h"

#include "battle/enemy_ai.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

KX_COMPONENT(Missile, goDir, liveTime, speed, targetTag, objImpact);

void Missile::Start() {
  // Read once, so turning the object later does not bend the path; a goDir set earlier is
  // overwritten.
  goDir = transform()->up();
}

void Missile::FixedUpdate() {
  const float dt = kx::Time::deltaTime();
  const kx::Vector3 step = goDir * speed * dt;
  // A body is moved through the physics step, so that its contacts begin on the way.
  if (kx::Rigidbody2D* body = GetComponent<kx::Rigidbody2D>())
    body->MovePosition(transform()->position() + step);
  else
    transform()->Translate(step);
  // With the defaults, 3 seconds at speed 2 give a range of about 6 units.
  liveTime -= dt;
  if (liveTime <= 0) kx::Object::Destroy(gameObject());
}

void Missile::OnCollisionEnter2D(const kx::Collision2D& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(targetTag)) return;
  kx::Object::Destroy(gameObject());
  const kx::Vector3 at = collision.contactCount() > 0 ? kx::Vector3(collision.GetContact(0).point)
                                                      : transform()->position();
  if (kx::GameObject* impact = objImpact.Get()) kx::Object::Instantiate(impact, at, 0.0f);
  // The burst appears even when the tagged object has no EnemyAI.
  if (EnemyAI* enemy = collision.gameObject->GetComponent<EnemyAI>()) enemy->Hit();
}

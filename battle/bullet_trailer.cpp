/*
 * Flies a pooled tracer in a straight line and returns it to its pool. SetTrailer stores the
 * flight's values and starts Flight, which moves the object on each frame until time or distance
 * runs out. The steps start from wherever the object stands, so it has to be placed at the muzzle
 * beforehand.
 */
#include "battle/bullet_trailer.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

KX_COMPONENT(BulletTrailer, trailspeed, tr, originDistance);

void BulletTrailer::SetTrailer(kx::Vector3 start, kx::Vector3 end, float speed, float sec) {
  if (kx::TrailRenderer* trail = tr.Get()) {
    trail->Clear();
    trail->emitting = true;
  }
  startPos = start;
  endPos = end;
  trailspeed = speed;
  second = sec;
  dir = (end - start).normalized();
  originDistance = kx::Vector3::Distance(start, end);
  StartRoutine(Flight());
}

void BulletTrailer::TrailOff() {
  if (kx::TrailRenderer* trail = tr.Get()) {
    trail->emitting = false;
    trail->Clear();
  }
}

kx::Routine BulletTrailer::Flight() {
  float elapsed = 0;
  while (true) {
    co_await kx::NextFrame{};
    const float dt = kx::Time::deltaTime();
    elapsed += dt;
    const kx::Vector3 p = transform()->position() + dir * trailspeed * dt;
    // Tested before the move, so the tracer never overshoots: over 10 units at 50 per second it
    // ends after about 0.2 seconds, or sooner if `second` is shorter.
    if (elapsed >= second || kx::Vector3::Distance(startPos, p) >= originDistance) {
      TrailOff();
      transform()->SetPosition(endPos);
      ReturnToPool();
      co_return;
    }
    transform()->SetPosition(p);
  }
}

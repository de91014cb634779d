#include "battle/bullet_trailer.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(BulletTrailer, trailspeed, tr, originDistance);

void BulletTrailer::SetTrailer(kx::Vector3 start, kx::Vector3 end, float speed, float sec) {
  startPos = start;
  endPos = end;
  trailspeed = speed;
  second = sec;
}

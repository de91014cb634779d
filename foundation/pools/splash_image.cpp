/*
 * Counts time only after SetImage has armed it, and destroys its own object once endTime is
 * reached.
 */
#include "foundation/pools/splash_image.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

KX_COMPONENT(SplashImage, endTime);

// Enabling disarms the timer, so SetImage has to come afterwards or the count does not start.
void SplashImage::OnEnable() {
  addTimer = 0.0f;
  isReady = false;
}

void SplashImage::SetImage(float scale, float time) {
  transform()->SetLocalScale({scale, scale, scale});
  endTime = time;
  isReady = true;
}

void SplashImage::FixedUpdate() {
  if (!isReady) return;
  addTimer += kx::Time::deltaTime();
  if (addTimer >= endTime) {
    addTimer = 0.0f;
    kx::Object::Destroy(gameObject());
  }
}

#include "battle/tracer_marker.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

KX_COMPONENT(TracerMarker, fadeTime);

void TracerMarker::Awake() {
  sr = GetComponent<kx::SpriteRenderer>();
  // No fade time: the marker clears on its first step.
  fadeSpeed = fadeTime > 0 ? 1.0f / fadeTime : 1e9f;
}

void TracerMarker::OnEnable() {
  isReady = false;
  sr = GetComponent<kx::SpriteRenderer>();  // handles into the copy end with each return
}

void TracerMarker::Spawn(kx::Transform* parent, int /*level*/) {
  KxObject::Spawn(parent, 1);
  if (kx::SpriteRenderer* sprite = sr.Get()) sprite->color.a = 1;
  isReady = true;
}

void TracerMarker::FixedUpdate() {
  if (!isReady) return;
  kx::SpriteRenderer* sprite = sr.Get();
  float alpha = sprite != nullptr ? sprite->color.a : 0.0f;
  alpha -= kx::Time::deltaTime() * fadeSpeed;
  if (alpha > 0) {
    sprite->color.a = alpha;
    return;
  }
  if (sprite != nullptr) sprite->color.a = 0;
  isReady = false;
  ReturnToPool();
}

#pragma once
// A pooled marker that fades out over `fadeTime` seconds of physics steps after each take, then
// goes back to its pool. Any pool entry whose template carries it offers it under that key.

#include "engine/anim/sprite_renderer.h"
#include "engine/core/ref.h"
#include "foundation/pools/kx_object.h"

class TracerMarker final : public KxObject {
 public:
  kx::Ref<kx::SpriteRenderer> sr;  // its own sprite
  bool isReady = false;            // fading
  float fadeTime = 1;              // seconds from full to clear
  float fadeSpeed = 1;             // alpha per second: 1 / fadeTime

  /// Full alpha, and the fade starts.
  void Spawn(kx::Transform* parent, int level) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
};

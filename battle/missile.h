#pragma once
// An early stand-alone missile that nothing in the battle launches: it flies along its up axis
// for `liveTime` seconds and bursts into `objImpact` on a collider tagged `targetTag`.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"

class Missile final : public kx::Component {
 public:
  kx::Vector3 goDir;
  float liveTime = 3;  // seconds left
  float speed = 2;     // units per second
  std::string targetTag;
  kx::Ref<kx::GameObject> objImpact;  // template of the burst

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const kx::Collision2D& collision) override;
};

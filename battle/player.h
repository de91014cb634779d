#pragma once
// The player's machine object, declared with the fields the parts read; its assembly, steering
// and skills join with the stage controller and the skills.

#include <cstdint>
#include <vector>

#include "battle/player_entity.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"

class Player final : public PlayerEntity {
 public:
  bool isMoving = false;  // the stick moved the wheel on the previous step
  kx::Vector3 origin;
  float originQt = 0;  // rotation at initialisation, degrees
  bool isReady = false;
  bool portalCheck = false;  // a portal is moving the machine
  bool forceMove = false;    // the dash's forced move runs
  float forceDist = 0;
  float addForceDist = 0;
  float bodyWidthRate = 0;  // body sprite height / 250: scales the dash effect
  std::vector<kx::Ref<kx::Transform>> allMechnics;
  std::vector<std::int32_t> layerMasks;  // the layer of each allMechnics entry at assembly

  kx::GameObject* GetBody() const { return objBody.Get(); }
  bool GetForceMove() const { return forceMove; }
};

#pragma once
// Components enemy templates may carry that have no play behaviour: boss patterns, shared
// health and pattern weapons are not part of this game's design.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Mecha;

class EnemyPatternWeapon final : public kx::Component {
 public:
  bool isActive = false;
  bool isCanMove = false;
  bool isRotate = false;
  float rotateAngel = 0;
  std::string projectileKey;
  std::vector<kx::Ref<kx::GameObject>> objMuzzlePoints;
};

class EnemyBossState final : public kx::Component {};

class EnemyBossEntity final : public kx::Component {};

class PatrolPoint final : public kx::Component {};

class HPSharing final : public kx::Component {
 public:
  void SetMecha(Mecha* mecha) { (void)mecha; }
};

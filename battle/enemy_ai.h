#pragma once
// The test enemy: its own idle state machine and a plain hit counter (the legacy missile aims at
// it).

#include <cstdint>

#include "battle/enemy_entity.h"

class EnemyAI final : public EnemyEntity {
 public:
  std::int32_t HP = 100;
  kx::Ref<kx::GameObject> objBulletImpact;

  /// -10 health; destroyed at 0 or less.
  void Hit();
  /// -1 health; destroyed at 0 or less.
  void HitSecond();

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Lose(int amount);
};

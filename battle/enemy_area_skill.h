#pragma once
// An area-damage effect of enemies. Nothing in the game creates or configures it; templates may
// carry it.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/damage_data.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

enum class EEnemyAraeSkillType : std::int32_t { AreaSkill = 0, Boming = 1 };

NLOHMANN_JSON_SERIALIZE_ENUM(EEnemyAraeSkillType, {{EEnemyAraeSkillType::AreaSkill, "AreaSkill"},
                                                   {EEnemyAraeSkillType::Boming, "Boming"}})

class EnemyAreaSkill final : public kx::Component {
 public:
  EEnemyAraeSkillType eSkillType = EEnemyAraeSkillType::AreaSkill;
  kx::LayerMask targetMask;
  kx::LayerMask obstacleMask;
  /// Collected and stopped when the object is created.
  std::vector<kx::Ref<kx::ParticleSystem>> pss;
  float timer = 1;
  DamageData originDamageData;
  DamageData damageData;
  /// Box size of the damage area, world units.
  kx::Vector2 size;
  kx::Ref<kx::GameObject> objTarget;
  std::int32_t nowLevel = 1;

  /// Stores the set-up and destroys the skill object one frame later.
  void SetSkill(EEnemyAraeSkillType type, kx::GameObject* target, const DamageData& data,
                float time, int level);
  /// Every part of targetMask in the box with a clear line from the skill takes the damage
  /// scaled by `elapsedTime`.
  void Bomb(float elapsedTime);

 protected:
  void Awake() override;

 private:
  kx::Routine EndNextFrame();
};

#pragma once
// The pooled enemy of a stage: a complete machine (body with weapons, wheel unit with its path
// agent), a target marker and a radar, made from its template. The pool calls Spawn when it
// hands the copy out; from then on the physics step runs its state machine until the kill or
// the stage's clear.

#include "battle/enemy_entity.h"

class Enemy final : public EnemyEntity {
 public:
  /// The pool's take-out hook: parts on, idle state, home, parts and health reset, the bar.
  void Spawn(kx::Transform* parent, int level) override;
  /// Parts, health and ranges at the current level data.
  void InitEnemy();
  /// The body's and the wheel's data refreshed for entityLevel, the parts reset and the kill
  /// experience taken from the level's row (0, logged, when the row is missing).
  void LevelInitEnemy();
  bool IsInVisible() const;
  void AllResetMaterial();
  /// The body's health in percent; 0 for an empty body or one without maximum.
  float GetBodyHPRate() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  /// Steps 2 to 5 of InitEnemy.
  void ResetPartsAndRanges();
};

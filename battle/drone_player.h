#pragma once
// A drone: a small companion on a drone point of the player's body, carrying one weapon, with
// its own health and floating bar. Hits reach it through its DroneBody; at 0 it frees its point
// and is gone.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_data.h"
#include "battle/weapon.h"
#include "engine/anim/material.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

class DronePlayer final : public kx::Component {
 public:
  /// The bar's anchor hangs this far below the marker (world units).
  static constexpr float kBarDrop = 0.6f;

  kx::Ref<kx::GameObject> objTargetMarker;  // where the health bar hangs from (template)
  kx::Ref<kx::GameObject> objBody;          // the drone's body, parent of its weapon
  kx::Vector3 weaponScale = kx::Vector3::one();
  kx::Ref<Weapon> weaponData;             // the drone's weapon
  kx::Ref<kx::GameObject> objHUD;         // its floating bar
  kx::Ref<kx::GameObject> objHPBarPoint;  // the bar's anchor
  kx::Vector2 barPointOffset;
  bool isReady = false;
  float originHp = 0;
  float hp = 100;
  int nowLevel = 1;
  int droneIndex = 0;                              // its drone point
  std::vector<kx::Ref<kx::Transform>> objDroneTr;  // every transform under the drone
  std::vector<std::int32_t> originDroneMask;       // their layers when it was equipped
  std::vector<kx::Ref<kx::SpriteRenderer>> spriteRenderers;
  std::vector<kx::Material> originMat;

  /// Equips the weapon of `code` (the player's weapon table) at `level` and starts the drone:
  /// health from the weapon row, the bar and its anchor, the saved layers and materials. A code
  /// the table lacks equips nothing (logged).
  void SetWeapon(const std::string& code, std::int64_t id, int level);
  /// Nothing once the stage has ended or is cleared; else the damage rule against the weapon's
  /// defence, and at 0 the point is freed and bar, anchor and drone are destroyed.
  void Hit(const DamageData& data, int attackerLevel);
  void SetHPGage();
  /// With `set` every saved transform goes to `layer`; without it back to its saved layer.
  void ChangeLayer(bool set, int layer);
  /// Every sprite shows the see-through material, or its own again.
  void SetInvisible(bool set);
  void SetScale(float x, float y, float z) { weaponScale = {x, y, z}; }
  void SetIndex(int index) { droneIndex = index; }
  void SetParent(kx::Transform* parent) { transform()->SetParent(parent); }
  void SetTargetMaker(kx::GameObject* marker) {
    objTargetMarker = marker;
    isReady = true;
  }
  /// The bar shown or hidden (the dash hides it).
  void SetBarShown(bool shown);

 protected:
  void FixedUpdate() override;

 private:
  void MakeBar();
  kx::Vector3 AnchorPosition() const;
};

#pragma once
// A pick-up a destroyed enemy leaves on the map: nuts, brand stones or a piece of a part or a
// general. It lives lifeTime seconds of physics steps, fading out over its last kFadeSeconds, and
// is collected by the player's body touching it: its amount or piece goes into the stage's gains
// and run counters. Collecting restarts its tweens (the collection animation); when the longest
// of them ends the pick-up is destroyed. A template without tweens stays until its life runs
// out. Enemy bodies never collect.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/sprite_renderer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_animation.h"
#include "foundation/records/inven_item.h"

class MechaBody;

namespace kx {
class Collider2D;
}

enum class EDropItemType {
  BodyItem = 0,
  WheelItem = 1,
  WeaponItem = 2,
  Nut = 3,
  Upstone_KMD = 4,
  Upstone_288 = 5,
  Upstone_IMT = 6,
  Upstone_SVH = 7,
  General = 8,
  None = 9
};

NLOHMANN_JSON_SERIALIZE_ENUM(EDropItemType, {{EDropItemType::BodyItem, "BodyItem"},
                                             {EDropItemType::WheelItem, "WheelItem"},
                                             {EDropItemType::WeaponItem, "WeaponItem"},
                                             {EDropItemType::Nut, "Nut"},
                                             {EDropItemType::Upstone_KMD, "Upstone_KMD"},
                                             {EDropItemType::Upstone_288, "Upstone_288"},
                                             {EDropItemType::Upstone_IMT, "Upstone_IMT"},
                                             {EDropItemType::Upstone_SVH, "Upstone_SVH"},
                                             {EDropItemType::General, "General"},
                                             {EDropItemType::None, "None"}})

class DropItem final : public kx::Component {
 public:
  /// Seconds at the end of the life over which the sprites fade to clear.
  static constexpr float kFadeSeconds = 3.0f;

  EDropItemType eDropItemType = EDropItemType::None;
  /// The piece carried (item code, exp, parts, level).
  InvenItem item;
  /// The tweens on the object and below it, collected when it wakes: the collection animation.
  std::vector<kx::Ref<kx::TweenAnimation>> anims;
  kx::Ref<kx::SpriteRenderer> itemSprite;
  kx::Ref<kx::SpriteRenderer> itemGlow;
  /// Collected.
  bool isAction = false;
  int nut = 0;
  int upstone = 0;
  /// A boss piece: announced when collected.
  bool isBossItem = false;
  /// Seconds of life left.
  float lifeTime = 20;

  /// Copies item code, exp, parts and level of `info` into `item`.
  void SetInvenItem(const InvenItem& info);
  void OnBossItem() { isBossItem = true; }
  void SetNutAmount(int amount) { nut = amount; }
  void SetUpstoneAmout(int amount) { upstone = amount; }
  void DestroyItem();

  /// The kind of the scene being played, the first "_" part of its name ("Stage_2_3" ->
  /// "Stage"); "" without a player state.
  static std::string SceneKind();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(kx::Collider2D* other) override;

 private:
  void Collect(MechaBody* toucher);
  void AddPieceToGains() const;
};

#pragma once
// The machine preview on a body model: when the model is first enabled (its Start, so after the
// step that created it) it mounts the wheel model and then the weapon models of the assembly on
// the body's connect points. In the lobby (a LobbyUI exists) the assembly is the player's
// assembleData, in a stage the stage's copy MechaFactory.instance.inGamePlayer. Weapons whose
// slot the body lacks are dropped from that assembly (in memory only: the lobby's shortened
// list reaches the file and the server with the next save point or assembly sync).

#include <string>
#include <vector>

#include "battle/weapon_system.h"
#include "battle/wheel_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "foundation/records/connect_key_data.h"
#include "foundation/records/mecha_data.h"

class MechaBodyImage final : public kx::Component {
 public:
  /// The body's weapon and wheel indexes, found among its children when the model is created.
  kx::Ref<WeaponSystem> weaponSystem;
  kx::Ref<WheelSystem> wheelSystem;
  /// Kept empty; nothing reads them.
  std::vector<ConnectKeyData> weaponList;
  std::vector<kx::Ref<kx::GameObject>> objWeaponList;

  /// True when one of the body's weapon connect points has the key `slot` (the first match
  /// answers).
  bool IsCorrectWeaponSlot(std::string slot) const;

  /// The wheel model at `wheelPath` + the assembly's wheel code, at this model's position under
  /// its parent, turned by `rotation` (local, degrees); each of its points takes the scale and
  /// the world position of the body's wheel point of the same key. Nothing without a wheel
  /// model (logged).
  void MountWheel(const MechaData& assembly, std::string wheelPath, float rotation);
  /// Each weapon of `assembly` on the body's point of its slot, in list order, under this
  /// model's parent; the canvases inside a weapon model sort the point's renderingOffset x 5
  /// higher. Entries whose slot the body lacks are removed from the list, the others keep
  /// their order.
  void MountWeapons(MechaData& assembly, std::string weaponPath);

 protected:
  void Awake() override;
  /// Builds the preview once: the lobby's or the stage's branch.
  void Start() override;
};

/*
 * Three coroutine starts pick a record and share one path, Assemble. It creates the object, copies
 * the record into inGamePlayer, adds Player and waits for that component's build. objPlayer is
 * filled last, so Getplayer gives no half-built machine.
 */
#include "battle/mecha_factory.h"

#include "battle/in_game_core.h"
#include "battle/player.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"

kx::Ref<MechaFactory> MechaFactory::instance;

KX_COMPONENT(MechaFactory, objStartMarker, objPlayer, dummyPlayer, tutorialPlayer);

namespace {

// With withTools false the copy's linkTool keeps its default while hasTool is still taken over, so
// hasTool alone does not prove that tool ids are present.
EquipData CopyEquip(const EquipData& from, bool withTools) {
  EquipData copy;
  copy.key = from.key;
  copy.exp = from.exp;
  copy.id = from.id;
  copy.level = from.level;
  copy.hasTool = from.hasTool;
  if (withTools) copy.linkTool = from.linkTool;
  return copy;
}

}  // namespace

void MechaFactory::Awake() {
  if (!instance) instance = this;
}

void MechaFactory::OnDestroy() {
  // Only the registered builder clears the pointer; destroying a second one leaves the first in
  // place.
  if (instance.Get() == this) instance.Reset();
}

kx::Routine MechaFactory::AssemblePlayerMecha() {
  const StateManager* state = Core::STATE();
  const bool loaded = state != nullptr && state->user.fillData;
  co_await Assemble(loaded ? state->user.assembleData : dummyPlayer);
}

kx::Routine MechaFactory::AssemblePlayerMechaDev() {
  co_await Assemble(dummyPlayer);
  co_await kx::NextFrame{};
}

kx::Routine MechaFactory::AssemblePlayerMechaTutorial() {
  co_await Assemble(tutorialPlayer);
  co_await kx::NextFrame{};
}

// The record is taken by value because the routine suspends: its own copy stays valid whatever the
// caller does with the original meanwhile.
kx::Routine MechaFactory::Assemble(MechaData source) {
  kx::Ref<kx::GameObject> obj = kx::GameObject::Create("Player");
  if (const kx::GameObject* marker = objStartMarker.Get())
    obj->transform()->SetPositionAndRotation(marker->transform()->position(),
                                             marker->transform()->rotation());
  AssembleDataToIngame(source);
  kx::Ref<Player> player = obj->AddComponent<Player>();
  co_await player->InitPlayer(source);
  // The player can disappear during the wait. Then objPlayer keeps its earlier value and no joint
  // is touched.
  if (!player) co_return;
  objPlayer = obj;
  player->FixedWheelJoint();
}

void MechaFactory::AssembleDataToIngame(const MechaData& data) {
  // A start builds from a new record, so a second assembly never adds to the first one's slots.
  inGamePlayer = MechaData{};
  inGamePlayer.bodyData = CopyEquip(data.bodyData, true);
  inGamePlayer.wheelData = CopyEquip(data.wheelData, true);
  const InGameCore* core = InGameCore::instance.Get();
  // Without a core the stage counts as a normal one, and the weapons keep their tool ids.
  const bool tutorial = core != nullptr && core->isTutorialScene;
  for (const ConnectKeyData& slot : data.weaponKeyList) {
    ConnectKeyData entry;
    entry.slotKey = slot.slotKey;
    entry.weaponData = CopyEquip(slot.weaponData, !tutorial);
    inGamePlayer.weaponKeyList.push_back(entry);
  }
}

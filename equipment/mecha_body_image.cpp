/*
 * Assembles a machine preview around a body model. Awake finds the body's weapon and wheel
 * systems, then Start chooses the assembly: the player's own when a lobby exists, otherwise the
 * stage's copy. MountWheel and MountWeapons create their models as siblings of the body, under its
 * parent, and line them up through connect points matched by key. The assembly is passed by
 * reference to MountWeapons, which shortens its weapon list to the slots this body has.
 */
#include "equipment/mecha_body_image.h"

#include "battle/mecha_factory.h"
#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "equipment/wheel_image.h"
#include "foundation/boot/core.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

KX_COMPONENT(MechaBodyImage, weaponSystem, wheelSystem, weaponList, objWeaponList);

namespace {

/// A weapon model's canvases draw this many sorting steps above it per renderingOffset unit.
constexpr int kSortingStepsPerOffset = 5;

/// The first of `points` with the key, or null.
const ConnectPoint* FirstWithKey(const std::vector<kx::Ref<ConnectPoint>>& points,
                                 const std::string& key) {
  for (const kx::Ref<ConnectPoint>& point : points)
    if (point && point->connectKey == key) return point.Get();
  return nullptr;
}

float LocalRotationOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->transform()->localRotation() : 0.0f;
}

/// The lobby's wheel turn: the main page's anchor on that page, none on the others.
float LobbyWheelRotation(const LobbyUI& lobby) {
  // The turn is read from the main page's anchor, so it applies only while that page is the
  // current one.
  if (lobby.CurrentPageName() != "MainLobby") return 0.0f;
  const auto it = lobby.dicPageList.find("MainLobby");
  // A page missing from the list, or one of another type, yields null here and a rotation of 0.
  const MainLobby* main =
      it != lobby.dicPageList.end() ? dynamic_cast<const MainLobby*>(it->second.Get()) : nullptr;
  return main != nullptr ? LocalRotationOf(main->objPlayerPoint) : 0.0f;
}

}  // namespace

void MechaBodyImage::Awake() {
  // The true argument includes inactive children, so both systems are found even while their
  // objects are switched off.
  weaponSystem = gameObject()->GetComponentInChildren<WeaponSystem>(true);
  wheelSystem = gameObject()->GetComponentInChildren<WheelSystem>(true);
  weaponList.clear();
  objWeaponList.clear();
}

void MechaBodyImage::Start() {
  // The lobby is tested first and its branch returns, so the stage's objects are consulted only
  // when there is no LobbyUI.
  if (const LobbyUI* lobby = LobbyUI::instance.Get()) {
    StateManager* state = Core::STATE();
    if (state == nullptr) return;
    MountWheel(state->user.assembleData, lobby->wheelPath, LobbyWheelRotation(*lobby));
    MountWeapons(state->user.assembleData, lobby->weaponPath);
    return;
  }
  const GameUI* ui = GameUI::instance.Get();
  MechaFactory* factory = MechaFactory::instance.Get();
  if (ui == nullptr || factory == nullptr) {
    kx::Debug::Log("MechaBodyImage: neither a lobby nor a stage; the body shows alone");
    return;
  }
  MountWheel(factory->inGamePlayer, ui->wheelPath, LocalRotationOf(ui->objPoint));
  MountWeapons(factory->inGamePlayer, ui->weaponPath);
}

bool MechaBodyImage::IsCorrectWeaponSlot(std::string slot) const {
  // Uses the same lookup as MountWeapons, so a slot accepted here is one whose weapon would be
  // kept there.
  return weaponSystem && FirstWithKey(weaponSystem->weaponConnectPoints, slot) != nullptr;
}

void MechaBodyImage::MountWheel(const MechaData& assembly, std::string wheelPath, float rotation) {
  const std::string path = wheelPath + assembly.wheelData.key;
  kx::Transform* own = transform();
  // Created with no rotation; the local turn is applied separately below, relative to the shared
  // parent.
  kx::GameObject* wheel = kx::Object::Instantiate(path, own->position(), 0.0f, own->parent());
  if (wheel == nullptr) {
    kx::Debug::Log("MechaBodyImage: no wheel model \"" + path + "\"");
    return;
  }
  // Turned before its points are placed: they receive world positions further down, and a later
  // turn of the model would carry them away from the body's points.
  wheel->transform()->SetLocalRotation(rotation);
  // Drawn behind the body, as the wheels sit under it.
  wheel->transform()->SetSiblingIndex(own->GetSiblingIndex());
  const WheelImage* image = wheel->GetComponent<WheelImage>();
  if (image == nullptr || !wheelSystem) return;
  for (const kx::Ref<ConnectPoint>& point : image->connectPoints) {
    if (!point) continue;
    // Every wheel key exists on the body (the content check holds it); GetPoint logs otherwise.
    const ConnectPoint* target = wheelSystem->GetPoint(point->connectKey);
    // A key the body lacks skips just this point, which stays where the wheel model had it.
    if (target == nullptr) continue;
    point->transform()->SetLocalScale(target->scale);
    point->transform()->SetPosition(target->transform()->position());
  }
}

void MechaBodyImage::MountWeapons(MechaData& assembly, std::string weaponPath) {
  kx::Transform* own = transform();
  // Survivors are collected in a new list, so nothing is erased from weaponKeyList while the loop
  // walks it, and their order is preserved.
  std::vector<ConnectKeyData> kept;
  kept.reserve(assembly.weaponKeyList.size());
  for (ConnectKeyData& entry : assembly.weaponKeyList) {
    const ConnectPoint* point =
        weaponSystem ? FirstWithKey(weaponSystem->weaponConnectPoints, entry.slotKey) : nullptr;
    if (point == nullptr) continue;  // a slot this body lacks: the weapon comes off
    const kx::Transform* at = point->transform();
    const std::string path = weaponPath + entry.weaponData.key;
    if (kx::GameObject* weapon =
            kx::Object::Instantiate(path, at->position(), at->rotation(), own->parent())) {
      // The offset is added to each canvas's own order, which keeps the layering inside the
      // weapon: with a renderingOffset of 2, canvases at 0 and 3 become 10 and 13.
      for (kx::Canvas* canvas : weapon->GetComponentsInChildren<kx::Canvas>(true))
        canvas->sortingOrder += point->renderingOffset * kSortingStepsPerOffset;
    } else {
      kx::Debug::Log("MechaBodyImage: no weapon model \"" + path + "\"");
    }
    // Reached even when the model could not be created: a missing model is only logged, and the
    // weapon stays in the assembly. The move comes last because the slot and weapon keys are read
    // from entry above.
    kept.push_back(std::move(entry));
  }
  // Replaces the caller's list, so weapons without a matching slot are gone from the assembly
  // itself as well as from the preview.
  assembly.weaponKeyList = std::move(kept);
}

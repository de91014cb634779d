/*
 * Builds the machine preview for the weapon pick-up pop-up and handles its two ways of closing.
 * AssembleMecha replaces whatever hangs under the given parent with a new body and keeps it in
 * objMechaBody, which InGameGetWeaponPop later asks for its slots. Both close methods resume the
 * stage unless a dialogue holds it, then hide the panel; one of them first adds the offered weapon
 * to the state.
 */
#include <vector>

#include "battle/in_game_core.h"
#include "battle/mecha_factory.h"
#include "engine/core/debug.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"

// The hub's side of the weapon pick-up pop-up: the machine preview and the two close buttons.

KX_UI_METHOD(GameUI, CloseGetWeaponPop);
KX_UI_METHOD(GameUI, CloseGetWeaponPopWithGet);

/// Sorting order of the preview body's canvas: above the pop-up's panel.
constexpr int kPreviewSortingOrder = 180;

kx::Routine GameUI::AssembleMecha(kx::GameObject* parentObject) {
  kx::Ref<kx::GameObject> parent(parentObject);
  if (!parent) co_return;
  // The children are gathered before any is destroyed, so the index loop does not depend on when
  // Destroy takes them out of the parent.
  std::vector<kx::GameObject*> old;
  for (std::size_t i = 0; i < parent->transform()->childCount(); ++i)
    old.push_back(parent->transform()->GetChild(i)->gameObject());
  for (kx::GameObject* child : old) kx::Object::Destroy(child);

  const MechaFactory* factory = MechaFactory::instance.Get();
  const ResourceManager* rss = Core::RSS();
  const kx::Ref<kx::GameObject> model =
      factory != nullptr && rss != nullptr
          ? rss->GetRSSObject(bodyPath + factory->inGamePlayer.bodyData.key)
          : kx::Ref<kx::GameObject>();
  // A missing factory, missing tables and an unknown body key all end here. The old children are
  // already destroyed, so the parent is left without a new body.
  if (!model) {
    kx::Debug::Log("GameUI: no preview body at " + bodyPath +
                   (factory != nullptr ? factory->inGamePlayer.bodyData.key : ""));
    co_return;
  }
  kx::Transform* at = parent->transform();
  // InGameGetWeaponPop::IsCorrectSlot reads this reference, so the body has to be built before
  // Init looks for a slot.
  objMechaBody = kx::Object::Instantiate(model.Get(), at->position(), at->rotation(), at);
  if (objMechaBody)
    if (kx::Canvas* canvas = objMechaBody->GetComponent<kx::Canvas>())
      canvas->sortingOrder = kPreviewSortingOrder;
  co_await kx::NextFrame{};
}

void GameUI::CloseGetWeaponPop() {
  if (InGameCore* core = InGameCore::instance.Get(); core != nullptr && !DialogueUI::HoldsStage())
    core->GameResume();
  if (objWeaponGetPop) objWeaponGetPop->SetActive(false);
}

void GameUI::CloseGetWeaponPopWithGet() {
  if (InGameCore* core = InGameCore::instance.Get(); core != nullptr && !DialogueUI::HoldsStage())
    core->GameResume();
  StateManager* state = Core::STATE();
  // The code comes from the hub's pickWeaponCode, not from InGameGetWeaponPop::pickCode. When it
  // is empty nothing is added, but the panel still closes.
  if (pickWeaponCode.empty()) {
    kx::Debug::Log("GameUI: no offered weapon to take");
  } else if (state != nullptr) {
    // Reaches the player file at the next save point.
    state->AddWeaponItem(pickWeaponCode, state->NewItemId());
  }
  if (objWeaponGetPop) objWeaponGetPop->SetActive(false);
}

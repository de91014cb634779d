/*
 * Rebuilds the list of the player's balances each time the pop-up is opened; the texts are not
 * refreshed while it stays open.
 */
#include "lobby/owned_items_pop.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/text/format.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "state/state_manager.h"

KX_COMPONENT(OwnedItemsPop, uiValues, objPop);
KX_UI_METHOD(OwnedItemsPop, Open);
KX_UI_METHOD(OwnedItemsPop, Close);

void OwnedItemsPop::Open() {
  if (const StateManager* state = Core::STATE()) {
    const UserData& u = state->user;
    // The entries are matched to uiValues by position alone, so a new one must take the same place
    // in both. With can 3 and maxCan 10, values[2] reads "3/10".
    const std::string values[] = {
        kx::Format("{0:N0}", u.gold),
        kx::Format("{0:N0}", u.cash),
        std::to_string(u.can) + "/" + std::to_string(u.maxCan),
        std::to_string(u.challengerToken) + "/" + std::to_string(u.maxChallengerToken),
        kx::Format("{0:N0}", u.mileage),
        kx::Format("{0:N0}", u.brandValue_KMD),
        kx::Format("{0:N0}", u.brandValue_IMT),
        kx::Format("{0:N0}", u.brandValue_288),
        kx::Format("{0:N0}", u.brandValue_SVH)};
    // Bounded by both sizes: a shorter uiValues shows just the first amounts, and surplus texts
    // keep what they had.
    for (std::size_t i = 0; i < uiValues.size() && i < std::size(values); ++i)
      if (kx::Text* text = uiValues[i].Get()) text->text = values[i];
  }
  if (kx::GameObject* pop = objPop.Get()) pop->SetActive(true);
}

void OwnedItemsPop::Close() {
  if (kx::GameObject* pop = objPop.Get()) pop->SetActive(false);
}

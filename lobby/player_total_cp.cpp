/*
 * Copies the saved assembly of the player's machine into the form UtilFunction::GetTotalCP takes
 * and returns its result. Missing player state or tables, or a KeyNotFound during the calculation,
 * gives 0, so callers need no handling for those cases.
 */
#include "lobby/player_total_cp.h"

#include "engine/core/debug.h"
#include "foundation/boot/core.h"
#include "foundation/rules/util_function.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "state/state_manager.h"

namespace lobby {

int PlayerTotalCP() {
  const StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return 0;
  const MechaData& mecha = state->user.assembleData;
  UtilFunction::Machine machine;
  machine.body = {mecha.bodyData.key, mecha.bodyData.level, mecha.bodyData.linkTool};
  machine.wheel = {mecha.wheelData.key, mecha.wheelData.level, mecha.wheelData.linkTool};
  for (const ConnectKeyData& slot : mecha.weaponKeyList)
    if (!slot.weaponData.key.empty())  // an empty slot adds nothing
      machine.weapons.push_back(
          {slot.weaponData.key, slot.weaponData.level, slot.weaponData.linkTool});
  const std::vector<InvenItem>& tools = state->user.invenToolItems;
  // Turns the id of a linked tool into its item code by searching the owned tools; an id not among
  // them gives an empty string. It refers to the live inventory, so it must not be kept beyond
  // this call.
  const auto toolCode = [&tools](std::int64_t id) {
    for (const InvenItem& tool : tools)
      if (tool.id == id) return tool.itemcode;
    return std::string();
  };
  try {
    return UtilFunction::GetTotalCP(*rss, machine, toolCode);
  } catch (const KeyNotFound& e) {
    kx::Debug::Log(std::string("PlayerTotalCP: ") + e.what());
    return 0;
  }
}

}  // namespace lobby

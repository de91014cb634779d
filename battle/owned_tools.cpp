/*
 * The returned function captures nothing and scans the list anew, so it can be kept and sees later
 * changes.
 */
#include "battle/owned_tools.h"

#include "foundation/boot/core.h"
#include "state/state_manager.h"

UtilFunction::ToolCodeLookup OwnedTools::Lookup() {
  return [](std::int64_t id) -> std::string {
    const StateManager* state = Core::STATE();
    if (state == nullptr) return {};
    for (const InvenItem& tool : state->user.invenToolItems)
      if (tool.id == id) return tool.itemcode;
    return {};
  };
}

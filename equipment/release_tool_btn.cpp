/*
 * Switches the selection mark and keeps isSelect in step, even when no mark object is set.
 */
#include "equipment/release_tool_btn.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(ReleaseToolBtn, objSelectMark);

void ReleaseToolBtn::OnSelectMark() {
  isSelect = true;
  if (objSelectMark) objSelectMark->SetActive(true);
}

void ReleaseToolBtn::OffSelectMark() {
  isSelect = false;
  if (objSelectMark) objSelectMark->SetActive(false);
}

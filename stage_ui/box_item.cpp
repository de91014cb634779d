#include "stage_ui/box_item.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(BoxItem, objLevel, objMulti, frame, uiImage, uiName, uiCount, uiLevel, objGrade,
             bossFrame, itemFrame, pieceFrame, toolFrame, megiFrame, redeemerFrame, amberFrame,
             dukeFrame, stellaFrame, markFrame);

void BoxItem::SetBoxItem(std::string name, std::string /*count*/, int /*type*/,
                         std::string /*image*/, int /*grade*/) {
  if (uiName) uiName->text = std::move(name);
}

void BoxItem::SetDamageView(std::string name, float /*damage*/, std::string /*image*/) {
  if (uiName) uiName->text = std::move(name);
}

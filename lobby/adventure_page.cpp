#include "lobby/adventure_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(AdventurePage, key, canvasGroup, checkMaker);

void AdventurePage::OpenStageSelectPopup(std::string /*stage*/) {}

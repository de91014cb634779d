#include "stage_ui/in_game_option_pop.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(InGameOptionPop, objBoxPrefab, objTitle, objRewardBtn, objRetryBtn, objNextBtn,
             objBoxItem, contentsLayout, contentsLayout2, uiRetryCanText, uiNextCanText,
             uiStageName);

void InGameOptionPop::AddDamageItem(int /*num*/, std::string /*name*/, float /*damage*/,
                                    std::string /*image*/) {}

void InGameOptionPop::AddBoxItem(std::string /*name*/, std::string /*count*/, int /*type*/,
                                 std::string /*image*/, int /*grade*/) {}

void InGameOptionPop::SetActiveRetryBtn(bool set) {
  if (objRetryBtn) objRetryBtn->SetActive(set);
}

void InGameOptionPop::SetActiveNextBtn(bool set) {
  if (objNextBtn) objNextBtn->SetActive(set);
}

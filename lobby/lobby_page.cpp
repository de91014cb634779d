/*
 * Collects the tweens below a page, inactive children included, and takes alphaSpeed from the
 * first one's duration, or 0.2 without tweens.
 */
#include "lobby/lobby_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(LobbyPage, key, canvasGroup, checkMaker);

void LobbyPage::Awake() {
  PageSetUp();
}

void LobbyPage::PageSetUp() {
  tweens.clear();
  for (kx::TweenAnimation* t : gameObject()->GetComponentsInChildren<kx::TweenAnimation>(true))
    tweens.emplace_back(t);
  alphaSpeed = tweens.empty() ? 0.2f : tweens.front()->duration;
  isProceeding = false;
}

#include "lobby/quest_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(QuestPage, key, canvasGroup, checkMaker);

kx::Ref<QuestPage> QuestPage::instance;

void QuestPage::Init() {
  if (!instance) instance = this;
}
void QuestPage::QuestReset() {}
bool QuestPage::QuestClearDotCheck() {
  return false;
}
void QuestPage::OpenPage() {}

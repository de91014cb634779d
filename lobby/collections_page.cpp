#include "lobby/collections_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(CollectionsPage, key, canvasGroup, checkMaker);

void CollectionsPage::Init() {}
void CollectionsPage::ItemListCheck() {}
void CollectionsPage::OpenPage() {}

#include "lobby/chapter_page.h"

#include "engine/core/component_registry.h"

KX_COMPONENT(ChapterPage, key, canvasGroup, checkMaker);

void ChapterPage::Init() {}

void ChapterPage::OpenStageSelectPopup(std::string /*stage*/) {}

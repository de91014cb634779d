#include "lobby/stage_select_pop.h"

#include "engine/core/component_registry.h"
#include "lobby/collection_items.h"

KX_COMPONENT(StageSelectPop, objQuestClearStar, objQuestClearSmallStar, objChapterFrame,
             objChapterDeco, objStageFrame, objStageDeco, uiCanText, uiChapterNameText,
             uiStageNameText, uiDetailText, uiRCLevel, uiClearText1, uiClearText2, uiClearText3,
             useMaterial, canSprite, tokenSprite, objFirstItems, objRepeatItems, uiScrollRects,
             uiScrollRects2);

void StageSelectPop::Init() {}

void StageSelectPop::PopupSetInfo(std::string /*stage*/) {}

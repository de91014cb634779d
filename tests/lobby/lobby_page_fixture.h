#pragma once
// What the lobby stage tests share (buttons, chapter and dungeon pages, the stage pop-up): the
// boot services with a new player, and the lobby's stage pop-up built in code as the scene
// carries it (three big stars and three small marks, the chapter and the dungeon frame with their
// decorations, the texts, and the two reward rows of 5 first-clear and 30 repeat picture cards),
// hidden as the scene starts it and set up by its Init.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "lobby/collection_items.h"
#include "lobby/stage_select_pop.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace lobby_test {

inline kx::GameObject* Child(kx::GameObject* parent, const std::string& name) {
  kx::GameObject* obj = kx::GameObject::Create(name);
  obj->transform()->SetParent(parent->transform());
  return obj;
}

inline kx::Text* TextChild(kx::GameObject* parent, const std::string& name) {
  return Child(parent, name)->AddComponent<kx::Text>();
}

inline kx::GameObject* RewardRow(kx::GameObject* parent, const std::string& name, int cards) {
  kx::GameObject* row = Child(parent, name);
  for (int i = 0; i < cards; ++i) {
    kx::GameObject* card = Child(row, "Card" + std::to_string(i));
    card->AddComponent<CollectionItems>()->image = card->AddComponent<kx::Image>();
  }
  return row;
}

inline StageSelectPop* MakeStagePop() {
  kx::GameObject* root = kx::GameObject::Create("StageSelectPop");
  root->SetActive(false);
  auto* pop = root->AddComponent<StageSelectPop>();
  for (int i = 0; i < 3; ++i) {
    pop->objQuestClearStar[i] = Child(root, "Star" + std::to_string(i));
    pop->objQuestClearSmallStar[i] = Child(root, "SmallStar" + std::to_string(i));
  }
  pop->objChapterFrame = Child(root, "ChapterFrame");
  pop->objChapterDeco = Child(root, "ChapterDeco");
  pop->objStageFrame = Child(root, "StageFrame");
  pop->objStageDeco = Child(root, "StageDeco");
  pop->uiCanText = TextChild(root, "Cost");
  pop->uiChapterNameText = TextChild(root, "ChapterName");
  pop->uiStageNameText = TextChild(root, "StageName");
  pop->uiDetailText = TextChild(root, "Detail");
  pop->uiRCLevel = TextChild(root, "Level");
  pop->uiClearText1 = TextChild(root, "Quest1");
  pop->uiClearText2 = TextChild(root, "Quest2");
  pop->uiClearText3 = TextChild(root, "Quest3");
  pop->objFirstItems = RewardRow(root, "FirstItems", 5);
  pop->objRepeatItems = RewardRow(root, "RepeatItems", 30);
  pop->Init();
  return pop;
}

/// A harness and the boot services with a new player record.
class LobbyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<kx::test::Harness>();
    services = kx::test::BootStageServices();
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    state->FirstRunUserSetting();
  }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
};

}  // namespace lobby_test

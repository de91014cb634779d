// The lobby's stage buttons on a fixture of buttons: stars from the stage's quest row, the lock
// of a chapter whose previous chapter is not finished and of a stage whose previous stage is not
// cleared.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "lobby/stage_fill_star.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

class StageFillStarTest : public lobby_test::LobbyPageTest {
 protected:
  /// A button as the chapter and dungeon pages carry it: a frame and an icon image, the three
  /// star marks (images too) and the component; shown once the test has set the record.
  StageFillStar* MakeButton(const std::string& key) {
    kx::GameObject* button = kx::GameObject::Create(key);
    button->AddComponent<kx::Image>();
    button->AddComponent<kx::Button>();
    kx::GameObject* icon = kx::GameObject::Create("Icon");
    icon->AddComponent<kx::Image>();
    icon->transform()->SetParent(button->transform());
    auto* fill = button->AddComponent<StageFillStar>();
    fill->key = key;
    fill->blackMaterial = kx::Material("Black");
    for (int i = 0; i < 3; ++i) {
      kx::GameObject* star = kx::GameObject::Create("Star" + std::to_string(i));
      star->AddComponent<kx::Image>();
      star->transform()->SetParent(button->transform());
      fill->objFillStar[i] = star;
    }
    return fill;
  }

  static int Stars(const StageFillStar* fill) {
    int n = 0;
    for (const auto& star : fill->objFillStar) n += star->activeSelf() ? 1 : 0;
    return n;
  }
  static std::vector<bool> Marks(const StageFillStar* fill) {
    std::vector<bool> marks;
    for (const auto& star : fill->objFillStar) marks.push_back(star->activeSelf());
    return marks;
  }
  static bool Dark(const StageFillStar* fill) {
    bool all = true;
    for (const auto& image : fill->images) all = all && image->material == "Black";
    return all && !fill->gameObject()->GetComponent<kx::Button>()->interactable;
  }
  static bool Open(const StageFillStar* fill) {
    for (const auto& image : fill->images)
      if (!image->material.empty()) return false;
    return fill->gameObject()->GetComponent<kx::Button>()->interactable;
  }
  void Clear(int chapter, int stage) {
    (*ChapterClearList(state->user.firstExample, chapter))[stage - 1] = true;
  }
  /// Sets the row's progress and the selection row's targets of `key`.
  void Quests(const std::string& key, std::array<std::int32_t, 3> now,
              std::array<std::int32_t, 3> targets, bool complete = false) {
    StageQuest* row = FindStageQuest(state->user, key);
    ASSERT_NE(row, nullptr) << key;
    row->nowValue = now;
    row->isClear = complete;
    for (StageSelectData& select : services.rss->stageSelectInfo.stageSelectData)
      if (select.key == key) select.stageQuestValue = targets;
  }
};

}  // namespace

TEST_F(StageFillStarTest, ThePreviousStageOpensAButtonAndAnUnfinishedChapterLocksTheNext) {
  // Chapters 1 and 2 finished, chapter 3 cleared up to stage 4.
  for (int c = 1; c <= 2; ++c)
    for (int s = 1; s <= 10; ++s) Clear(c, s);
  for (int s = 1; s <= 4; ++s) Clear(3, s);
  Quests("Chapter_4_1", {99, 99, 99}, {1, 1, 1});  // met, yet a locked chapter shows none
  std::vector<StageFillStar*> third;
  std::vector<StageFillStar*> fourth;
  for (int s = 1; s <= 10; ++s) {
    third.push_back(MakeButton("Chapter_3_" + std::to_string(s)));
    fourth.push_back(MakeButton("Chapter_4_" + std::to_string(s)));
  }
  h->Step();
  for (int s = 1; s <= 10; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(third[s - 1]->images.size(), 5u);
    EXPECT_EQ(Open(third[s - 1]), s <= 5);
    EXPECT_EQ(Dark(third[s - 1]), s > 5);
    EXPECT_TRUE(Dark(fourth[s - 1]));
    EXPECT_EQ(Stars(fourth[s - 1]), 0);
  }
}

TEST_F(StageFillStarTest,
       TheFirstStageOfTheFirstChapterIsAlwaysOpenAndTheFirstHardChapterWaitsForFive) {
  StageFillStar* first = MakeButton("Chapter_1_1");
  StageFillStar* second = MakeButton("Chapter_1_2");
  StageFillStar* hard = MakeButton("Chapter_6_1");
  h->Step();
  EXPECT_TRUE(Open(first));
  EXPECT_TRUE(Dark(second));
  EXPECT_TRUE(Dark(hard));

  Clear(5, 10);
  StageFillStar* hardAgain = MakeButton("Chapter_6_1");
  h->Step();
  EXPECT_TRUE(Open(hardAgain));
}

TEST_F(StageFillStarTest, MetSlotsFillFromTheLeftACompleteRowShowsThreeAndDungeonsAreNeverLocked) {
  Clear(1, 1);
  Quests("Chapter_1_2", {0, 5, 2}, {3, 5, 1});
  Quests("Chapter_1_3", {0, 0, 0}, {3, 5, 1}, /*complete=*/true);
  Quests("Stage_2_4", {10, 0, 0}, {10, 1, 1});
  StageFillStar* two = MakeButton("Chapter_1_2");
  StageFillStar* three = MakeButton("Chapter_1_3");
  StageFillStar* dungeon = MakeButton("Stage_2_4");
  StageFillStar* unknown = MakeButton("Stage_9_9");  // no rows at all
  h->Step();
  EXPECT_EQ(Marks(two), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Stars(three), 3);
  EXPECT_TRUE(Dark(three));  // stage 2 is not cleared yet
  EXPECT_EQ(Marks(dungeon), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(Open(dungeon));
  EXPECT_EQ(Stars(unknown), 0);
  EXPECT_TRUE(Open(unknown));
}

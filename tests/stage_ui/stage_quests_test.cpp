// The stage quests: the run's counters into the stage's row at every end, the clear-only kinds,
// the first clear of a chapter stage, and the star reveal of the clear panel.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "battle/mecha.h"
#include "battle/player_hp_state.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/stage_ui/end_flow_fixture.h"

namespace {

// Drives stage ends on the end-flow fixture and compares the stage's quest row, the main-quest
// counters and the stars shown with worked values. A health panel linked to a bare body supplies
// the health at the clear, while the run's counters are set by hand on the interface. Tests
// arrange quests and counters first, then report the end, since the row is written at that moment;
// star tests then advance time with the clear panel open. The player record is shared state, so
// expectations are often taken relative to values read before the end.
class HealthProbePart final : public Mecha {};
KX_COMPONENT(HealthProbePart);

class StageQuestTest : public end_flow_test::EndFlowTest {
 protected:
  // The base setup must run first, because ui, core, state and rss are used right after it. The
  // body then stands at 730 of 1000, or 73 %, enough for the health target of 50.
  void SetUp() override {
    EndFlowTest::SetUp();
    kx::GameObject* panel = kx::Object::Instantiate("Prefabs/UI/HUD/PlayerHPState");
    ASSERT_NE(panel, nullptr);
    ui->playerHPState = panel->GetComponent<PlayerHPState>();
    body = kx::GameObject::Create("Body")->AddComponent<HealthProbePart>();
    body->entityStatus.HP = 1000;
    body->playStatus.UseHP = 730.0f;
    ui->playerHPState->LinkBody(body);
    core->stageTime = 300;
    core->activeTime = 100;
    // Chapter_1_3: kill 30, health 50 %, map clear; 20 kills so far.
    SetQuests("Chapter_1_3",
              {EStageQuestType::EnemyKill, EStageQuestType::Health, EStageQuestType::MapClear},
              {30, 50, 1}, {20, 0, 0});
  }

  // Types go into both the stage-select row and the player's row, targets only into the former and
  // progress only into the latter. A scene absent from the table is passed over silently; a
  // missing player row fails the assertion, which leaves only this helper, not the calling test.
  void SetQuests(const std::string& scene, std::array<EStageQuestType, 3> types,
                 std::array<std::int32_t, 3> targets, std::array<std::int32_t, 3> now) {
    for (StageSelectData& row : rss->stageSelectInfo.stageSelectData)
      if (row.key == scene) {
        row.eStageQuestType = types;
        row.stageQuestValue = targets;
      }
    StageQuest* quest = Row(scene);
    ASSERT_NE(quest, nullptr) << scene;
    quest->eStageQuestTypes = types;
    quest->nowValue = now;
    // A completed row would hold its counted slots still, so the flag is dropped here.
    quest->isClear = false;
  }
  StageQuest* Row(const std::string& scene) { return FindStageQuest(state->user, scene); }
  int StarsShown() {
    int n = 0;
    for (const auto& star : ui->objStarAnim) n += IsShown(star) ? 1 : 0;
    return n;
  }

  // Kept so that a test can change UseHP after the panel has been linked.
  HealthProbePart* body = nullptr;
};

}  // namespace

TEST_F(StageQuestTest, AClearWithTwelveKillsAndSeventyThreePercentMeetsAllThreeAndRevealsThem) {
  ui->questCount.enemyKill = 12;
  ui->questCount.bossKill = 2;
  const int kills = state->user.mainQuest.nowEKillCount;
  const int bosses = state->user.mainQuest.nowBKillCount;
  ASSERT_TRUE(ClearAndOpenPanel());
  // Kills add up past the target, 20 + 12 = 32 of 30, while a met health slot stores its target
  // 50, not the measured 73.
  EXPECT_EQ(Row("Chapter_1_3")->nowValue, (std::array<std::int32_t, 3>{32, 50, 1}));
  EXPECT_EQ(state->user.mainQuest.nowEKillCount, kills + 12);
  EXPECT_EQ(state->user.mainQuest.nowBKillCount, bosses + 2);

  // 1.5 s after the panel opens, then a star every 0.7 s; each back 0.5 s after its star.
  struct Mark {
    float at;
    int stars;
    int backs;
  };
  float elapsed = 0.0f;
  for (const Mark& m : {Mark{1.45f, 0, 0}, Mark{1.55f, 1, 0}, Mark{2.05f, 1, 1}, Mark{2.25f, 2, 1},
                        Mark{2.95f, 3, 2}, Mark{3.5f, 3, 3}}) {
    // Marks are measured from the panel's opening, so only the difference to the previous mark is
    // advanced. Stars are due at 1.5, 2.2 and 2.9 s, backs at 2.0, 2.7 and 3.4 s.
    Seconds(m.at - elapsed);
    elapsed = m.at;
    int backs = 0;
    for (const auto& back : ui->objStarBack) backs += IsShown(back) ? 1 : 0;
    EXPECT_EQ(StarsShown(), m.stars) << m.at;
    EXPECT_EQ(backs, m.backs) << m.at;
  }
}

TEST_F(StageQuestTest, AFailOnlyGrowsTheCountedSlots) {
  ui->questCount.enemyKill = 12;
  ui->GameFail();
  // Health stays 0 although 73 % would meet its target, because that slot is decided only by a
  // clear.
  EXPECT_EQ(Row("Chapter_1_3")->nowValue, (std::array<std::int32_t, 3>{32, 0, 0}));
}

TEST_F(StageQuestTest, TruncatedHealthAndTimeDecideTheClearOnlySlotsAndNeverLowerThem) {
  SetQuests("Chapter_1_3",
            {EStageQuestType::Health, EStageQuestType::PlayTime, EStageQuestType::NutGet},
            {50, 200, 10}, {0, 0, 4});
  // Truncation gives 49, which misses the target of 50; rounding would have met it.
  body->playStatus.UseHP = 499.0f;  // 49.9 %
  ui->questCount.nutGet = 100;      // counted progress is not capped
  ui->GameClear();
  EXPECT_EQ(Row("Chapter_1_3")->nowValue, (std::array<std::int32_t, 3>{0, 200, 104}));

  // A later, weaker clear leaves reached values as they were.
  Row("Chapter_1_3")->nowValue = {50, 200, 0};
  body->playStatus.UseHP = 100.0f;
  core->activeTime = 250;
  ui->questCount.nutGet = 0;
  // Reset before GameClear is repeated on the same interface, so that the second clear is taken as
  // a new end.
  ui->stageEndReported = false;
  ui->GameClear();
  EXPECT_EQ(Row("Chapter_1_3")->nowValue, (std::array<std::int32_t, 3>{50, 200, 0}));
}

TEST_F(StageQuestTest, StarsFillFromTheLeftInTheOrderOfTheMetSlots) {
  // Slot 0 has 0 of 30 kills and is unmet; slots 1 and 2 are met with 1 of 1 and 5 of 2. Two stars
  // therefore light at positions 0 and 1, not at the slots' own positions.
  SetQuests("Chapter_1_3",
            {EStageQuestType::EnemyKill, EStageQuestType::BossKill, EStageQuestType::TreasureGet},
            {30, 1, 2}, {0, 1, 5});
  ASSERT_TRUE(ClearAndOpenPanel());
  Seconds(4.0f);
  EXPECT_TRUE(IsShown(ui->objStarAnim[0]));
  EXPECT_TRUE(IsShown(ui->objStarAnim[1]));
  EXPECT_FALSE(IsShown(ui->objStarAnim[2]));
}

TEST_F(StageQuestTest, ALeaveButtonStopsTheStarReveal) {
  ASSERT_TRUE(ClearAndOpenPanel());
  Seconds(1.6f);
  EXPECT_EQ(StarsShown(), 1);
  ui->BackToLobby();
  // Without the stop, the stars due at 2.2 and 2.9 s would both have appeared by now.
  Seconds(3.0f);
  EXPECT_EQ(StarsShown(), 1);
}

TEST_F(StageQuestTest, OnlyTheFirstClearOfAChapterStageCountsAMapClear) {
  struct Case {
    const char* scene;
    bool flagSet;
    int added;
  };
  for (const Case& c : {Case{"Chapter_1_3", false, 1}, Case{"Chapter_1_3", true, 0},
                        Case{"Chapter_10_10", false, 1}, Case{"Stage_2_3", false, 0},
                        Case{"Tutorial_2", false, 0}, Case{"Chapter_11_1", false, 0}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.flagSet ? " flagged" : ""));
    state->currentPlayScene = c.scene;
    // Fresh flags for each case, so a clear recorded by an earlier one cannot turn this into a
    // repeat.
    state->user.firstExample = FirstExample{};
    const StageKey key = StageKey::Parse(c.scene);
    // Stages count from 1 and the list from 0, so Chapter_1_3 sets index 2. The list pointer is
    // dereferenced only for the flagged case, whose chapter has a list.
    if (c.flagSet) (*ChapterClearList(state->user.firstExample, key.chapter))[key.stage - 1] = true;
    const int before = state->user.mainQuest.nowMapClearCount;
    ui->stageEndReported = false;
    ui->GameClear();
    EXPECT_EQ(state->user.mainQuest.nowMapClearCount, before + c.added);
  }
}

TEST_F(StageQuestTest, ARowTheLobbyCompletedCountsNoMoreButTheCountersStillGrow) {
  Row("Chapter_1_3")->isClear = true;
  ui->questCount.enemyKill = 12;
  const int kills = state->user.mainQuest.nowEKillCount;
  ASSERT_TRUE(ClearAndOpenPanel());
  // The counted slot stands; the clear-only kinds do not look at the flag.
  EXPECT_EQ(Row("Chapter_1_3")->nowValue, (std::array<std::int32_t, 3>{20, 50, 1}));
  EXPECT_EQ(state->user.mainQuest.nowEKillCount, kills + 12);
}

// With no quest row to update, the end still has to add the run's treasures to the main quest and
// leave the lobby button able to save.
TEST_F(StageQuestTest, ATutorialClearFindsNoRowsRevealsNoStarAndItsLobbyButtonSaves) {
  state->currentPlayScene = "Tutorial_3";
  ui->questCount.treasureGet = 2;
  const int treasures = state->user.mainQuest.nowTreasureGetCount;
  ASSERT_TRUE(ClearAndOpenPanel());
  EXPECT_EQ(state->user.mainQuest.nowTreasureGetCount, treasures + 2);
  Seconds(4.0f);
  EXPECT_EQ(StarsShown(), 0);
  ui->BackToLobby();
  EXPECT_TRUE(Saved());
}

TEST_F(StageQuestTest, TheRowListFollowsTheSceneKind) {
  struct Case {
    const char* scene;
    const std::vector<StageQuest>* list;
  };
  const UserData& u = state->user;
  for (const Case& c :
       {Case{"Chapter_5_2", &u.chapterNormalQuests}, Case{"Chapter_6_2", &u.chapterHardQuests},
        Case{"Chapter_10_10", &u.chapterHardQuests}, Case{"Stage_3_5", &u.stageQuests},
        Case{"Tutorial_1", &u.stageQuests}}) {
    // Addresses are compared, so the function must return the record's own list, not an equal
    // copy. Chapter 5 is still normal and chapter 6 already hard; a tutorial falls back to the
    // stage list but finds no row there.
    EXPECT_EQ(&StageQuestList(u, c.scene), c.list) << c.scene;
    const StageQuest* row = FindStageQuest(u, c.scene);
    EXPECT_EQ(row != nullptr, std::string(c.scene) != "Tutorial_1") << c.scene;
    if (row != nullptr) {
      EXPECT_EQ(row->key, c.scene);
    }
  }
}

// The star bars of the chapter cards and dungeon panels on a fixture built as the scene has it
// (label, gauge, three tier icons with buttons, three highlights): the count and its tier needs,
// the lock of a chapter whose previous chapter is not finished, the completion of stages whose
// quests are all met, the claims (once each, never without the reward row, with or without the
// pop-up and the save) and the pop-up's texts; then the shipped lobby's bars and their rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/core/game_object.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/chapter_star_reward.h"
#include "lobby/lobby_ui.h"
#include "lobby/star_reward_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "tests/lobby/lobby_page_fixture.h"
#include "tests/support/harness.h"

namespace {

using lobby_test::Child;
using lobby_test::TextChild;

// Builds star bars by hand, fills the player's quest rows with a chosen number of stars and checks
// what the bars draw, grant and save. Stars writes the rows and MakeBar activates a bar that
// counts them, so the rows, the lock flags and the claim flags have to be set before MakeBar.
// Claims then go through GetRewardCheck for chapters and GetRewardCheck_DayOfWeek for dungeons;
// both change the shared user state, and the chapter claim also opens the pop-up and saves. The
// last test loads the real lobby scene instead and checks how its bars are wired.
constexpr const char* kNutSprite = "Icons/Nut";
constexpr const char* kStarSprite = "Icons/Star";

/// The claim flags of a bar.
std::array<bool, 3>& Tiers(FirstExample& f, const std::string& first, const std::string& middle) {
  // The result is a reference into f, so a test can set the flags through it as well as read them.
  // For dungeons a middle key other than 1 or 2 falls through to the third set.
  if (first == "Stage")
    return middle == "1" ? f.stage_Normal_Reward
                         : (middle == "2" ? f.stage_Hard_Reward : f.stage_Crazy_Reward);
  std::array<std::array<bool, 3>*, 10> chapters = {
      &f.chapter1_Reward, &f.chapter2_Reward, &f.chapter3_Reward, &f.chapter4_Reward,
      &f.chapter5_Reward, &f.chapter6_Reward, &f.chapter7_Reward, &f.chapter8_Reward,
      &f.chapter9_Reward, &f.chapter10_Reward};
  // The middle key has to be a number from 1 to 10, as it becomes the index directly: 10 picks the
  // last entry, index 9.
  return *chapters[std::stoi(middle) - 1];
}

class StarRewardTest : public lobby_test::LobbyPageTest {
 protected:
  void SetUp() override {
    LobbyPageTest::SetUp();
    lobby = kx::GameObject::Create("LobbyUI")->AddComponent<LobbyUI>();
    // The gold and cash labels are real objects because a claim rewrites them, and the claim test
    // reads them back.
    lobby->uiGold = kx::GameObject::Create("Gold")->AddComponent<kx::Text>();
    lobby->uiCash = kx::GameObject::Create("Cash")->AddComponent<kx::Text>();
    kx::GameObject* popObject = kx::GameObject::Create("StarRewardPop");
    pop = popObject->AddComponent<StarRewardPop>();
    pop->uiName = TextChild(popObject, "Name");
    pop->originFrame = Child(popObject, "Frame")->AddComponent<kx::Image>();
    pop->nutImage = kNutSprite;
    pop->starImage = kStarSprite;
    // Hidden from the start, so an active pop-up later means that a claim opened it.
    popObject->SetActive(false);
    lobby->starRewardPop = popObject;
    h->Step();
  }

  /// A bar as the scene holds it, shown (so it counts) on the next frame.
  ChapterStarReward* MakeBar(const std::string& first, const std::string& middle,
                             float fillScale = 0.5f) {
    kx::GameObject* root = kx::GameObject::Create("StarBar");
    // The root stays inactive until the keys, icons and gauge are attached. Activated earlier, the
    // bar could count with empty keys or reach for missing children.
    root->SetActive(false);
    auto* bar = root->AddComponent<ChapterStarReward>();
    bar->firstKey = first;
    bar->middleKey = middle;
    bar->blackMaterial = kx::Material("Black");
    bar->accumulateStar = TextChild(root, "Label");
    bar->objFill = Child(root, "Fill");
    // The x scale is what the bar sets. Its start of 0.5 tells an untouched gauge from an empty or
    // a full one, and the 0.7 in y shows that the other axis is left alone.
    bar->objFill->transform()->SetLocalScale({fillScale, 0.7f, 1.0f});
    for (int i = 0; i < 3; ++i) {
      kx::GameObject* icon = Child(root, "Tier" + std::to_string(i));
      bar->images[i] = icon->AddComponent<kx::Image>();
      // The button sits on the icon's own object, which is where Offered looks for it.
      icon->AddComponent<kx::Button>();
      bar->objParticles[i] = Child(root, "Effect" + std::to_string(i));
      // The highlights start dark, so a lit one was lit by the bar.
      bar->objParticles[i]->SetActive(false);
    }
    root->SetActive(true);
    h->Step();
    return bar;
  }

  /// Rows of `prefix` + 1..n, every quest target 1, so that `stars` are met from the first row
  /// on, three a row.
  void Stars(const std::string& prefix, int rows, int stars) {
    for (int s = 1; s <= rows; ++s) {
      const std::string key = prefix + std::to_string(s);
      StageQuest* row = FindStageQuest(state->user, key);
      ASSERT_NE(row, nullptr) << key;
      // Each row takes what the rows before it left over, at most three. With 10 stars, rows 1 to
      // 3 get 3 each, row 4 gets 10 - 9 = 1, and the difference turns negative from row 5 on,
      // which the clamp makes 0.
      const int met = std::clamp(stars - 3 * (s - 1), 0, 3);
      for (int l = 0; l < 3; ++l) row->nowValue[l] = l < met ? 1 : 0;
      // Drawing a bar marks full rows as clear, and a clear row counts three whatever its values.
      // Without this reset a case would inherit stars from the one before.
      row->isClear = false;
      // With each target at 1, a value of 1 meets its quest and 0 does not, whatever the shipped
      // numbers are.
      for (StageSelectData& select : services.rss->stageSelectInfo.stageSelectData)
        if (select.key == key) select.stageQuestValue = {1, 1, 1};
    }
  }
  void FinishAllChapters() {
    // Index 9 is stage 10, the one the next chapter's lock looks at. Setting it for all ten
    // chapters keeps the lock out of tests about something else.
    for (int c = 1; c <= 10; ++c) (*ChapterClearList(state->user.firstExample, c))[9] = true;
  }

  // A tier is offered when its button can be pressed. Offered, Lit and Dark read three separate
  // signs of a tier, which do not always agree: after a claim the button still works while the
  // highlight is off and the icon dark.
  static std::vector<bool> Offered(const ChapterStarReward* bar) {
    std::vector<bool> out;
    for (const auto& icon : bar->images)
      out.push_back(icon->gameObject()->GetComponent<kx::Button>()->interactable);
    return out;
  }
  static std::vector<bool> Lit(const ChapterStarReward* bar) {
    std::vector<bool> out;
    for (const auto& effect : bar->objParticles) out.push_back(effect->activeSelf());
    return out;
  }
  static std::vector<bool> Dark(const ChapterStarReward* bar) {
    std::vector<bool> out;
    // A claimed icon is recognised by the material the bar was given in MakeBar.
    for (const auto& icon : bar->images) out.push_back(icon->material == "Black");
    return out;
  }
  static float FillX(const ChapterStarReward* bar) {
    return bar->objFill->transform()->localScale().x;
  }

  // The code has to name a row in the table: the check only records a failure, and the row is read
  // right after it.
  const StarReward& Row(const std::string& code) const {
    const StarReward* row = services.rss->GetStarReward(code);
    EXPECT_NE(row, nullptr) << code;
    return *row;
  }

  LobbyUI* lobby = nullptr;
  StarRewardPop* pop = nullptr;
};

using Flags = std::vector<bool>;

TEST_F(StarRewardTest, TheCountOpensEachTierAtItsNeedAndDrawsTheLabelAndGauge) {
  struct Case {
    const char* first;
    const char* middle;
    const char* prefix;
    int rows;
    int stars;
    std::array<bool, 3> claimed;
    const char* label;
    Flags offered;
    Flags dark;
  };
  // The tiers open at a third, two thirds and all of the stars: 10, 20 and 30 for the ten rows of
  // a chapter, 5, 10 and 15 for the five rows of a dungeon. The counts lie on a need or just short
  // of one, so 9 opens nothing, 10 opens the first tier and 29 still lacks the third.
  const std::vector<Case> cases = {
      {"Chapter", "1", "Chapter_1_", 10, 0, {}, "0 / 30", {0, 0, 0}, {0, 0, 0}},
      {"Chapter", "1", "Chapter_1_", 10, 9, {}, "9 / 30", {0, 0, 0}, {0, 0, 0}},
      {"Chapter", "1", "Chapter_1_", 10, 10, {}, "10 / 30", {1, 0, 0}, {0, 0, 0}},
      {"Chapter", "1", "Chapter_1_", 10, 29, {}, "29 / 30", {1, 1, 0}, {0, 0, 0}},
      {"Chapter", "1", "Chapter_1_", 10, 30, {}, "30 / 30", {1, 1, 1}, {0, 0, 0}},
      // A tier claimed at an earlier load is dark and offers nothing; the others still open.
      {"Chapter", "1", "Chapter_1_", 10, 30, {false, true, false}, "30 / 30", {1, 0, 1}, {0, 1, 0}},
      // A claimed tier the count no longer reaches is not drawn at all.
      {"Chapter", "3", "Chapter_3_", 10, 12, {true, true, false}, "12 / 30", {0, 0, 0}, {1, 0, 0}},
      {"Chapter", "7", "Chapter_7_", 10, 20, {}, "20 / 30", {1, 1, 0}, {0, 0, 0}},
      {"Stage", "2", "Stage_2_", 5, 4, {}, "4 / 15", {0, 0, 0}, {0, 0, 0}},
      {"Stage", "2", "Stage_2_", 5, 5, {}, "5 / 15", {1, 0, 0}, {0, 0, 0}},
      {"Stage", "2", "Stage_2_", 5, 10, {}, "10 / 15", {1, 1, 0}, {0, 0, 0}},
      {"Stage", "1", "Stage_1_", 5, 15, {true, false, false}, "15 / 15", {0, 1, 1}, {1, 0, 0}},
      {"Stage", "3", "Stage_3_", 5, 15, {}, "15 / 15", {1, 1, 1}, {0, 0, 0}},
  };
  // Chapters 3 and 7 would otherwise be locked and show no stars at all.
  FinishAllChapters();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.stars));
    Stars(c.prefix, c.rows, c.stars);
    // A pointer, so that the same flags can be set before the bar is built, compared after it and
    // cleared for the next case.
    std::array<bool, 3>* tierFlags = &Tiers(state->user.firstExample, c.first, c.middle);
    *tierFlags = c.claimed;
    ChapterStarReward* bar = MakeBar(c.first, c.middle);
    EXPECT_EQ(bar->nowStarCount, c.stars);
    EXPECT_EQ(bar->stageQuests.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(bar->accumulateStar->text, c.label);
    // The gauge is the share of the bar's own maximum, three stars a row: 9 of 30 gives 0.3, and 5
    // of 15 gives a third.
    EXPECT_FLOAT_EQ(FillX(bar), static_cast<float>(c.stars) / (3.0f * c.rows));
    EXPECT_FLOAT_EQ(bar->objFill->transform()->localScale().y, 0.7f);
    EXPECT_EQ(Offered(bar), c.offered);
    EXPECT_EQ(Lit(bar), c.offered);
    EXPECT_EQ(Dark(bar), c.dark);
    EXPECT_EQ(*tierFlags, c.claimed) << "drawing claims nothing";
    // Exactly the rows with all three quests met are complete now.
    for (int s = 1; s <= c.rows; ++s)
      EXPECT_EQ(FindStageQuest(state->user, c.prefix + std::to_string(s))->isClear,
                c.stars >= 3 * s)
          << s;
    *tierFlags = {};
  }
}

TEST_F(StarRewardTest, ACompleteRowCountsThreeWhateverItsProgressAndAnEmptyBarShowsNothing) {
  Stars("Chapter_1_", 10, 0);
  // Four clear rows with no progress give 4 * 3 = 12 stars, enough for the first need of 10 and
  // short of the second at 20.
  for (int s = 1; s <= 4; ++s)
    FindStageQuest(state->user, "Chapter_1_" + std::to_string(s))->isClear = true;
  ChapterStarReward* bar = MakeBar("Chapter", "1");
  EXPECT_EQ(bar->accumulateStar->text, "12 / 30");
  EXPECT_EQ(Offered(bar), (Flags{1, 0, 0}));

  // No rows of its own: nothing out of nothing, an empty gauge, no tier.
  ChapterStarReward* empty = MakeBar("Stage", "9");
  EXPECT_EQ(empty->accumulateStar->text, "0 / 0");
  EXPECT_FLOAT_EQ(FillX(empty), 0.0f);
  EXPECT_EQ(Offered(empty), (Flags{0, 0, 0}));
}

TEST_F(StarRewardTest, AChapterWaitsForTheLastStageOfTheOneBeforeItWhateverItsOwnQuests) {
  struct Case {
    const char* middle;
    int previousCleared;  // the chapter whose stage 10 is cleared (0: none)
    bool locked;
  };
  // Only the chapter directly before counts: clearing chapter 4 does not open chapter 6, clearing
  // chapter 5 does. Chapter 1 has none before it and is open with nothing cleared.
  const std::vector<Case> cases = {{"4", 0, true},  {"4", 3, false}, {"6", 4, true},
                                   {"6", 5, false}, {"10", 0, true}, {"1", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middle);
    // A new record drops both the cleared stage and the tier claimed in the case before, which
    // would change the lock or refuse the claim below.
    state->user.firstExample = FirstExample();
    if (c.previousCleared > 0)
      (*ChapterClearList(state->user.firstExample, c.previousCleared))[9] = true;
    const std::string prefix = std::string("Chapter_") + c.middle + "_";
    // All 30 stars are there in each case, so a count of 0 can only come from the lock.
    Stars(prefix, 10, 30);
    ChapterStarReward* bar = MakeBar("Chapter", c.middle, /*fillScale=*/0.5f);
    EXPECT_EQ(bar->accumulateStar->text, c.locked ? "0 / 30" : "30 / 30");
    EXPECT_EQ(bar->nowStarCount, c.locked ? 0 : 30);
    EXPECT_FLOAT_EQ(FillX(bar), c.locked ? 0.5f : 1.0f) << "a locked gauge keeps its scene state";
    EXPECT_EQ(Offered(bar), c.locked ? Flags(3, false) : Flags(3, true));
    // A locked bar stops before it counts, so it does not complete rows either.
    EXPECT_EQ(FindStageQuest(state->user, prefix + "1")->isClear, !c.locked);
    bar->GetRewardCheck(0);
    EXPECT_EQ(pop->gameObject()->activeSelf(), !c.locked) << "a locked bar grants nothing";
    // Closed here because the next case expects to find it hidden.
    pop->CloseStarRewardPop();
  }
}

TEST_F(StarRewardTest, EachTierIsGrantedOnceWithItsSumAndAChapterClaimSavesAndAnnouncesIt) {
  struct Case {
    const char* first;
    const char* middle;
    const char* prefix;
    int rows;
    int stars;
    int num;
    bool granted;
  };
  const std::vector<Case> cases = {
      {"Chapter", "4", "Chapter_4_", 10, 30, 0, true},
      {"Chapter", "4", "Chapter_4_", 10, 30, 1, true},
      {"Chapter", "4", "Chapter_4_", 10, 30, 2, true},
      {"Chapter", "8", "Chapter_8_", 10, 10, 0, true},
      {"Chapter", "4", "Chapter_4_", 10, 19, 1, false},  // a tier not reached is not for taking
      {"Chapter", "4", "Chapter_4_", 10, 30, 3, false},  // no such tier
      {"Stage", "1", "Stage_1_", 5, 5, 0, true},
      {"Stage", "2", "Stage_2_", 5, 15, 1, true},
      {"Stage", "2", "Stage_2_", 5, 15, 2, true},
      {"Stage", "3", "Stage_3_", 5, 10, 2, false},
  };
  FinishAllChapters();
  state->user.fillData = true;  // a loaded player, whose file the claims write
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " tier " + std::to_string(c.num));
    const bool chapter = std::string(c.first) == "Chapter";
    // Copied before the claim and put back at the end, since several cases claim from the same
    // chapter. The copy holds the cleared stages, so the chapters stay open while the claimed tier
    // is forgotten.
    const FirstExample cleared = state->user.firstExample;
    state->user.gold = 1000;
    state->user.cash = 100;
    state->user.mainQuest.nowNutGetCount = 0;
    // Writes a file with 1000 gold and no claim before anything is pressed. A claim that does not
    // save can then be told from one that does by what the file still says.
    ASSERT_TRUE(state->SaveUserData());
    Stars(c.prefix, c.rows, c.stars);
    ChapterStarReward* bar = MakeBar(c.first, c.middle);
    const StarReward& row = Row(std::string(c.first) + "_" + c.middle);
    // The first two tiers pay nuts from reward1 and reward2, the third pays star candy from
    // reward3. A refused case expects 0 of both, also for tier number 3, which lies past the last
    // one.
    const std::int64_t nuts =
        !c.granted || c.num == 2 ? 0 : (c.num == 0 ? row.reward1 : row.reward2);
    const std::int64_t candy = c.granted && c.num == 2 ? row.reward3 : 0;

    // Pressed twice: the second press finds the tier taken.
    for (int press = 0; press < 2; ++press) {
      if (chapter)
        bar->GetRewardCheck(c.num);
      else
        bar->GetRewardCheck_DayOfWeek(c.num);
      EXPECT_EQ(state->user.gold, 1000 + nuts) << press;
      EXPECT_EQ(state->user.cash, 100 + candy) << press;
      EXPECT_EQ(state->user.mainQuest.nowNutGetCount, nuts) << press;
      // Only a chapter claim opens the pop-up; the dungeon call pays without it.
      EXPECT_EQ(pop->gameObject()->activeSelf(), chapter && c.granted && press == 0) << press;
      pop->CloseStarRewardPop();
    }
    // The labels are written by a claim, so after a refused one there is no text to compare. The
    // format groups thousands, so 1000 reads 1,000.
    if (c.granted) {
      EXPECT_EQ(lobby->uiGold->text, kx::Format("{0:#,###}", state->user.gold));
      EXPECT_EQ(lobby->uiCash->text, kx::Format("{0:#,###}", state->user.cash));
    }

    const std::array<bool, 3>& tiers = Tiers(state->user.firstExample, c.first, c.middle);
    // Just the claimed tier's flag may be set. A claim of the third tier does not take the two
    // below it along.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tiers[i], c.granted && i == c.num) << i;
    if (c.granted) {
      EXPECT_FALSE(bar->objParticles[c.num]->activeSelf());
      EXPECT_EQ(bar->images[c.num]->material, "Black");
      EXPECT_TRUE(bar->images[c.num]->gameObject()->GetComponent<kx::Button>()->interactable)
          << "a taken tier's button stays; the press finds the flag";
    }
    // A chapter claim is in the file at once; a dungeon claim waits for the next save point.
    const SaveLoadResult<UserData> saved = SaveLoadData::LoadUserData();
    ASSERT_TRUE(saved.record.has_value());
    // Copied because Tiers needs a record it may hand out for writing, and the loaded one is
    // const.
    UserData file = *saved.record;
    // The flags in the file match those in memory when the claim was saved or when nothing was
    // claimed. After a granted dungeon claim they have to differ, as the file is still the one
    // written before the press.
    EXPECT_EQ(Tiers(file.firstExample, c.first, c.middle) == tiers, chapter || !c.granted);
    // The gold follows the same rule as the flags, so a chapter's payment and its claim reach the
    // file together; one without the other would lose the reward or allow it twice.
    EXPECT_EQ(saved.record->gold, chapter ? state->user.gold : 1000);

    state->user.firstExample = cleared;
  }
}

TEST_F(StarRewardTest, TheAnnouncementNamesTheTiersSumWithItsSprite) {
  const StarReward& row = Row("Chapter_4");
  struct Case {
    EShopItemType type;
    int num;
    std::string name;
    std::string sprite;
  };
  // The tier number picks the sum and the item type picks the word and the picture; the sums come
  // from the row, so a change in the table does not break the test.
  const std::vector<Case> cases = {
      {EShopItemType::Nut, 0, "너트 " + std::to_string(row.reward1) + "개", kNutSprite},
      {EShopItemType::Nut, 1, "너트 " + std::to_string(row.reward2) + "개", kNutSprite},
      {EShopItemType::StarCandy, 2, "별사탕 " + std::to_string(row.reward3) + "개", kStarSprite},
      // Another kind changes neither and still shows.
      {EShopItemType::Tool, 1, "before", "Before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marks show whether the call wrote anything. For the Tool case they are expected to
    // survive, while the pop-up still opens.
    pop->uiName->text = "before";
    pop->originFrame->sprite = "Before";
    pop->OpenStarRewardPop(c.type, "Chapter_4", c.num);
    EXPECT_TRUE(pop->gameObject()->activeSelf());
    EXPECT_EQ(pop->uiName->text, c.name);
    EXPECT_EQ(pop->originFrame->sprite, c.sprite);
    pop->CloseStarRewardPop();
    EXPECT_FALSE(pop->gameObject()->activeSelf());
  }
  // Announced before the call that logs it. Without a row there is no sum to name, so the pop-up
  // stays closed instead of showing the texts of the last claim.
  h->ExpectError("no star-reward row \"Chapter_99\"");
  pop->OpenStarRewardPop(EShopItemType::Nut, "Chapter_99", 0);
  EXPECT_FALSE(pop->gameObject()->activeSelf());
}

TEST_F(StarRewardTest, ABarWithoutItsRewardRowRefusesTheClaimAndLeavesTheFlag) {
  FinishAllChapters();
  // One code of each kind, so that both claim calls are tried.
  for (const char* code : {"Chapter_2", "Stage_1"}) {
    SCOPED_TRACE(code);
    const bool chapter = std::string(code) == "Chapter_2";
    services.rss->starRewardInfo.dicStarRewardLists.erase(code);
    Stars(chapter ? "Chapter_2_" : "Stage_1_", chapter ? 10 : 5, chapter ? 30 : 15);
    ChapterStarReward* bar = MakeBar(chapter ? "Chapter" : "Stage", chapter ? "2" : "1");
    // The precondition for the rest: the three tiers are reached and can be pressed, so a refusal
    // below comes from the missing row and not from the count.
    ASSERT_EQ(Offered(bar), (Flags{1, 1, 1})) << "the tiers are drawn from the count alone";
    const std::int64_t gold = state->user.gold, cash = state->user.cash;
    h->ExpectError(std::string("no star-reward row \"") + code + "\"");
    for (int num = 0; num < 3; ++num) {
      if (chapter)
        bar->GetRewardCheck(num);
      else
        bar->GetRewardCheck_DayOfWeek(num);
    }
    // The row is looked up before the flag is set. In the other order the tier would count as
    // taken with nothing paid, and the player could not claim it again.
    EXPECT_EQ(Tiers(state->user.firstExample, chapter ? "Chapter" : "Stage", chapter ? "2" : "1"),
              (std::array<bool, 3>{}));
    EXPECT_EQ(state->user.gold, gold);
    EXPECT_EQ(state->user.cash, cash);
    EXPECT_FALSE(pop->gameObject()->activeSelf());
    // The highlights stay lit and the icons bright, so the bar goes on offering what has not been
    // paid.
    EXPECT_EQ(Lit(bar), (Flags{1, 1, 1}));
    EXPECT_EQ(Dark(bar), (Flags{0, 0, 0}));
  }
}

using ShippedStarBarTest = lobby_test::LobbyPageTest;

TEST_F(ShippedStarBarTest, TheLobbyHasABarWithItsRowOnEveryChapterCardAndDungeonPanel) {
  ASSERT_TRUE(h->LoadScene("Lobby"));
  h->Step(3);
  // Each entry is a path and a key code with one space between them. The paths contain no space,
  // so the first one found later splits the entry again.
  std::vector<std::string> expected;
  for (int c = 1; c <= 10; ++c)
    expected.push_back("Lobby/Pages/ChapterPage/Content/Panels/" +
                       std::string(c <= 5 ? "Normal" : "Hard") + "/Chapter_" + std::to_string(c) +
                       "/StarBar Chapter_" + std::to_string(c));
  expected.push_back("Lobby/Pages/AdventurePage/Content/Panels/Normal/StarBar Stage_1");
  expected.push_back("Lobby/Pages/AdventurePage/Content/Panels/Hard/StarBar Stage_2");
  std::vector<std::string> found;
  for (const std::string& line : expected) {
    const std::string path = line.substr(0, line.find(' '));
    const kx::GameObject* object = h->Find(path);
    ASSERT_NE(object, nullptr) << path;
    const auto* bar = object->GetComponent<ChapterStarReward>();
    ASSERT_NE(bar, nullptr) << path;
    const std::string code = bar->firstKey + "_" + bar->middleKey;
    // Built from the keys the bar really holds, so a card carrying another chapter's keys shows up
    // in the comparison of the two lists.
    found.push_back(path + " " + code);
    EXPECT_NE(services.rss->GetStarReward(code), nullptr) << code;
    EXPECT_TRUE(bar->accumulateStar && bar->objFill) << path;
    EXPECT_EQ(bar->blackMaterial.name, "Black");
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(bar->images[i]) << path << " " << i;
      // The buttons are looked for on the icon's own object, the same place the fixture puts them.
      EXPECT_NE(bar->images[i]->gameObject()->GetComponent<kx::Button>(), nullptr);
      ASSERT_TRUE(bar->objParticles[i]) << path << " " << i;
    }
  }
  EXPECT_EQ(found, expected);
  int bars = 0;
  // The search includes inactive objects, as pages and panels may be hidden when the lobby opens.
  // Ten chapter cards and two dungeon panels make 12, and a bar placed anywhere else under these
  // pages would raise the sum.
  for (const char* root : {"Lobby/Pages/ChapterPage", "Lobby/Pages/AdventurePage"})
    bars +=
        static_cast<int>(h->Find(root)->GetComponentsInChildren<ChapterStarReward>(true).size());
  EXPECT_EQ(bars, 12) << "no bar but those";
  ASSERT_TRUE(LobbyUI::instance);
  ASSERT_TRUE(LobbyUI::instance->starRewardPop);
  // The lobby holds the pop-up as an object while the static instance holds the component; both
  // have to lead to the same one, or a claim could open a pop-up the lobby does not know.
  EXPECT_EQ(StarRewardPop::instance.Get(),
            LobbyUI::instance->starRewardPop->GetComponent<StarRewardPop>());
}

}  // namespace

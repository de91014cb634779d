/*
 * Turns the stage records of one chapter or dungeon difficulty into a star count, a gauge and
 * three claimable tiers. Start gathers the matching records, CountStars totals them into
 * nowStarCount, and DrawTiers compares that total with TierNeed to light, enable or darken the
 * icons. A touch then goes through Claim, which tests the same total and the same claim flags
 * before it grants anything. Start therefore has to run before a claim can succeed, since
 * nowStarCount is 0 until then. firstKey and middleKey choose the records, the flags and the
 * reward row alike.
 */
#include "lobby/chapter_star_reward.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_ui.h"
#include "lobby/star_reward_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(ChapterStarReward, firstKey, middleKey, accumulateStar, objFill, images, objParticles,
             blackMaterial);
KX_UI_METHOD_ARG(ChapterStarReward, GetRewardCheck, int);
KX_UI_METHOD_ARG(ChapterStarReward, GetRewardCheck_DayOfWeek, int);

namespace {

constexpr int kTiers = 3;

/// A bar's claim flags and the user-state column that mirrors them.
struct TierFlags {
  std::array<bool, 3>* flags = nullptr;
  std::string column;
};

/// The whole text as a number, or 0.
int NumberOf(const std::string& text) {
  // The end check refuses trailing text: "10" gives 10, while "10a" and an empty string give 0.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

/// chapter1_Reward .. chapter10_Reward by the chapter as written ("1" to "10").
TierFlags ChapterFlags(FirstExample& f, const std::string& middleKey) {
  const std::array<std::array<bool, 3>*, 10> lists = {
      &f.chapter1_Reward, &f.chapter2_Reward, &f.chapter3_Reward, &f.chapter4_Reward,
      &f.chapter5_Reward, &f.chapter6_Reward, &f.chapter7_Reward, &f.chapter8_Reward,
      &f.chapter9_Reward, &f.chapter10_Reward};
  // Keys are compared as text, so "6" picks lists[5] and "chapter6Reward", while "06" matches
  // nothing and leaves flags null. Callers take null flags as a bar without tiers.
  for (int c = 1; c <= 10; ++c)
    if (middleKey == std::to_string(c))
      return {lists[c - 1], "chapter" + std::to_string(c) + "Reward"};
  return {};
}

/// stage_Normal_Reward, stage_Hard_Reward, stage_Crazy_Reward by the difficulty ("1" to "3").
TierFlags DungeonFlags(FirstExample& f, const std::string& middleKey) {
  if (middleKey == "1") return {&f.stage_Normal_Reward, "stageNormalReward"};
  if (middleKey == "2") return {&f.stage_Hard_Reward, "stageHardReward"};
  if (middleKey == "3") return {&f.stage_Crazy_Reward, "stageCrazyReward"};
  return {};
}

// Negative and too large indexes give null, so the drawing helpers skip a tier that has no icon or
// effect in the scene.
template <class T>
T* At(const std::vector<kx::Ref<T>>& list, int num) {
  return num >= 0 && static_cast<std::size_t>(num) < list.size() ? list[num].Get() : nullptr;
}

// Null unless a login is in place; callers then skip the upload and the change stays in the local
// player record.
BackEndManager* LoggedInServer() {
  BackEndManager* server = Core::BM();
  return server != nullptr && server->bmLogIn ? server : nullptr;
}

}  // namespace

// Drawing and claiming both take the need from here, so an icon is enabled at exactly the count at
// which Claim accepts it.
int ChapterStarReward::TierNeed(bool chapter, int num) {
  return (chapter ? 10 : 5) * (num + 1);
}

void ChapterStarReward::Start() {
  nowStarCount = 0;
  // All buttons start disabled; DrawTiers enables the reached, unclaimed ones later, so each early
  // return below leaves the bar without an offer.
  for (int i = 0; i < kTiers; ++i) SetTierButton(i, false);
  stageQuests.clear();
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  UserData& user = state->user;

  const bool chapter = firstKey == "Chapter";
  const int number = NumberOf(middleKey);
  // Chapters 6 to 10 are kept in the hard list. A key that is no number counts as 0 and searches
  // the normal list.
  std::vector<StageQuest>& source =
      !chapter ? user.stageQuests
               : (number > 5 ? user.chapterHardQuests : user.chapterNormalQuests);
  // The pointers lead into the player record itself, so the isClear that CountStars sets is stored
  // there and not in a copy.
  for (StageQuest& record : source)
    if (StageKey::Parse(record.key).chapterPart == middleKey) stageQuests.push_back(&record);

  // A chapter waits for the last stage of the one before it; its bar offers nothing till then.
  const bool lockable =
      chapter && number >= 2 && number <= 10 && middleKey == std::to_string(number);
  if (lockable && !ChapterStageCleared(user.firstExample, number - 1, 10)) {
    // nowStarCount is still 0 here, so Claim refuses as well. The label keeps the real total, for
    // example "0 / 30" with ten stages.
    WriteLabel(0);
    return;
  }

  CountStars();
  const std::int32_t possible = 3 * static_cast<std::int32_t>(stageQuests.size());
  if (objFill) {
    kx::Transform* fill = objFill->transform();
    kx::Vector3 scale = fill->localScale();
    // The zero case avoids dividing 0 by 0 when no stage matched. With ten stages and 12 stars the
    // scale is 12 / 30 = 0.4.
    scale.x = nowStarCount == 0
                  ? 0.0f
                  : std::min(static_cast<float>(nowStarCount) / static_cast<float>(possible), 1.0f);
    fill->SetLocalScale(scale);
  }
  WriteLabel(nowStarCount);

  // A firstKey other than "Chapter" or "Stage" gets its label and gauge but no tiers.
  if (chapter)
    StarRewardSync();
  else if (firstKey == "Stage")
    StarRewardSync_DayOfWeek();
}

void ChapterStarReward::CountStars() {
  const ResourceManager* rss = Core::RSS();
  const bool dungeon = firstKey != "Chapter";
  const bool hard = !dungeon && NumberOf(middleKey) > 5;
  for (StageQuest* record : stageQuests) {
    int stars = 0;
    // A cleared stage is worth three stars without looking at its quests, so it needs no table
    // row.
    if (record->isClear) {
      stars = 3;
    } else {
      const StageSelectData* row = FindStageSelectData(rss, record->key);
      if (row == nullptr) {
        kx::Debug::LogError("ChapterStarReward: no stage-select row for \"" + record->key +
                            "\"; its stars are not counted");
        // The skipped stage adds no stars but still counts three in the possible total, which
        // comes from the number of records.
        continue;
      }
      for (int l = 0; l < 3; ++l)
        if (StageQuestSlotMet(*record, *row, l)) ++stars;
    }
    if (stars == 0) continue;
    nowStarCount += stars;
    // Only a stage completed by this count goes on; one already cleared is not sent to the server
    // again.
    if (stars < 3 || record->isClear) continue;
    // Every quest met: the stage is complete from now on, here and on the server.
    record->isClear = true;
    if (BackEndManager* server = LoggedInServer()) {
      if (dungeon)
        server->UpdateStageInfo(*record);
      else if (hard)
        server->UpdateChapterHardInfo(*record);
      else
        server->UpdateChapterNormalInfo(*record);
    }
  }
}

void ChapterStarReward::StarRewardSync() {
  DrawTiers(/*chapter=*/true);
}

void ChapterStarReward::StarRewardSync_DayOfWeek() {
  DrawTiers(/*chapter=*/false);
}

void ChapterStarReward::DrawTiers(bool chapter) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  FirstExample& flags = state->user.firstExample;
  const TierFlags tiers = chapter ? ChapterFlags(flags, middleKey) : DungeonFlags(flags, middleKey);
  if (tiers.flags == nullptr) return;
  for (int num = 0; num < kTiers; ++num) {
    // Needs rise with the tier, so the first one out of reach ends the loop. A chapter with 20
    // stars passes 10 and 20 and stops at 30.
    if (nowStarCount < TierNeed(chapter, num)) break;
    if ((*tiers.flags)[num]) {
      Darken(num);
    } else {
      ShowEffect(num, true);
      SetTierButton(num, true);
    }
  }
}

// Every check comes before the first change, so a refused claim leaves flags, currency and icons
// untouched.
bool ChapterStarReward::Claim(bool chapter, int num) {
  if (num < 0 || num >= kTiers) return false;
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return false;
  FirstExample& flags = state->user.firstExample;
  const TierFlags tiers = chapter ? ChapterFlags(flags, middleKey) : DungeonFlags(flags, middleKey);
  if (tiers.flags == nullptr) return false;
  // The row comes first: a tier is never marked without the reward it stands for.
  const std::string code = firstKey + "_" + middleKey;
  const StarReward* row = rss->GetStarReward(code);
  if (row == nullptr) {
    kx::Debug::LogError("ChapterStarReward: no star-reward row \"" + code + "\"; tier " +
                        std::to_string(num) + " is not claimed");
    return false;
  }
  // The button stays enabled after a claim, so this flag is what makes a second touch do nothing.
  if ((*tiers.flags)[num]) return false;
  if (nowStarCount < TierNeed(chapter, num)) return false;

  ShowEffect(num, false);
  Darken(num);
  (*tiers.flags)[num] = true;
  // The column receives all three flags together, so the new one must be set first. Claiming tier
  // 1 after tier 0 sends true, true, false.
  if (BackEndManager* server = LoggedInServer())
    server->UpdatetUserState(tiers.column,
                             std::vector<bool>(tiers.flags->begin(), tiers.flags->end()));

  // The last tier pays reward3 in stars; the first two pay nuts, which are also added to the nut
  // get count.
  if (num == 2) {
    state->AddStar(row->reward3);
  } else {
    const std::int32_t nuts = num == 0 ? row->reward1 : row->reward2;
    state->AddNut(nuts);
    state->AddNutGetCount(nuts);
  }
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    lobby->UpdateNut();
    lobby->UpdateStar();
  }
  return true;
}

void ChapterStarReward::GetRewardCheck(int num) {
  if (!Claim(/*chapter=*/true, num)) return;
  // Saved before the pop-up is looked up, so a lobby without one still keeps the granted reward
  // and merely doesn't announce it.
  if (StateManager* state = Core::STATE()) state->SaveUserData();
  LobbyUI* lobby = LobbyUI::instance.Get();
  kx::GameObject* popObject = lobby != nullptr ? lobby->starRewardPop.Get() : nullptr;
  StarRewardPop* pop = popObject != nullptr ? popObject->GetComponent<StarRewardPop>() : nullptr;
  if (pop == nullptr) return;
  const std::string code = firstKey + "_" + middleKey;
  if (num == 2)
    pop->OpenStarRewardPop(EShopItemType::StarCandy, code, 2);
  else
    pop->OpenStarRewardPop(EShopItemType::Nut, code, num);
}

void ChapterStarReward::GetRewardCheck_DayOfWeek(int num) {
  Claim(/*chapter=*/false, num);
}

void ChapterStarReward::WriteLabel(std::int32_t stars) const {
  if (accumulateStar)
    accumulateStar->text = std::to_string(stars) + " / " +
                           std::to_string(3 * static_cast<std::int32_t>(stageQuests.size()));
}

void ChapterStarReward::SetTierButton(int num, bool enabled) const {
  const kx::Image* icon = At(images, num);
  if (icon == nullptr) return;
  if (kx::Button* button = icon->gameObject()->GetComponent<kx::Button>())
    button->interactable = enabled;
}

void ChapterStarReward::ShowEffect(int num, bool shown) const {
  if (kx::GameObject* effect = At(objParticles, num)) effect->SetActive(shown);
}

void ChapterStarReward::Darken(int num) const {
  // Only the material's name is handed to the icon.
  if (kx::Image* icon = At(images, num)) icon->material = blackMaterial.name;
}

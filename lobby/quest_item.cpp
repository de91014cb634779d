/*
 * Turns a quest record and the player's progress into a drawn row, and turns a press into a claim
 * with its rewards. SyncText handles daily and weekly rows itself and hands main chains to
 * MainQuestSync; both end in ShowState, which decides whether a claim is open, and FillRewards.
 * QuestClearBtn relies on the key, count and isValueClear left by that sync, marks the entry
 * taken, then grants what RewardsOf lists. Drawing and granting read that same list, so they agree
 * on codes and amounts.
 */
#include "lobby/quest_item.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/info_pop.h"
#include "lobby/item_display.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"
#include "lobby/quest_page.h"
#include "stage_ui/name_parts.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(QuestItem, parent, key, eQuestType, count, objGetBtn, questTitleText, questDetailText,
             questDetailCountText, itemImages, itemCounts, itemCodes, isValueClear);
KX_UI_METHOD(QuestItem, QuestClearBtn);
KX_UI_METHOD_ARG(QuestItem, InfoBtnClick, int);

namespace {

constexpr float kTakenAlpha = 0.5f;

/// A main kind's chain and the lifetime total it reads.
struct Chain {
  // Points at the player's own vector, so a claim made through it changes the live state; null
  // means the kind has no chain.
  std::vector<MainQuestData>* list = nullptr;
  std::int32_t total = 0;
};

Chain ChainOf(MainQuest& q, EQuestType kind) {
  switch (kind) {
    case EQuestType::WeaponLevelUp:
      return {&q.weaponUpQuest, q.nowWpUpCount};
    case EQuestType::BodyLevelUp:
      return {&q.bodyUpQuest, q.nowBdUpCount};
    case EQuestType::WheelLevelUp:
      return {&q.wheelUpQuest, q.nowWhUpCount};
    case EQuestType::ToolLevelUp:
      return {&q.toolUpQuest, q.nowToUpCount};
    case EQuestType::GeneralLevelUp:
      return {&q.generalUpQuest, q.nowGeUpCount};
    case EQuestType::SpendNut:
      return {&q.spendNutQuest, q.nowSpendNutCount};
    case EQuestType::SpendStar:
      return {&q.spendStarQuest, q.nowSpendStarCount};
    case EQuestType::Summons:
      return {&q.summonsQuest, q.nowSummonsCount};
    case EQuestType::WatchAD:
      return {&q.watchADQuest, q.nowAdCount};
    case EQuestType::Adventurer:
      return {&q.adventurerQuest, q.nowAdventureCount};
    case EQuestType::Attendance:
      return {&q.attendanceQuest, q.nowAttendunceCount};
    case EQuestType::EnemyKill:
      return {&q.enemyKillQuest, q.nowEKillCount};
    case EQuestType::BossKill:
      return {&q.bossKillQuest, q.nowBKillCount};
    case EQuestType::TreasureGet:
      return {&q.treasureGetQuest, q.nowTreasureGetCount};
    case EQuestType::StoneGet:
      return {&q.stoneGetQuest, q.nowStoneGetCount};
    case EQuestType::NutGet:
      return {&q.nutGetQuest, q.nowNutGetCount};
    case EQuestType::TotalCombatPoint:
      return {&q.totalCombatPointQuest, q.nowCombatPointCount};
    case EQuestType::PlayerLevel:
      return {&q.playerLevelQuest, q.nowPlayerLevelCount};
    case EQuestType::MapClear:
      return {&q.mapClearQuest, q.nowMapClearCount};
    // None and unlisted kinds give a null list and a zero total; both callers test the list before
    // using it.
    default:
      return {};
  }
}

bool IsDaily(const std::string& key) {
  return stage_ui::NamePart(key, 0) == "DQ";
}
bool IsWeekly(const std::string& key) {
  return stage_ui::NamePart(key, 0) == "WQ";
}

/// One reward of a quest row, in the order a row shows them.
struct Reward {
  std::string code;
  std::int32_t amount = 0;
  /// The currency grant; empty for an item key.
  std::function<void(StateManager&)> grant;
};

/// The currencies (every one, amount 0 included) then the item keys of the five kinds.
std::vector<Reward> RewardsOf(const QuestData& d) {
  // Each grant holds its amount by value, so it does not depend on the record once built. The
  // order here is the display order, and so decides which rewards fall outside a row with too few
  // slots.
  std::vector<Reward> out = {
      {"IT_Exp_001", d.playerExpValue,
       [v = d.playerExpValue](StateManager& s) { s.user.exp += v; }},
      {"IT_NUT_001", d.nutValue, [v = d.nutValue](StateManager& s) { s.AddNut(v); }},
      {"IT_StarCandy_001", d.starValue, [v = d.starValue](StateManager& s) { s.AddStar(v); }},
      {"IT_GreenStone_001", d.brandValue_KMD,
       [v = d.brandValue_KMD](StateManager& s) { s.AddUpstone_KMD(v); }},
      {"IT_RedStone_001", d.brandValue_IMT,
       [v = d.brandValue_IMT](StateManager& s) { s.AddUpstone_IMT(v); }},
      {"IT_YellowStone_001", d.brandValue_288,
       [v = d.brandValue_288](StateManager& s) { s.AddUpstone_288(v); }},
      {"IT_PurpleStone_001", d.brandValue_SVH,
       [v = d.brandValue_SVH](StateManager& s) { s.AddUpstone_SVH(v); }},
  };
  for (std::size_t k = 0; k < d.itemKeys.size(); ++k) {
    const std::string kind = stage_ui::NamePart(d.itemKeys[k], 0);
    // Keys of other kinds are dropped here, so they are neither shown nor granted. Key k pairs
    // with value k, and the empty grant is what sends a claim through GrantItem.
    if (kind == "WP" || kind == "BD" || kind == "WH" || kind == "TO" || kind == "IT")
      out.push_back({d.itemKeys[k], d.itemValues[k], nullptr});
  }
  return out;
}

/// The icon name of a reward for ResourceManager::GetUIImage; nothing when an item has no
/// display row.
std::optional<std::string> IconName(const ResourceManager& rss, const std::string& code) {
  static const std::pair<const char*, const char*> kCurrencies[] = {
      {"IT_Exp_001", "RewardItem\\UI_Icon_EXP"},
      {"IT_NUT_001", "RewardItem\\IT_Nut_001"},
      {"IT_StarCandy_001", "RewardItem\\IT_StarCandy_001"},
      {"IT_GreenStone_001", "RewardItem\\IT_GreenStone_001"},
      {"IT_RedStone_001", "RewardItem\\IT_RedStone_001"},
      {"IT_YellowStone_001", "RewardItem\\IT_YellowStone_001"},
      {"IT_PurpleStone_001", "RewardItem\\IT_PurpleStone_001"}};
  // The table goes first because these codes are also of kind IT: IT_Exp_001 would otherwise
  // become RewardItem\IT_Exp_001 instead of RewardItem\UI_Icon_EXP.
  for (const auto& [c, icon] : kCurrencies)
    if (code == c) return std::string(icon);
  if (stage_ui::NamePart(code, 0) == "IT") return "RewardItem\\" + code;
  return lobby::ItemPictureName(rss, code);
}

void GrantItem(StateManager& state, const ResourceManager& rss, const std::string& key,
               std::int32_t value) {
  const std::string kind = stage_ui::NamePart(key, 0);
  if (kind == "WP") {
    state.AddWeaponItemPart(key, state.NewItemId(), rss.GetStartLevel(key), value);
  } else if (kind == "BD") {
    state.AddBodyItem(key, state.NewItemId(), value);
  } else if (kind == "WH") {
    state.AddWheelItem(key, state.NewItemId(), value);
  } else if (kind == "TO") {
    // Tools are added one at a time, each with an id of its own: a value of 3 makes three calls, a
    // value of 0 none. The other kinds pass the whole value in one call under one id.
    for (std::int32_t i = 0; i < value; ++i) state.AddToolItem(key, state.NewItemId());
  } else if (kind == "IT") {
    state.AddItem(key, state.NewItemId(), value);
  }
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

template <class G>
void SetGraphicAlpha(G* graphic, float alpha) {
  // Only the alpha changes, so red, green and blue survive dimming and restoring.
  if (graphic != nullptr) graphic->color.a = alpha;
}

}  // namespace

void QuestItem::OnEnable() {
  SyncText();
}

void QuestItem::SetAlpha(float alpha, bool withProgress) {
  SetGraphicAlpha(questTitleText.Get(), alpha);
  SetGraphicAlpha(questDetailText.Get(), alpha);
  // Left out right after a claim, so the progress text keeps its strength until the next sync.
  if (withProgress) SetGraphicAlpha(questDetailCountText.Get(), alpha);
  for (const kx::Ref<kx::Image>& icon : itemImages) SetGraphicAlpha(icon.Get(), alpha);
}

// A taken row returns without touching isValueClear, counting on SyncText having set it false.
// Otherwise reaching the target is enough: 10 of 10 offers the button, 9 of 10 does not.
void QuestItem::ShowState(bool taken, int value, int target) {
  if (taken) {
    SetShown(objGetBtn.Get(), false);
    SetAlpha(kTakenAlpha, true);
    return;
  }
  isValueClear = value >= target;
  SetShown(objGetBtn.Get(), isValueClear);
}

bool QuestItem::DrawTexts(int detailTarget) {
  const ResourceManager* rss = Core::RSS();
  const QuestData* data = rss != nullptr ? rss->GetQuestData(key) : nullptr;
  const QuestText* text = data != nullptr ? rss->GetQuestText(data->eQuestType) : nullptr;
  if (text == nullptr) {
    kx::Debug::Log("QuestItem: no quest or text row for \"" + key + "\"; row left empty");
    SetShown(objGetBtn.Get(), false);
    return false;
  }
  if (questTitleText) questTitleText->text = text->titleText[0];
  // The number is joined with a space before it and none after, so lastText has to bring its own:
  // parts A and B with target 30 read "A 30B".
  if (questDetailText)
    questDetailText->text =
        text->firstText[0] + " " + std::to_string(detailTarget) + text->lastText[0];
  return true;
}

void QuestItem::SyncText() {
  // Both resets come before any early return: ShowState only dims, and a row that fails to draw
  // must not keep an old claim open. A main row that moves from a taken entry to the next one
  // regains full strength here.
  isValueClear = false;
  SetAlpha(1.0f, true);
  if (eQuestType != EQuestType::None) {
    MainQuestSync();
    return;
  }
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  const QuestData* data = rss->GetQuestData(key);
  if (data == nullptr || !DrawTexts(data->targetValue)) return;
  MainQuest& q = state->user.mainQuest;
  const bool daily = IsDaily(key);
  const std::size_t slots = daily ? q.dailyQuest.size() : q.weeklyQuest.size();
  // Whatever is not daily was measured against the weekly list above, so the key's kind has to be
  // checked here along with the slot. With 5 slots, counts 0 to 4 pass.
  if ((!daily && !IsWeekly(key)) || count < 0 || static_cast<std::size_t>(count) >= slots) {
    kx::Debug::Log("QuestItem: \"" + key + "\" names no daily or weekly slot " +
                   std::to_string(count));
    SetShown(objGetBtn.Get(), false);
    return;
  }
  const auto slot = static_cast<std::size_t>(count);
  const int value = daily ? q.dailyCount[slot] : q.weeklyCount[slot];
  const bool taken = daily ? q.dailyQuest[slot].isClear : q.weeklyQuest[slot].isClear;
  if (questDetailCountText)
    questDetailCountText->text =
        "( " + std::to_string(value) + "/" + std::to_string(data->targetValue) + " )";
  ShowState(taken, value, data->targetValue);
  FillRewards();
}

// Meant to run through SyncText, which restores full alpha and clears the old claim first; nothing
// in here brings a dimmed row back.
void QuestItem::MainQuestSync() {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return;
  const Chain chain = ChainOf(state->user.mainQuest, eQuestType);
  if (chain.list == nullptr || chain.list->empty()) {
    kx::Debug::Log("QuestItem: main kind " + std::to_string(static_cast<int>(eQuestType)) +
                   " has no quests; row left empty");
    SetShown(objGetBtn.Get(), false);
    return;
  }
  const std::vector<MainQuestData>& list = *chain.list;
  // Starts at the last entry so that a finished chain still has something to show, drawn as taken.
  // With three entries and the first two taken, the loop settles on index 2; with all three taken,
  // no entry matches and the result is 2 again.
  std::size_t shown = list.size() - 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].isClear) {
      shown = i;
      break;
    }
  }
  // Stored for the claim, which finds its entry and rewards by these two fields instead of
  // searching the chain again.
  count = static_cast<int>(shown);
  key = list[shown].key;
  const QuestData* data = rss->GetQuestData(key);
  if (data == nullptr) {
    DrawTexts(0);  // logs and hides the button
    return;
  }
  // The map-clear chain counts stages; its detail line names chapters of ten.
  const int detail =
      eQuestType == EQuestType::MapClear ? data->targetValue / 10 : data->targetValue;
  // A map-clear target of 30 reads 3 in the detail line, while the progress text below keeps
  // counting stages, such as "( 12/30 )".
  if (!DrawTexts(detail)) return;
  if (questDetailCountText)
    questDetailCountText->text =
        "( " + std::to_string(chain.total) + "/" + std::to_string(data->targetValue) + " )";
  ShowState(list[shown].isClear, chain.total, data->targetValue);
  FillRewards();
}

void QuestItem::FillRewards() {
  const ResourceManager* rss = Core::RSS();
  const QuestData* data = rss != nullptr ? rss->GetQuestData(key) : nullptr;
  if (data == nullptr) return;
  std::size_t s = 0;
  for (const Reward& r : RewardsOf(*data)) {
    // Currencies the quest does not give arrive with amount 0 and are skipped, whereas an item key
    // is shown even at 0. For 50 exp, 10 star and one weapon key, slots 0, 1 and 2 fill, and 3 and
    // 4 are emptied below.
    if (r.grant && r.amount == 0) continue;
    // This limits the display only; a claim still grants the rewards that did not fit.
    if (s >= kRewardSlots || s >= itemImages.size() || s >= itemCounts.size()) {
      kx::Debug::Log("QuestItem: \"" + key + "\" has more rewards than the row shows");
      break;
    }
    if (kx::Image* icon = itemImages[s].Get()) {
      const std::optional<std::string> name = IconName(*rss, r.code);
      const auto sprite = name ? rss->GetUIImage(*name) : std::nullopt;
      icon->sprite = sprite ? sprite->path : std::string();
      icon->gameObject()->SetActive(true);
    }
    if (kx::Text* amount = itemCounts[s].Get()) {
      amount->text = "x" + std::to_string(r.amount);
      amount->gameObject()->SetActive(true);
    }
    itemCodes[s] = r.code;
    ++s;
  }
  // The slots this quest leaves empty show nothing and answer no press.
  for (; s < kRewardSlots; ++s) {
    itemCodes[s].clear();
    if (s < itemImages.size())
      SetShown(itemImages[s] ? itemImages[s]->gameObject() : nullptr, false);
    if (s < itemCounts.size())
      SetShown(itemCounts[s] ? itemCounts[s]->gameObject() : nullptr, false);
  }
}

void QuestItem::QuestClearBtn() {
  if (!isValueClear) return;
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  QuestPage* page = parent.Get();
  if (state == nullptr || rss == nullptr) return;
  // During a receive-all the page plays one sound and syncs once at the end, so this claim leaves
  // both to it.
  const bool all = page != nullptr && page->allBtnCheck;
  LobbyUI* lobby = LobbyUI::instance.Get();
  if (!all && lobby != nullptr) lobby->SoundEFXPlay("Coin_1");

  // Claimed once: a second press before the next sync finds nothing to claim.
  isValueClear = false;
  MainQuest& q = state->user.mainQuest;
  const bool loggedIn = state->serverSync().IsLoggedIn();
  if (IsDaily(key) || IsWeekly(key)) {
    const bool daily = IsDaily(key);
    const std::size_t slots = daily ? q.dailyQuest.size() : q.weeklyQuest.size();
    if (count < 0 || static_cast<std::size_t>(count) >= slots) return;
    MainQuestData& entry = daily ? q.dailyQuest[static_cast<std::size_t>(count)]
                                 : q.weeklyQuest[static_cast<std::size_t>(count)];
    entry.isClear = true;
    // The second argument tells the two lists apart: 0 for daily, 1 for weekly.
    state->PushQuest(entry, daily ? 0 : 1, count);
    if (daily)
      state->DailyMissionComplete();
    else
      state->WeeklyMissionComplete();
  } else {
    const Chain chain = ChainOf(q, eQuestType);
    if (chain.list == nullptr || count < 0 || static_cast<std::size_t>(count) >= chain.list->size())
      return;
    // The count still names the entry drawn by the last MainQuestSync, so the claim hits the quest
    // on show even if a later entry has also reached its target.
    MainQuestData& entry = (*chain.list)[static_cast<std::size_t>(count)];
    entry.isClear = true;
    if (BackEndManager* bm = Core::BM(); loggedIn && bm != nullptr) bm->UpdateQuestData(entry);
  }

  SetShown(objGetBtn.Get(), false);
  SetAlpha(kTakenAlpha, false);

  // The rewards are looked up and granted before the list is synced again, since that sync moves
  // the key and count of a main row on to the next entry.
  if (const QuestData* data = rss->GetQuestData(key)) {
    for (const Reward& r : RewardsOf(*data)) {
      if (r.grant)
        r.grant(*state);
      else
        GrantItem(*state, *rss, r.code, r.amount);
      if (r.amount == 0 || page == nullptr) continue;
      // A code enters the ordered list once, while its amounts add up: two claims of 100 nuts
      // leave one code with a total of 200. Amount 0 is left out, so the pop-up gets no "x0" entry
      // from a claim.
      if (std::find(page->getItemCodes.begin(), page->getItemCodes.end(), r.code) ==
          page->getItemCodes.end())
        page->getItemCodes.push_back(r.code);
      page->dicGetItems[r.code] += r.amount;
    }
  }
  if (lobby != nullptr) {
    lobby->UpdateNut();
    lobby->UpdateStar();
  }
  // A single claim redraws the tab on show at once: a taken daily or weekly row dims its progress
  // text too, and a main row moves on to its next entry if one is left.
  if (!all && page != nullptr) {
    page->ResetSyncQuestList();
    page->ExpGageSync();
  }
}

// The position among the reward icons matches itemCodes because FillRewards writes icon, amount
// and code at the same index.
void QuestItem::InfoBtnClick(int num) {
  if (num < 0 || static_cast<std::size_t>(num) >= kRewardSlots) return;
  const std::string& code = itemCodes[static_cast<std::size_t>(num)];
  if (code.empty()) return;
  if (InfoPop* info = InfoPop::instance.Get()) info->OpenInfoPop(code);
}

/*
 * Grants exp, currencies and items for first clears and level-ups, and holds the page's entry
 * routine while a pop-up shows them. The two coroutines set the flags or level first, then call an
 * open method that looks up the reward row, grants its contents, fills the slots and raises
 * popCheck. The close buttons, or the page being disabled, lower popCheck and let the waiting
 * coroutine go on. First clears must run before the level-ups, because the exp they grant is what
 * the level loop spends. Both pop-ups share itemCodes, which works because they open one at a
 * time.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/key_not_found.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/can_fill_timer.h"
#include "lobby/info_pop.h"
#include "lobby/lobby_periods.h"
#include "lobby/lobby_ui.h"
#include "lobby/main_lobby.h"
#include "stage_ui/name_parts.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

// The first-visit bonus, the first-clear flags and rewards, and the account level-ups of the
// main page's entry routine. Flags and grants change the record in memory; the next save point
// writes them.

KX_UI_METHOD(MainLobby, CloseStageClearPop);
KX_UI_METHOD(MainLobby, CloseLevelPop);
KX_UI_METHOD_ARG(MainLobby, InfoBtnClick, int);

namespace {

/// The amount of each first-clear item of the hard chapters and of dungeon difficulty 2, and of
/// every other stage.
constexpr std::int32_t kHardFirstGet = 200;
constexpr std::int32_t kFirstGet = 100;

/// stage1_Clear .. stage3_Clear by the difficulty part as written ("1" to "3"); null otherwise.
std::array<bool, 5>* DungeonClearList(FirstExample& flags, const std::string& difficulty) {
  // The text is matched exactly, so any other spelling gives null and the caller goes on to the
  // chapter check.
  if (difficulty == "1") return &flags.stage1_Clear;
  if (difficulty == "2") return &flags.stage2_Clear;
  if (difficulty == "3") return &flags.stage3_Clear;
  return nullptr;
}

/// Sends a whole clear-flag array while logged in.
template <std::size_t N>
void PushClearFlags(const std::string& column, const std::array<bool, N>& flags) {
  BackEndManager* server = Core::BM();
  if (server == nullptr || !server->bmLogIn) return;
  // Copying into a vector lets the five-flag dungeon arrays and the ten-flag chapter arrays share
  // one server call.
  server->UpdatetUserState(column, std::vector<bool>(flags.begin(), flags.end()));
}

// A slot the page doesn't have, or one left unset, is skipped, so a short list in the page costs
// only the display and not the grant.
void SetText(const std::vector<kx::Ref<kx::Text>>& texts, std::size_t i, std::int64_t value) {
  if (i < texts.size() && texts[i]) texts[i]->text = std::to_string(value);
}

kx::Image* ImageAt(const std::vector<kx::Ref<kx::Image>>& images, std::size_t i) {
  return i < images.size() ? images[i].Get() : nullptr;
}

void SetShown(const kx::Ref<kx::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void SetShownAt(const std::vector<kx::Ref<kx::GameObject>>& objs, std::size_t i, bool shown) {
  if (i < objs.size()) SetShown(objs[i], shown);
}

// Particles left from the previous pop-up are cleared first, so that several pop-ups in a row each
// start the effect afresh.
void Replay(const kx::Ref<kx::ParticleSystem>& effect) {
  if (!effect) return;
  effect->Clear();
  effect->Play();
}

}  // namespace

// A missing row arrives as an exception and leaves as null, so callers can treat the end of the
// level table as an ordinary case. The pointer refers to the table's own row and must not be
// freed.
const LevelAccount* MainLobby::FindAccountLevel(std::int32_t level) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return nullptr;
  try {
    return &rss->GetAccountLevelEXP(level);
  } catch (const KeyNotFound&) {
    return nullptr;
  }
}

const StageGetItemKeys* MainLobby::FindStageItems(const std::string& key) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) return nullptr;
  try {
    return &rss->GetStageItemsKeys(key);
  } catch (const KeyNotFound&) {
    return nullptr;
  }
}

void MainLobby::FirstTutorialLevelUpCheck() {
  StateManager* state = Core::STATE();
  // The flag makes the gift a one-time grant. As this runs before AccountLevelSync in the entry
  // routine, the 100 exp can already count towards a level-up on the same visit.
  if (state == nullptr || state->user.firstExample.lobby_Tuto0) return;
  state->user.firstExample.lobby_Tuto0 = true;
  state->user.exp += kFirstVisitExp;
  state->PushAsset();
  state->PushUserState("lobbyTuto0", true);
}

kx::Routine MainLobby::ChapterClearCheck() {
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  const std::int32_t count = state->user.mainQuest.nowMapClearCount;
  // With no map cleared yet, the dungeon check below is skipped as well.
  if (count == 0) co_return;
  FirstExample& flags = state->user.firstExample;

  // The weekday-dungeon stage just left, cleared for the first time: its pop-up alone on this
  // visit; the chapters wait for the next one.
  const StageKey prev = StageKey::Parse(state->prevPlayScene);
  // Only a fresh, valid dungeon clear ends the routine here. A stage already flagged, a stage
  // number outside 1 to 5 or an unknown difficulty falls through to the chapters.
  if (prev.kind == "Stage" && state->isStageClear) {
    if (std::array<bool, 5>* list = DungeonClearList(flags, prev.chapterPart)) {
      const int s = prev.stage;
      if (s < 1 || s > static_cast<int>(list->size())) {
        kx::Debug::Log("MainLobby: " + state->prevPlayScene +
                       " names no dungeon stage 1 to 5; no dungeon first clear");
      } else if (!(*list)[s - 1]) {
        (*list)[s - 1] = true;
        nowStageKey = "Stage_" + prev.chapterPart + "_" + std::to_string(s);
        if (uiStageName) uiStageName->text = prev.chapterPart + " - " + std::to_string(s);
        PushClearFlags("stage" + prev.chapterPart + "Clear", *list);
        StageClearPopOpen();
        // If no pop-up opened, popCheck is still false and this wait has nothing to hold it.
        co_await kx::WaitUntil{[this] { return !popCheck; }};
        co_return;
      }
    }
  }

  const std::optional<FirstClearStage> reach = FirstClearOf(count);
  if (!reach) co_return;  // past the last chapter
  const int k = reach->chapter;
  // Only the chapter reached is scanned, from its first stage up to reach->last. With last at 3
  // and stage 1 already flagged, stages 2 and 3 each get their own pop-up, in that order.
  for (int i = 0; i < reach->last; ++i) {
    std::array<bool, 10>* list = ChapterClearList(flags, k);
    if ((*list)[i]) continue;
    // Clearing a chapter's tenth stage turns the chapter page forward, except in chapter 10, which
    // has no next one. Chapter 5 also raises the difficulty, as the hard chapters start at 6. The
    // flag test above keeps both steps from running twice for the same stage.
    if (i == 9 && k <= 9) {
      state->user.nowChapterPage = ClampChapterPage(state->user.nowChapterPage + 1);
      if (k == 5) state->user.nowchapterDifficalty += 1;
    }
    (*list)[i] = true;
    nowStageKey = "Chapter_" + std::to_string(k) + "_" + std::to_string(i + 1);
    if (uiStageName) uiStageName->text = std::to_string(k) + " - " + std::to_string(i + 1);
    PushClearFlags("chapter" + std::to_string(k) + "Clear", *list);
    StageClearPopOpen();
    co_await kx::WaitUntil{[this] { return !popCheck; }};
  }
}

// Text and info-code slots share one layout: 0 is exp, 1 nuts, 2 star candy, and the items start
// at 3. Everything is granted before the pop-up shows, so closing it early loses nothing.
void MainLobby::StageClearPopOpen() {
  StateManager* state = Core::STATE();
  const StageGetItemKeys* row = FindStageItems(nowStageKey);
  if (state == nullptr || row == nullptr) {
    kx::Debug::Log("MainLobby: no first-clear reward row for " + nowStageKey + ", nothing granted");
    return;
  }
  Replay(ptcZzan2);
  Replay(ptcOra2);
  SetText(uiStageClearText, 0, row->exp);
  if (row->exp != 0) {
    state->user.exp += row->exp;
    itemCodes[0] = "IT_Exp_001";
  }
  GrantCurrencies(*state, uiStageClearText, 1, row->nutValue, row->starValue);
  const StageKey key = StageKey::Parse(nowStageKey);
  // Chapter_6_1 and Stage_2_3 give 200 of each item, while Chapter_5_10 and Stage_3_1 give 100.
  // For dungeons only difficulty 2 counts as hard, not 3.
  const bool hard = key.IsChapter() ? key.chapter >= 6 : key.chapterPart == "2";
  const std::int32_t amount = hard ? kHardFirstGet : kFirstGet;
  // itemCodes has six entries and items start at 3, so a row can carry at most three keys here.
  for (std::size_t i = 0; i < row->firstGetkey.size(); ++i) {
    const std::string& code = row->firstGetkey[i];
    if (code.empty()) {
      SetShownAt(objStageClearItems, i, false);
      continue;
    }
    // The same frames serve every pop-up of the visit: one hidden for an empty code before
    // comes back for a filled one.
    SetShownAt(objStageClearItems, i, true);
    GrantItem(code, amount, ImageAt(uiStageClearItems, i + 3));
    SetText(uiStageClearText, i + 3, amount);
    itemCodes[i + 3] = code;
  }
  ShowRewardPop(objStageClearPop);
  state->PushAsset();
}

void MainLobby::CloseStageClearPop() {
  CloseRewardPop(objStageClearPop);
}

// One level is raised per turn of the loop, and the next turn waits until the pop-up is closed.
// The loop ends at the level cap, at a missing row or when the exp runs short.
kx::Routine MainLobby::AccountLevelSync() {
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  for (;;) {
    UserData& user = state->user;
    if (user.level >= kMaxLevel) co_return;
    const LevelAccount* next = FindAccountLevel(user.level + 1);
    if (next == nullptr) {
      kx::Debug::Log("MainLobby: no account level row for " + std::to_string(user.level + 1) +
                     ", no level-up");
      co_return;
    }
    if (user.exp < next->levelExp) {
      co_await kx::NextFrame{};
      co_return;
    }
    // levelExp is the price of one level and not a running total. With 250 exp and next prices of
    // 100 and 120, the level rises twice and 30 exp remain.
    user.exp -= next->levelExp;
    user.level += 1;
    user.maxCan += 1;
    // The refill only ever raises the count. If maxCan has just become 11, a count of 4 goes up to
    // 11, while a surplus of 12 stays at 12.
    if (user.can < user.maxCan) user.can = user.maxCan;
    user.canFull = true;
    // The timer is only a display and may be absent; the record above is already up to date
    // without it.
    if (CanFillTimer* timer = CanFillTimer::instance.Get()) {
      timer->canFillCheck = false;
      timer->SetCanText();
      timer->SetCanTimerText("");
    }
    LevelUpPopOpen();
    co_await kx::WaitUntil{[this] { return !popCheck; }};
  }
}

void MainLobby::LevelUpPopOpen() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  // The row is that of the level already reached, so the level must be raised before this is
  // called.
  const LevelAccount* row = FindAccountLevel(state->user.level);
  if (row == nullptr) {
    kx::Debug::Log("MainLobby: no account level row for " + std::to_string(state->user.level) +
                   ", nothing granted");
    return;
  }
  Replay(ptcZzan);
  Replay(ptcOra);
  GrantCurrencies(*state, uiLevelUpText, 0, row->nutValue, row->starValue);
  // Here nuts take slot 0, star candy slot 1 and the items start at 2, one lower than in the
  // first-clear pop-up, which has exp in front. The six itemCodes entries therefore allow at most
  // four item keys.
  for (std::size_t i = 0; i < row->itemKeys.size(); ++i) {
    const std::string& code = row->itemKeys[i];
    // Slot 0's frame is never hidden; 1 is objFrame2, 2 and 3 the listed frames. A frame
    // hidden on an earlier pop-up comes back for a filled slot.
    const bool filled = !code.empty();
    if (i == 1) SetShown(objFrame2, filled);
    if (i >= 2) SetShownAt(objLevelUpItems, i - 2, filled);
    if (!filled) continue;
    GrantItem(code, row->itemValues[i], ImageAt(uiLevelUpItems, i + 2));
    SetText(uiLevelUpText, i + 2, row->itemValues[i]);
    itemCodes[i + 2] = code;
  }
  if (lvPopText) lvPopText->text = std::to_string(state->user.level);
  ShowRewardPop(objLevelUpPop);
  state->PushAsset();
}

void MainLobby::CloseLevelPop() {
  CloseRewardPop(objLevelUpPop);
}

void MainLobby::InfoBtnClick(int num) {
  // The number comes from the button's setup in the page, so one outside the six slots is ignored.
  if (num < 0 || num >= static_cast<int>(itemCodes.size())) return;
  if (InfoPop* info = InfoPop::instance.Get()) info->OpenInfoPop(itemCodes[num]);
}

// An amount of zero is still written to its slot, but it is neither granted nor given an info
// code. The first-clear pop-up passes 1 as the first slot, the level-up pop-up 0.
void MainLobby::GrantCurrencies(StateManager& state, const std::vector<kx::Ref<kx::Text>>& texts,
                                std::size_t first, std::int32_t nuts, std::int32_t stars) {
  SetText(texts, first, nuts);
  if (nuts != 0) {
    state.AddNut(nuts);
    itemCodes[first] = "IT_NUT_001";
  }
  SetText(texts, first + 1, stars);
  if (stars != 0) {
    state.AddStar(stars);
    itemCodes[first + 1] = "IT_StarCandy_001";
  }
}

bool MainLobby::GrantItem(const std::string& code, std::int32_t count, kx::Image* icon) {
  StateManager* state = Core::STATE();
  const ResourceManager* rss = Core::RSS();
  if (state == nullptr || rss == nullptr) return false;
  const std::string kind = stage_ui::NamePart(code, 0);
  const std::string brand = stage_ui::NamePart(code, 1);
  std::string picture;
  // In the weapon, body, wheel and tool branches the display row is read before the item is added,
  // so a missing row throws while the inventory is still untouched. Keep that order when adding a
  // kind.
  try {
    if (kind == "WP") {
      picture = "Weapon\\WP_" + brand + "\\" + rss->GetWeaponInfo(code).itemImage;
      state->AddWeaponItemPart(code, state->NewItemId(), rss->GetStartLevel(code), count);
    } else if (kind == "BD") {
      const ItemInfo* info = rss->GetBodyInfo(code);
      // The body look-up reports a missing row as null, so it is turned into the exception the
      // other kinds end in, and one handler serves them all.
      if (info == nullptr) throw KeyNotFound("BodyInfo", code);
      picture = "Body\\BD_" + brand + "\\" + info->itemImage;
      state->AddBodyItem(code, state->NewItemId(), count);
    } else if (kind == "WH") {
      picture = "Wheel\\WH_" + brand + "\\" + rss->GetWheelInfo(code).itemImage;
      state->AddWheelItem(code, state->NewItemId(), count);
    } else if (kind == "TO") {
      picture = "ToolItem\\" + rss->GetToolInfo(code).itemImage;
      state->AddToolItem(code, state->NewItemId());
    } else if (kind == "IT") {
      picture = "RewardItem\\" + code;
      state->AddItem(code, state->NewItemId(), count);
    } else {
      return false;
    }
  } catch (const KeyNotFound& e) {
    kx::Debug::Log("MainLobby: no display row for " + code + ", not granted (" + e.what() + ")");
    return false;
  }
  // The item is already granted here, so a missing icon or picture affects only the display. An
  // empty path replaces whatever an earlier pop-up left in the slot.
  if (icon != nullptr) {
    const auto sprite = rss->GetUIImage(picture);
    icon->sprite = sprite ? sprite->path : std::string();
  }
  return true;
}

void MainLobby::ShowRewardPop(const kx::Ref<kx::GameObject>& pop) {
  // Raising popCheck without a pop-up would leave the entry routine waiting for a close button
  // that isn't there.
  if (!pop) return;
  popCheck = true;
  pop->SetActive(true);
}

// The shell's nut and star counters are refreshed on closing, as the amounts were added when the
// pop-up opened. Lowering popCheck is what releases the waiting coroutine, and it happens even
// with no lobby shell or pop-up present.
void MainLobby::CloseRewardPop(const kx::Ref<kx::GameObject>& pop) {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) {
    lobby->UpdateNut();
    lobby->UpdateStar();
  }
  SetShown(pop, false);
  popCheck = false;
}

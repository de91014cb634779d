/*
 * Takes the battle's first end report to a filled end panel, and one press there to a granted,
 * saved and closed stage. A clear counts down on a looping tween before its panel opens; a fail or
 * time-over opens at once, except in the tutorials, which move on by themselves. Apart from the
 * advert bonus, playingGetItem is paid out only in LeaveSync, which the leave routines await
 * before they change the current scene, because the grant and the quest sync read it.
 * stageEndReported and clickStageEnd let each phase run once; AdsVideoIsComplete carries the end
 * of an advert flow to later steps.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "battle/in_game_core.h"
#include "battle/mecha_factory.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/loading_ui.h"
#include "foundation/loading/scene_loading_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/box_item.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_option_pop.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/google_ads_manager.h"
#include "state/state_manager.h"

// The end panels' buttons (scene data binds them by these names).
KX_UI_METHOD(GameUI, RetryToStage);
KX_UI_METHOD(GameUI, NextToStage);
KX_UI_METHOD(GameUI, BackToLobby);
KX_UI_METHOD(GameUI, BackToRewardLobby);

// How a stage ends: clear with its over-time countdown, fail and time-over, the end panels, the
// leave buttons with their sync gauge and the run's loot.

namespace {

/// The draw that shows an end panel's reward-ad button and picks the post-stage interstitial:
/// 69 of the 100 residues.
constexpr int kAdDrawRange = 1000;
constexpr int kAdDrawResidues = 100;
constexpr int kAdDrawFirstShown = 31;

/// The generals whose pieces a stage can give (the seventh has none to drop).
constexpr std::array<const char*, 6> kDropGenerals = {"Amber",  "Mark", "Duke",
                                                      "Stella", "Megi", "Redeemer"};

void SetText(kx::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

bool IsDev() {
  return GameEngine::instance && GameEngine::instance->isDev;
}

// Returns a copy, so the name stays valid after the state's scene changes. Without a state it is
// empty, which callers treat as no known stage.
std::string CurrentScene() {
  const StateManager* state = Core::STATE();
  return state != nullptr ? state->currentPlayScene : std::string();
}

InGameOptionPop* PopOf(kx::GameObject* panel) {
  return panel != nullptr ? panel->GetComponent<InGameOptionPop>() : nullptr;
}

// Loot totals are 64-bit; the grants take 32 bits, so a huge total grants the most it can.
std::int32_t Saturate(std::int64_t value) {
  // The clamp runs in 64 bits before the cast: 3,000,000,000 becomes 2,147,483,647 instead of
  // wrapping to a negative grant.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool IsDropGeneral(const std::string& code) {
  return std::find(kDropGenerals.begin(), kDropGenerals.end(), code) != kDropGenerals.end();
}

// Everything before the first underscore, so "BD_7" gives "BD". Without an underscore find returns
// npos and substr keeps the whole code.
std::string PrefixOf(const std::string& code) {
  return code.substr(0, code.find('_'));
}

std::string FirstName(const ItemInfo& row) {
  return row.itemTexts.empty() ? std::string() : row.itemTexts[0].itemName;
}

// The total stored for a code, 0 when it has none. Callers walk getItemCode and ask here for each
// entry, so a code listed twice there would be shown and granted twice at its full total.
int CountOf(const PlayingGetItem& loot, const std::string& code) {
  const auto it = loot.dicGetItemsCode.find(code);
  return it == loot.dicGetItemsCode.end() ? 0 : Saturate(it->second);
}

// Changes the width alone and keeps the height. A layout whose transform is no RectTransform is
// left as it is.
void SetWidth(kx::GridLayoutGroup* layout, float width) {
  if (layout == nullptr) return;
  if (auto* rect = dynamic_cast<kx::RectTransform*>(layout->transform())) rect->sizeDelta.x = width;
}

/// The draw of the reward-ad button and of the interstitial: 31 or more of the residue.
bool DrawShowsFirst() {
  return kx::Random::Range(0, kAdDrawRange) % kAdDrawResidues >= kAdDrawFirstShown;
}

}  // namespace

bool GameUI::FirstEndReport() {
  // The battle may report more than one end (a death in the frame of the clear); the first one
  // decides the panel, the loot and the quests.
  if (stageEndReported) return false;
  stageEndReported = true;
  return true;
}

void GameUI::GameClear() {
  if (!FirstEndReport()) return;
  // StageClearCheck has no dev test of its own, unlike the two quest saves below, so the test
  // stands here.
  if (!IsDev()) StageClearCheck();
  // Must be set before StageQuestClearSave, which fills the MapClear goal only when this flag is
  // true.
  if (StateManager* state = Core::STATE()) state->isStageClear = true;
  const std::string key = InGameCore::instance ? InGameCore::instance->clearDialogueKey : "";
  if (!key.empty() && GameEventListner::instance)
    GameEventListner::instance->AddEvent(EGameEventType::Dialogue, key, 0.0f);
  StageQuestClearSave();
  StageQuestDataSave();
  // Blank at first because the first number appears only when the tween completes its first loop.
  if (overTimeText) SetText(overTimeText->gameObject()->GetComponent<kx::Text>(), "");
  overTime = originOverTime;
  overTimeCounting = true;
  OverTimeOn();
}

// Also the way back into a running countdown: overTime is not reset here, so a second call
// restarts the tween and goes on from the number reached.
void GameUI::OverTimeOn() {
  if (!overTimeCounting) return;  // a pop-up closed outside the countdown
  kx::TweenAnimation* tween = overTimeText.Get();
  SetShown(objOverTimeFrame.Get(), true);
  if (tween == nullptr) {
    kx::Debug::LogWarning("GameUI: no over-time text; the clear panel cannot count down");
    return;
  }
  tween->gameObject()->SetActive(true);
  // One countdown tick per loop of the text's tween, on scaled time: a pause or a dialogue
  // holds the countdown.
  kx::Ref<GameUI> self = this;
  tween->onStepComplete = [self] {
    // The held reference is tested on each tick, because the tween may fire after the interface
    // object is gone.
    if (self) self->OverTimeStep();
  };
  tween->loops = -1;  // the countdown ends itself, whatever the scene's loop count
  tween->CreateTween(true);
}

void GameUI::OverTimeStep() {
  if (!overTimeCounting) return;
  // The number drops before it is shown: starting from 3, the ticks show 2, 1 and 0, and the
  // fourth tick opens the panel. The test is for exactly zero, so the start value must be a whole
  // number not below it.
  if (overTime != 0) {
    if (SoundManager* sound = Core::SOUND())
      sound->PlayEffectSound(source.Get(), countDownEffect.mixer, countDownEffect.audioClip, 1.0f);
    overTime -= 1;
    if (overTimeText)
      SetText(overTimeText->gameObject()->GetComponent<kx::Text>(), std::to_string(overTime));
    return;
  }
  // Cleared first, so that a pop-up closed from now on cannot restart the countdown through
  // OverTimeOn.
  overTimeCounting = false;
  if (kx::TweenAnimation* tween = overTimeText.Get()) {
    tween->onStepComplete = nullptr;
    tween->DOKill();
    tween->gameObject()->SetActive(false);
  }
  SetShown(objOverTimeFrame.Get(), false);

  InGameOptionPop* pop = PopOf(objClear.Get());
  if (pop != nullptr) {
    // Both start hidden and at most one comes back below. An empty scene name, a scene that is no
    // chapter or a missing state therefore leaves neither on the panel.
    pop->SetActiveRetryBtn(false);
    pop->SetActiveNextBtn(false);
  }
  ViewNowWeaponDamage(objClear.Get());
  ViewNowGetItem(objClear.Get());
  DrawRewardButton(objClear.Get());

  const std::string scene = CurrentScene();
  const StateManager* state = Core::STATE();
  const StageKey key = StageKey::Parse(scene);
  if (!scene.empty() && key.IsChapter() && pop != nullptr && state != nullptr) {
    const std::string cost = "-" + std::to_string(state->nowUseCan);
    // Stages whose first clear offers no Next: stage 10 of any chapter, and 1-1, 1-5 and 3-5. A
    // first clear of chapter 1 stage 3 shows Next with its can cost, while one of stage 5 shows
    // neither button. A replay of stage 5 takes the branch above and offers Retry.
    const bool lastOfStory = key.stage == 10 || (key.chapter == 1 && key.stage == 1) ||
                             (key.chapter == 1 && key.stage == 5) ||
                             (key.chapter == 3 && key.stage == 5);
    if (ChapterStageCleared(state->user.firstExample, key.chapter, key.stage)) {
      // A replay: the clear was counted on an earlier visit.
      pop->SetActiveRetryBtn(true);
      SetText(pop->uiRetryCanText.Get(), cost);
    } else if (!lastOfStory) {
      pop->SetActiveNextBtn(true);
      SetText(pop->uiNextCanText.Get(), cost);
    }
  }
  // Shown only after the damage rows, cards and buttons are set, so the panel does not open half
  // filled.
  SetShown(objClear.Get(), true);
  SetShown(objClearNotice.Get(), false);
  // The handle is kept so that an earlier star reveal can be stopped here, and a running one by
  // the leave buttons.
  StopRoutine(questReaction_);
  questReaction_ = StartRoutine(QuestStartReaction());
  if (InGameCore* core = InGameCore::instance.Get()) PlayEndMusic(core->ClearBGM);
  SetSnapShot();
}

void GameUI::PlayEndMusic(const SoundPackLink& music) {
  SoundManager* sound = Core::SOUND();
  const ResourceManager* tables = Core::RSS();
  // Both services are needed, since the tables load the clip and mixer that the sound manager
  // plays; without either, the call does nothing.
  if (sound == nullptr || tables == nullptr) return;
  sound->PlayEndBGM(
      tables->LoadAudioClip(SoundManager::kMusicPath, music.audioClip),
      tables->LoadAudioMixer(SoundManager::kMixerPath, SoundManager::kInGameMixer, music.mixer),
      false);
}

void GameUI::DrawRewardButton(kx::GameObject* panel) {
  const bool shown = DrawShowsFirst();
  if (InGameOptionPop* pop = PopOf(panel)) SetShown(pop->objRewardBtn.Get(), shown);
}

void GameUI::GameFail() {
  if (!FirstEndReport()) return;
  FailOrTimeOver(objFail.Get(), true);
}

void GameUI::GameTimeOver() {
  if (!FirstEndReport()) return;
  FailOrTimeOver(objTimeOver.Get(), false);
}

void GameUI::FailOrTimeOver(kx::GameObject* panel, bool failMusic) {
  StateManager* state = Core::STATE();
  const std::string scene = CurrentScene();
  // A lost tutorial opens no panel and returns before any loot or quest counter is handled. The
  // first two go on to the next tutorial, and the third goes to the lobby after a delay.
  if (scene == "Tutorial_1" || scene == "Tutorial_2") {
    if (state != nullptr) state->stageRetry = true;
    StartRoutine(NextTutorialScene(scene == "Tutorial_1" ? "Tutorial_2" : "Tutorial_3"));
    return;
  }
  if (scene == "Tutorial_3") {
    kx::Ref<GameUI> self = this;
    Invoke(
        "GotoLobby",
        [self] {
          if (self) self->GotoLobby();
        },
        kTutorialLobbySeconds);
    return;
  }
  ViewNowWeaponDamage(panel);
  ViewNowGetItem(panel);
  // A lost run still adds its kills and pick-ups to the quest counters. StageQuestClearSave is not
  // called, so the health, time and map-clear goals can be met only by a clear.
  StageQuestDataSave();
  SetShown(panel, true);
  SetShown(objClearNotice.Get(), false);
  if (failMusic) {
    if (InGameCore* core = InGameCore::instance.Get()) PlayEndMusic(core->FailBGM);
    SetSnapShot();
  }
  DrawRewardButton(panel);
  // Next follows only a clear, whatever the panel's layout shows at first.
  if (InGameOptionPop* pop = PopOf(panel)) pop->SetActiveNextBtn(false);
  if (scene.empty()) return;
  if (InGameOptionPop* pop = PopOf(panel)) {
    const bool chapter = StageKey::Parse(scene).IsChapter();
    // Retry is offered for chapter scenes only, with its cost in cans. When the scene name is
    // empty the return above leaves the button as the layout has it.
    pop->SetActiveRetryBtn(chapter);
    if (chapter && state != nullptr)
      SetText(pop->uiRetryCanText.Get(), "-" + std::to_string(state->nowUseCan));
  }
}

// Takes the name by value: the routine outlives the call that started it, and a reference to the
// caller's temporary string would dangle after the wait.
kx::Routine GameUI::NextTutorialScene(std::string sceneNamne) {
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  // Set before the wait, so the current scene already names the coming tutorial while the cover is
  // up.
  if (StateManager* state = Core::STATE()) state->SetCurrentPlayScene(sceneNamne);
  co_await kx::WaitSeconds{kCoverSeconds};
  LoadStageScene(sceneNamne);
}

void GameUI::GotoLobby() {
  if (StateManager* state = Core::STATE()) state->stageRetry = false;
  SceneLoadingManager* loading = Core::LOADING();
  // Started on the service, so the load outlives this scene.
  if (loading != nullptr) loading->StartRoutine(loading->SceneLoadingWithAsync("Lobby"));
}

// Runs the load on the loading service, as GotoLobby does; without that service nothing is loaded.
void GameUI::LoadStageScene(const std::string& scene) {
  SceneLoadingManager* loading = Core::LOADING();
  if (loading != nullptr) loading->StartRoutine(loading->SceneLoadingWithAsyncUI(scene));
}

// --- panel contents ---------------------------------------------------------------------------

std::vector<GameUI::DamageRow> GameUI::DamageRows(std::size_t rows) const {
  std::vector<DamageRow> list;
  // A dev run reads the factory's dummy machine, any other run the player's saved one. It stays
  // null when neither can be reached, and the list is then empty.
  const MechaData* machine = nullptr;
  if (IsDev()) {
    if (const MechaFactory* factory = MechaFactory::instance.Get()) machine = &factory->dummyPlayer;
  } else if (const StateManager* state = Core::STATE()) {
    machine = &state->user.assembleData;
  }
  if (machine == nullptr) return list;
  const ResourceManager* tables = Core::RSS();
  const InGameCore* core = InGameCore::instance.Get();
  for (std::size_t i = 0; i < machine->weaponKeyList.size(); ++i) {
    const ConnectKeyData& slot = machine->weaponKeyList[i];
    // The panel has a fixed number of rows. The first slot past them is logged and ends the loop,
    // so later slots are not looked at.
    if (i >= rows) {
      kx::Debug::Log("GameUI: no damage row for weapon slot " + slot.slotKey);
      break;
    }
    const ItemInfo* row = tables != nullptr
                              ? FindRow(tables->weaponInfo.dicWeaponList, slot.weaponData.key)
                              : nullptr;
    if (row == nullptr) {
      kx::Debug::Log("GameUI: no display row for weapon " + slot.weaponData.key);
      continue;
    }
    float damage = 0.0f;  // a slot the stage never mounted dealt nothing
    if (core != nullptr) {
      const auto it = core->weaponDamageSum.find(slot.slotKey);
      if (it != core->weaponDamageSum.end()) damage = it->second;
    }
    // The row carries the slot's index, not its place in this list, so a weapon skipped above
    // leaves a gap instead of shifting the later rows.
    list.push_back({static_cast<int>(i), FirstName(*row), damage, row->itemImage});
  }
  return list;
}

void GameUI::ViewNowWeaponDamage(kx::GameObject* obj) {
  InGameOptionPop* pop = PopOf(obj);
  if (pop == nullptr) return;
  int shown = 0;
  for (const DamageRow& row : DamageRows(pop->objBoxItem.size())) {
    pop->AddDamageItem(row.num, row.name, row.damage, row.image);
    // Tracks the last slot index plus one, not the number of rows. With rows for slots 0 and 2 the
    // width covers three cells, so the row after the gap still fits.
    shown = row.num + 1;
  }
  SetWidth(pop->contentsLayout.Get(), shown * kPanelCellWidth + kDamageListMargin);
}

std::vector<GameUI::RewardCard> GameUI::RewardCards() const {
  std::vector<RewardCard> cards;
  const PlayingGetItem& loot = playingGetItem;
  // Must match the factor in GameEndReward, so that the cards show what is granted: 3 KMD reads
  // "x6" in a "Stage" scene and "x3" elsewhere.
  const std::int64_t k = StageKey::Parse(CurrentScene()).kind == "Stage" ? 2 : 1;
  const auto icon = [&cards](std::int64_t value, const char* name, const char* image) {
    // A zero total gets no card. The others use card type 4 and grade 0, since they have no item
    // row to take a grade from.
    if (value != 0) cards.push_back({name, "x" + std::to_string(value), 4, image, 0});
  };
  icon(loot.gold, "너트", "ItemImage/RewardItem/DropItem_Nut");
  icon(loot.cash, "별사탕", "ItemImage/RewardItem/DropItem_StarCandy");
  icon(loot.brandValue_KMD * k, "KMD", "ItemImage/RewardItem/IT_GreenStone_001");
  icon(loot.brandValue_IMT * k, "IMT", "ItemImage/RewardItem/IT_RedStone_001");
  icon(loot.brandValue_288 * k, "288", "ItemImage/RewardItem/IT_YellowStone_001");
  icon(loot.brandValue_SVH * k, "SVH", "ItemImage/RewardItem/IT_PurpleStone_001");

  const ResourceManager* tables = Core::RSS();
  for (const std::string& code : loot.getItemCode) {
    const std::string count = "x" + std::to_string(CountOf(loot, code));
    if (IsDropGeneral(code)) {
      // A general has no table lookup here: the code itself serves as both the card's name and its
      // image.
      cards.push_back({code, count, 6, code, 0});
      continue;
    }
    const std::string prefix = PrefixOf(code);
    const ItemInfo* row = nullptr;
    // Stays 0 when the prefix is unknown or the tables are absent; either way the code gets no
    // card.
    int type = 0;
    if (tables != nullptr) {
      if (prefix == "BD") {
        row = tables->GetBodyInfo(code);
        type = 1;
      } else if (prefix == "WH") {
        row = FindRow(tables->wheelInfo.dicWheelList, code);
        type = 2;
      } else if (prefix == "WP") {
        row = FindRow(tables->weaponInfo.dicWeaponList, code);
        type = 3;
      } else if (prefix == "TO") {
        row = FindRow(tables->toolInfo.dicToolList, code);
        type = 5;
      }
    }
    if (type == 0) continue;  // not shown, not granted
    if (row == nullptr) {
      // Granted all the same; only its card is missing.
      kx::Debug::Log("GameUI: no display row for " + code + "; its card is left out");
      continue;
    }
    cards.push_back({FirstName(*row), count, type, row->itemImage, row->itemGrade});
  }
  return cards;
}

void GameUI::ViewNowGetItem(kx::GameObject* obj) {
  InGameOptionPop* pop = PopOf(obj);
  if (pop == nullptr) return;
  const std::vector<RewardCard> cards = RewardCards();
  for (const RewardCard& card : cards)
    pop->AddBoxItem(card.name, card.count, card.type, card.image, card.grade);
  const int n = static_cast<int>(cards.size());
  // The width is set only for the cards that do not fit: two more than kRewardCardsInView give two
  // cell widths. At or below that number the layout keeps the width it has.
  if (n > kRewardCardsInView)
    SetWidth(pop->contentsLayout2.Get(), (n - kRewardCardsInView) * kPanelCellWidth);
}

void GameUI::ViewNowGetItemMultiPly() {
  for (const kx::Ref<kx::GameObject>& card : boxitems) {
    BoxItem* item = card ? card->GetComponent<BoxItem>() : nullptr;
    if (item != nullptr && item->objMulti) item->objMulti->SetActive(true);
  }
}

void GameUI::BoxItemsDestroy() {
  for (const kx::Ref<kx::GameObject>& card : boxitems)
    if (card) kx::Object::Destroy(card.Get());
  boxitems.clear();
}

// --- leaving ----------------------------------------------------------------------------------

void GameUI::RetryToStage() {
  // Starts the routine only on an accepted press; a refusal has already shown its notice or needs
  // none.
  if (!AcceptPaidLeave()) return;
  StartRoutine(GetItemDataSyncRestart());
}

void GameUI::NextToStage() {
  if (!AcceptPaidLeave()) return;
  StartRoutine(GetItemDataSyncNext());
}

// The shared gate of Retry and Next. True means that the cans are spent, the press is recorded and
// the leave steps have run, so the caller must start its routine.
bool GameUI::AcceptPaidLeave() {
  StateManager* state = Core::STATE();
  if (state == nullptr) return false;
  // The can test comes first: the notice opens on every press.
  if (state->user.can < state->nowUseCan) {
    OpenNoneCanPop();
    return false;
  }
  if (clickStageEnd) return false;
  // Shared with BackToLobby: the first accepted leave button shuts out the other two, so the loot
  // is granted once.
  clickStageEnd = true;
  // The lobby's spend: leaving a full stock restarts the refill clock.
  state->SpendCan(state->nowUseCan);
  // Comes after the spend, so the save inside it already holds the reduced can stock.
  LeaveButtonSteps();
  state->stageRetry = true;
  StopRoutine(questReaction_);
  return true;
}

void GameUI::BackToLobby() {
  if (clickStageEnd) return;
  clickStageEnd = true;
  LeaveButtonSteps();
  if (StateManager* state = Core::STATE()) state->stageRetry = false;
  // The panel is about to be hidden, so a star reveal still in progress is stopped first.
  StopRoutine(questReaction_);
  StartRoutine(GetItemDataSyncLobby());
}

void GameUI::LeaveButtonSteps() {
  // Runs before the save below, so that what it writes to the state is part of that save.
  if (InGameCore* core = InGameCore::instance.Get()) core->SyncExp();
  // A stage left while paused must run again: the sync gauge advances by deltaTime and would stand
  // still at scale 0.
  kx::Time::SetTimeScale(1.0f);
  LowPass();
  if (SoundManager* sound = Core::SOUND()) sound->StopBGM();
  StateManager* state = Core::STATE();
  // An advert flow that just ended has saved already.
  if (state != nullptr && !state->AdsVideoIsComplete && !IsDev()) state->SaveUserData();
  // Removes the card objects only. playingGetItem must stay intact, because LeaveSync has yet to
  // grant from it.
  BoxItemsDestroy();
}

void GameUI::OpenNoneCanPop() {
  // Purpose 0: closing the shared notice must not release a healing tile.
  if (GoogleAdsManager* ads = Core::ADS()) ads->IsAdsType = 0;
  SetText(uiWarningTitle.Get(), "통조림 부족");
  SetText(uiWarningDesc.Get(), "현재 사용 가능한\n통조림이 부족합니다.");
  SetShown(objAdsNonePop.Get(), true);
}

kx::Routine GameUI::LeaveSync() {
  SetShown(objClear.Get(), false);
  SetShown(objFail.Get(), false);
  SetShown(objTimeOver.Get(), false);
  SetShown(syncPop.Get(), true);
  StartRoutine(SyncUpdate());
  // Sets the gauge's goal, not its reading. The goal goes to 10, 50 and 100 as the steps pass,
  // with a frame between them for drawing. Nothing here waits for the gauge, so kSyncHoldSeconds
  // is the time it has to catch up.
  syncPercent = 10;
  co_await kx::NextFrame{};
  GameEndReward();
  // The leave button saved before the grant: save the loot too, or it waits for the next save
  // point (and is lost if the game ends before).
  if (!IsDev())
    if (StateManager* state = Core::STATE()) state->SaveUserData();
  syncPercent = 50;
  co_await kx::NextFrame{};
  // Finds the quest row through the current scene, so the callers may switch to the next stage
  // only after this routine ends.
  StageQuestServerSync();
  syncPercent = 100;
  co_await kx::NextFrame{};
  co_await kx::WaitSeconds{kSyncHoldSeconds};
}

kx::Routine GameUI::PostStageAd() {
  const InGameCore* core = InGameCore::instance.Get();
  StateManager* state = Core::STATE();
  GoogleAdsManager* ads = Core::ADS();
  // Adverts follow a clear only. A flag that is already set means the player has watched the bonus
  // video on the panel, and no second advert is shown.
  if (core == nullptr || !core->gameClear || state == nullptr || state->AdsVideoIsComplete)
    co_return;
  // Odd draws, half of them, show nothing. The other half splits 69 to 31, so about 34.5 clears in
  // 100 reach the interstitial and 15.5 the rewarded advert.
  if (kx::Random::Range(0, 100) % 2 == 1) co_return;
  const bool interstitial = DrawShowsFirst();
  if (ads == nullptr) {
    kx::Debug::Log("GameUI: no ad service; no post-stage advert");
    co_return;
  }
  if (interstitial)
    ads->InterstitialShow();
  else
    ads->RewardSecondNetworkAdsShow();
  // There is no time limit: the advert flow must set the flag on every outcome, or the leave stops
  // here. A state that disappears also ends the wait.
  co_await kx::WaitUntil{[] {
    const StateManager* s = Core::STATE();
    return s == nullptr || s->AdsVideoIsComplete;
  }};
}

kx::Routine GameUI::GetItemDataSyncLobby() {
  // Loot is granted and saved before any advert, so closing the game during the advert loses none
  // of it.
  co_await LeaveSync();
  co_await PostStageAd();
  // Cleared here so that the next scene's leave buttons save and may show their advert.
  if (StateManager* state = Core::STATE()) state->AdsVideoIsComplete = false;
  SceneLoadingManager* loading = Core::LOADING();
  if (loading != nullptr) loading->StartRoutine(loading->SceneLoadingWithAsync("Lobby"));
}

kx::Routine GameUI::GetItemDataSyncNext() {
  co_await LeaveSync();
  SetShown(syncPop.Get(), false);
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  const StageKey key = StageKey::Parse(state->currentPlayScene);
  // Keeps the chapter text and adds one to the stage: "Chapter_2_4" leads to "Chapter_2_5". There
  // is no upper bound here; OverTimeStep must keep Next off stage 10.
  const std::string next = "Chapter_" + key.chapterPart + "_" + std::to_string(key.stage + 1);
  state->SetCurrentPlayScene(next);
  // The next stage's records, as the lobby's stage start would select them.
  state->SelectStageDataDivide(next);
  co_await kx::WaitSeconds{kCoverSeconds};
  co_await PostStageAd();
  // Fetched again because the service may have gone during the waits above.
  if (StateManager* s = Core::STATE()) {
    s->AdsVideoIsComplete = false;
    LoadStageScene(s->currentPlayScene);
  }
}

kx::Routine GameUI::GetItemDataSyncRestart() {
  // A retry shows no post-stage advert and leaves the current scene name alone, so the same stage
  // loads again.
  co_await LeaveSync();
  SetShown(syncPop.Get(), false);
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  co_await kx::WaitSeconds{kCoverSeconds};
  if (StateManager* state = Core::STATE()) {
    state->AdsVideoIsComplete = false;
    LoadStageScene(state->currentPlayScene);
  }
}

kx::Routine GameUI::SyncUpdate() {
  while (addPercent < 100.0f) {
    co_await kx::NextFrame{};
    // Moves toward the goal at 100 points a second without passing it: at 9 with a goal of 10, a
    // frame of 0.02 s would add 2 and is cut to 10. The loop ends only at 100, so some step must
    // raise the goal that far.
    if (addPercent < syncPercent)
      addPercent = std::min(addPercent + kx::Time::deltaTime() * 100.0f, syncPercent);
    if (uiFillCircle) uiFillCircle->SetFillAmount(addPercent / 100.0f);
    // The cast drops the fraction, so 99.7 reads "99%" and "100%" appears only when the gauge is
    // full.
    SetText(uiRatio.Get(), std::to_string(static_cast<int>(addPercent)) + "%");
  }
  co_await kx::NextFrame{};
}

// Unlike GetItemDataSyncNext it runs neither LeaveSync nor PostStageAd, so it grants no loot and
// shows no advert.
kx::Routine GameUI::NextScene() {
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  if (StateManager* state = Core::STATE()) {
    const StageKey key = StageKey::Parse(state->currentPlayScene);
    state->SetCurrentPlayScene("Chapter_" + key.chapterPart + "_" + std::to_string(key.stage + 1));
  }
  co_await kx::WaitSeconds{kCoverSeconds};
  LoadStageScene(CurrentScene());
}

kx::Routine GameUI::RestartScene() {
  if (LoadingUI* cover = LoadingUI::instance.Get()) cover->StartBlackSceen();
  co_await kx::WaitSeconds{kCoverSeconds};
  LoadStageScene(CurrentScene());
}

// --- the reward advert ------------------------------------------------------------------------

void GameUI::BackToRewardLobby() {
  // Has its own flag, apart from clickStageEnd, so the leave buttons still work after the video.
  // Despite the name no scene is loaded here; the player stays on the end panel.
  if (clickRewardEnd) return;
  clickRewardEnd = true;
  kx::Time::SetTimeScale(1.0f);
  LowPass();
  if (SoundManager* sound = Core::SOUND()) sound->StopBGM();
  StartRoutine(RewardAdsRoutine());
}

kx::Routine GameUI::RewardAdsRoutine() {
  if (GoogleAdsManager* ads = Core::ADS()) {
    ads->IsAdsType = 1;
    ads->RewardBasedAdsShow();
    co_await kx::WaitUntil{[] {
      const StateManager* s = Core::STATE();
      return s == nullptr || s->AdsVideoIsComplete;
    }};
  } else {
    kx::Debug::Log("GameUI: no ad service; no bonus video");
  }
  // The finished video leaves AdsVideoIsComplete set, which makes LeaveButtonSteps skip its save;
  // this one takes its place.
  if (!IsDev())
    if (StateManager* state = Core::STATE()) state->SaveUserData();
  // Hidden on all three panels, whichever is open, as the bonus video can be started only once.
  for (kx::GameObject* panel : {objClear.Get(), objFail.Get(), objTimeOver.Get()})
    if (InGameOptionPop* pop = PopOf(panel)) SetShown(pop->objRewardBtn.Get(), false);
  // adsViewCheck is set by OneMoreReward, so the cards get their multiplier mark only when the
  // bonus was really granted.
  if (adsViewCheck) ViewNowGetItemMultiPly();
}

// --- the loot ---------------------------------------------------------------------------------

void GameUI::GameEndReward() {
  GrantLoot(StageKey::Parse(CurrentScene()).kind == "Stage" ? 2 : 1);
}

void GameUI::OneMoreReward() {
  // Comes on top of the grant made on leaving, with stones at factor 1. For 3 KMD in a "Stage"
  // scene that is 3 here and 6 on leaving, 9 in all; elsewhere it is 3 and 3.
  GrantLoot(1);
  adsViewCheck = true;
}

void GameUI::GrantLoot(int stoneFactor) {
  StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const ResourceManager* tables = Core::RSS();
  const PlayingGetItem& loot = playingGetItem;
  for (const std::string& code : loot.getItemCode) {
    const std::int32_t parts = CountOf(loot, code);
    const std::string prefix = PrefixOf(code);
    if (prefix == "BD") {
      state->AddBodyItem(code, state->NewItemId(), parts);
    } else if (prefix == "WP") {
      const int level = tables != nullptr ? tables->GetStartLevel(code) : 0;
      state->AddWeaponItemPart(code, state->NewItemId(), level, parts);
    } else if (prefix == "WH") {
      state->AddWheelItem(code, state->NewItemId(), parts);
    } else if (prefix == "TO") {
      // Tools are added one by one, each with its own id, so a count of 3 makes three items. The
      // other kinds pass the whole count under a single id.
      for (std::int32_t i = 0; i < parts; ++i) state->AddToolItem(code, state->NewItemId());
    } else if (IsDropGeneral(code)) {
      state->AddGeneralItem(code, state->NewItemId(), parts);
    }
  }
  // Widened so that the product is formed in 64 bits before Saturate cuts it: 2,000,000,000 stones
  // doubled grant 2,147,483,647.
  const std::int64_t k = stoneFactor;
  state->AddNut(Saturate(loot.gold));
  state->AddUpstone_KMD(Saturate(loot.brandValue_KMD * k));
  state->AddUpstone_288(Saturate(loot.brandValue_288 * k));
  state->AddUpstone_IMT(Saturate(loot.brandValue_IMT * k));
  state->AddUpstone_SVH(Saturate(loot.brandValue_SVH * k));
}

void GameUI::SetClearNoticeText() {
  // Without a battle core the target reads 0, so 12 kills show as "12 / 0".
  const int target = InGameCore::instance ? InGameCore::instance->stageKillCount : 0;
  const std::string text = std::to_string(questCount.enemyKill) + " / " + std::to_string(target);
  SetText(uiKillText.Get(), text);
}

void GameUI::SetSync(float percent) {
  // Moves only the goal; SyncUpdate brings the visible gauge up to it over the next frames.
  syncPercent = percent;
}

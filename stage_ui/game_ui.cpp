/*
 * Runs the stage screen: it links battle code, the map and the ad rewards to one interface object,
 * charges and fires two skills, and opens the panels that pause the stage. Awake hides the panels
 * and installs the links; Start launches a routine that waits for the core and the stage
 * controller, fills the skill slots and then sets skillSetOn, before which neither input nor
 * charging runs. Battle code reports through GameUIStageLinks, whose gains collect in
 * playingGetItem and questCount. Panels stop and restart the stage through PauseStage and
 * ResumeStage. LowPass must follow those calls, because it picks the sound snapshot from the time
 * scale.
 */
#include "stage_ui/game_ui.h"

#include <algorithm>
#include <memory>

#include "battle/functional_tile.h"
#include "battle/game_grid.h"
#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/portal_data.h"
#include "battle/stage_interface.h"
#include "battle/zone_data.h"
#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/text/format.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/input/input_manager.h"
#include "foundation/input/joystick.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "stage_ui/dialogue_ui.h"
#include "stage_ui/game_screen_links.h"
#include "stage_ui/in_game_option_pop.h"
#include "stage_ui/stage_run.h"
#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "state/state_manager.h"

// Taken by the first interface to wake. Code that uses it has to test for null, since scenes
// without a stage interface leave it empty.
kx::Ref<GameUI> GameUI::instance;

// The scene-set fields (objects, texts, images, sounds, snapshots, layout settings); the run's
// own state is not stored.
KX_COMPONENT(GameUI, HUD, playerHPState, objMiniMap, objWorldMap, objClear, objFail, objTimeOver,
             objTreasureOpen, objWarningBox, objTutoControl, objHoldCheck, objRightReverseBtn,
             objLeftReverseBtn, blackMaterial, objClearNotice, objHealAds, objAdsNonePop,
             uiWarningTitle, uiWarningDesc, objStarAnim, objStarBack, syncPop, uiFillCircle,
             uiRatio, uiTimer, uiKillText, gamePause, uiGold, uiGetEXP, uiBoxCount, uiHealAdsText,
             objOption, objSkillL, objSkillR, uiEmptySlotL, uiEmptySlotR, uiSkillSlotL,
             uiSkillSlotR, objEmptyTextL, objEmptyTextR, skillCoolTimeL, skillCoolTimeR, objBossHP,
             uiGage, bossName, baseRatio, puased, resume, objProtectingScreen, objSnipingScreen,
             objWeaponGetPop, objPoint, bodyPath, wheelPath, weaponPath, originOverTime,
             objOverTimeFrame, overTimeText, getBossItemPop, objFrameBlack, objFrameRed,
             objOptionBtn, objExp, objNut, objMapPortal, questCount, functionsEffect, healEffect,
             countDownEffect, stealthEffect, reloadEffect);

// The operations the scene's controls are bound to.
KX_UI_METHOD(GameUI, SkillShotType1);
KX_UI_METHOD(GameUI, SkillShotType2);
KX_UI_METHOD(GameUI, RightJoystickBtn);
KX_UI_METHOD(GameUI, LeftJoystickBtn);
KX_UI_METHOD(GameUI, HoldBtn);
KX_UI_METHOD(GameUI, TutoControlSave);
KX_UI_METHOD(GameUI, WorldMap);
KX_UI_METHOD(GameUI, MiniMap);
KX_UI_METHOD_ARG(GameUI, SelectPortal, int);
KX_UI_METHOD(GameUI, TreasureClose);
KX_UI_METHOD(GameUI, OpenOptionPop);
KX_UI_METHOD(GameUI, CloseOptionPop);
KX_UI_METHOD(GameUI, HealAdsView);
KX_UI_METHOD(GameUI, CancelHealAdsPop);
KX_UI_METHOD(GameUI, CloseNoneAdsPop);
KX_UI_METHOD(GameUI, CloseGetWeaponPop);
KX_UI_METHOD(GameUI, CloseGetWeaponPopWithGet);

namespace {

/// Seconds of the snapshot moves.
constexpr float kSnapshotSeconds = 0.01f;
/// Seconds from the skill set-up to the status displays.
constexpr float kStatusDelaySeconds = 2.0f;
// The general's key is appended for the coloured icon, and the key plus "_Gray" for the grey one:
// "Megi" gives "ItemImage/Skill/Skill_Megi" and "ItemImage/Skill/Skill_Megi_Gray".
constexpr const char* kSkillImagePath = "ItemImage/Skill/Skill_";

// A text the scene does not set is skipped, so callers can pass Get() without a test of their own.
void SetText(kx::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

// Switches the whole object that carries the component, so showing or hiding a portal page takes
// the object with it and not just the script.
template <class C>
void SetShown(const kx::Ref<C>& part, bool shown) {
  if (C* c = part.Get()) c->gameObject()->SetActive(shown);
}

bool Shown(const kx::GameObject* obj) {
  return obj != nullptr && obj->activeSelf();
}

Mecha* MechaOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->GetComponent<Mecha>() : nullptr;
}

// Gives a pointer into `gains` so that the caller can add in place; it is good only as long as
// `gains` is. An unlisted brand gives null, which the caller must handle.
std::int64_t* BrandField(PlayingGetItem& gains, const std::string& brand) {
  if (brand == "KMD") return &gains.brandValue_KMD;
  if (brand == "IMT") return &gains.brandValue_IMT;
  if (brand == "288") return &gains.brandValue_288;
  if (brand == "SVH") return &gains.brandValue_SVH;
  return nullptr;
}

void PlayEffect(kx::AudioSource* source, const SoundPackLink& effect) {
  if (SoundManager* sound = Core::SOUND())
    sound->PlayEffectSound(source, effect.mixer, effect.audioClip, 1.0f);
}

bool IsDev() {
  return GameEngine::instance && GameEngine::instance->isDev;
}

// An empty string stands for a missing player state, so callers treat "no state" and "no scene
// name" alike.
std::string CurrentScene() {
  const StateManager* state = Core::STATE();
  return state != nullptr ? state->currentPlayScene : "";
}

/// The first "_"-separated part of a scene name: "Chapter", "Stage", "Tutorial" ...
std::string SceneKind(const std::string& scene) {
  // A name without "_" comes back whole, because find then returns npos and substr takes
  // everything: "Stage_3" gives "Stage", "Lobby" stays "Lobby".
  return scene.substr(0, scene.find('_'));
}

// Matches three exact names, which is narrower than SceneKind giving "Tutorial": a scene named
// "Tutorial_4" would not count here.
bool IsTutorialScene(const std::string& scene) {
  return scene == "Tutorial_1" || scene == "Tutorial_2" || scene == "Tutorial_3";
}

// Null means either that the tables are not there or that the key and level have no row; callers
// treat both as a general that cannot be used. The row belongs to the tables and must not be
// freed.
const LevelGeneral* FindLevelGeneral(const std::string& key, int level) {
  const ResourceManager* tables = Core::RSS();
  if (tables == nullptr) return nullptr;
  const auto& rows = tables->levelGeneralInfo.dicGeneralLevelList;
  const auto it = rows.find(LevelGeneralInfo::MakeKey(key, level));
  return it != rows.end() ? it->second : nullptr;
}

const StageSelectData* FindStageSelectData(const std::string& key) {
  const ResourceManager* tables = Core::RSS();
  if (tables == nullptr) return nullptr;
  const auto& rows = tables->stageSelectInfo.dicStageSelectData;
  const auto it = rows.find(key);
  return it != rows.end() ? it->second : nullptr;
}

/// A skill icon by path; a path that names no picture (or leaves the content) shows none.
void SetIcon(kx::Image* icon, const std::string& path) {
  if (icon == nullptr) return;
  const std::optional<Sprite> sprite = Sprite::Load(path);
  icon->sprite = sprite ? sprite->path : "";
}

bool IsSubscriber() {
  const InAppManager* iap = Core::IAP();
  return iap != nullptr && iap->warhornSubscribe;
}

// The machine parts reach this interface through these links (they may not include this layer).
class GameUIStageLinks final : public StageLinks {
 public:
  // The interface is held by Ref and looked up again on each call, because these links can outlast
  // it. Each method therefore needs its own answer for an interface that is gone.
  explicit GameUIStageLinks(GameUI* ui) : ui_(ui) {}

  PlayerHPState* HealthPanel() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->playerHPState.Get() : nullptr;
  }

  // With no interface the answer is true, as if the red frame were already up, so nothing is left
  // to switch.
  bool FrameChanged() override {
    const GameUI* ui = ui_.Get();
    return ui == nullptr || ui->frameChange;
  }

  void SwitchToRedFrame() override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    if (kx::GameObject* red = ui->objFrameRed.Get()) {
      red->SetActive(true);
      if (kx::TweenAnimation* tween = red->GetComponent<kx::TweenAnimation>()) {
        tween->DOKill();
        tween->DORestart();  // built anew after the kill
      }
    }
    if (kx::GameObject* black = ui->objFrameBlack.Get()) black->SetActive(false);
    // This flag must follow the two frame objects: SwitchToBlackFrame clears it when it swaps them
    // back, and FrameChanged reports it without looking at the objects.
    ui->frameChange = true;
  }

  // The outcome is recorded before the interface is looked up, so the run's end is logged even
  // when no interface is left to show it. GameTimeOver and GameClear keep the same order.
  void GameFail() override {
    StageRunMonitor::Record("end", StageRunMonitor::OutcomeName(StageOutcome::Fail));
    if (GameUI* ui = ui_.Get()) ui->GameFail();
  }

  kx::AudioSource* EffectSource() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->source.Get() : nullptr;
  }

  void SetProtectingScreen(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->SetProtectingScreen(set);
  }

  void SetSnipingScreen(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->SetSnipingScreen(set);
  }

  void PlayReloadEffect() override {
    if (GameUI* ui = ui_.Get()) PlayEffect(ui->source.Get(), ui->reloadEffect);
  }

  HUDManager* HUD() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->HUD.Get() : nullptr;
  }

  void SetTimer(const std::string& time) override {
    if (GameUI* ui = ui_.Get()) ui->SetTimer(time);
  }

  void UpdateNut() override {
    if (GameUI* ui = ui_.Get()) ui->UpdateNut();
  }

  void UpdateExp() override {
    if (GameUI* ui = ui_.Get()) ui->UpdateExp();
  }

  void GameTimeOver() override {
    StageRunMonitor::Record("end", StageRunMonitor::OutcomeName(StageOutcome::TimeOver));
    if (GameUI* ui = ui_.Get()) ui->GameTimeOver();
  }

  void SetGamePause(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->gamePause = set;
  }

  bool ClearShown() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr && ui->objClear && ui->objClear->activeSelf();
  }

  // Nuts go to two counters: questCount.nutGet for the quest tally and playingGetItem.gold for the
  // run's gains. The display is refreshed last because it reads the second one.
  void GainNut(std::int32_t amount) override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    ui->questCount.nutGet += amount;
    ui->playingGetItem.gold += amount;
    ui->UpdateNut();
  }

  void GainUpstone(const std::string& brand, std::int32_t amount) override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    std::int64_t* field = BrandField(ui->playingGetItem, brand);
    if (field == nullptr) {
      kx::Debug::LogWarning("GameUI: no stone gains for brand \"" + brand + "\"");
      // Leaves before stoneGet is raised, so the quest total counts only stones that also reached
      // a brand's own field.
      return;
    }
    *field += amount;
    ui->questCount.stoneGet += amount;
  }

  // getItemCode lists each code once, in the order first gained, while dicGetItemsCode adds up the
  // parts. Gaining A with 2, B with 1 and A with 3 gives the list A, B and the totals 5 and 1.
  void GainPiece(const std::string& code, std::int32_t parts) override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    PlayingGetItem& gains = ui->playingGetItem;
    if (std::find(gains.getItemCode.begin(), gains.getItemCode.end(), code) ==
        gains.getItemCode.end())
      gains.getItemCode.push_back(code);
    gains.dicGetItemsCode[code] += parts;
  }

  void OpenBossItemPop(const InvenItem& item) override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    if (GetBossItemPop* pop = ui->getBossItemPop.Get()) pop->OpenGetBossItemPop(item);
  }

  bool BossPanelShown() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr && ui->objBossHP && ui->objBossHP->activeSelf();
  }

  void SetBossPanel(bool shown) override {
    if (GameUI* ui = ui_.Get()) SetShown(ui->objBossHP.Get(), shown);
  }

  void SetBossGauge(float fill) override {
    GameUI* ui = ui_.Get();
    if (ui != nullptr && ui->uiGage) ui->uiGage->SetFillAmount(fill);
  }

  void SetBossName(const std::string& name) override {
    if (GameUI* ui = ui_.Get()) SetText(ui->bossName.Get(), name);
  }

  void ViewBossWarning() override {
    if (GameUI* ui = ui_.Get()) ui->ViewBossWarning();
  }

  void AddEnemyKill() override {
    if (GameUI* ui = ui_.Get()) ui->questCount.enemyKill += 1;
  }

  int EnemyKillCount() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->questCount.enemyKill : 0;
  }

  void AddBossKill() override {
    if (GameUI* ui = ui_.Get()) ui->questCount.bossKill += 1;
  }

  void SetClearNoticeText() override {
    if (GameUI* ui = ui_.Get()) ui->SetClearNoticeText();
  }

  void GameClear() override {
    StageRunMonitor::Record("end", StageRunMonitor::OutcomeName(StageOutcome::Clear));
    if (GameUI* ui = ui_.Get()) ui->GameClear();
  }

  // --- the map's ---------------------------------------------------------------------------
  void TilesInit() override {
    if (GameUI* ui = ui_.Get()) ui->TilesInit();
  }
  // False both before TilesInit has finished and when there is no interface, so a caller that
  // waits on this needs the interface to exist.
  bool TilesReady() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr && ui->tilesReady;
  }
  ZoneData* NowZoneData() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->nowZoneData.Get() : nullptr;
  }
  void PortalViewWorldMap(int num) override {
    if (GameUI* ui = ui_.Get()) ui->PortalViewWorldMap(num);
  }
  void PlayFunctionsEffect() override {
    if (GameUI* ui = ui_.Get()) PlayEffect(ui->source.Get(), ui->functionsEffect);
  }
  void OpenHealAdsPop() override {
    if (GameUI* ui = ui_.Get()) ui->OpenHealAdsPop();
  }
  // True when the interface is gone, which counts the heal offer as answered, so a healing tile is
  // not left waiting for a panel that no longer exists.
  bool AdsHealCheck() override {
    const GameUI* ui = ui_.Get();
    return ui == nullptr || ui->adsHealCheck;
  }
  // Tells a repair from a refusal once AdsHealCheck is true: HealPlayer sets both flags, while
  // CancelHealAdsPop sets only the other one. With no interface it answers false, meaning not
  // repaired.
  bool AdsHealViewCheck() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr && ui->adsHealViewCheck;
  }
  void SetAdsHealCheck(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->adsHealCheck = set;
  }
  void SetAdsHealViewCheck(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->adsHealViewCheck = set;
  }
  void SwitchToBlackFrame() override {
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    SetShown(ui->objFrameBlack.Get(), true);
    SetShown(ui->objFrameRed.Get(), false);
    ui->frameChange = false;
  }
  int TreasureRowCount() override {
    const TreasureOpenPop* pop = TreasurePop();
    return pop != nullptr ? static_cast<int>(pop->objBoxItem.size()) : 0;
  }
  void AddBoxItem(int num, const std::string& name, const std::string& count, int type,
                  const std::string& image, int grade) override {
    if (TreasureOpenPop* pop = TreasurePop()) pop->AddBoxItem(num, name, count, type, image, grade);
  }
  // Only the width comes from the caller; the height is taken from the treasure panel's own
  // rectangle, or is 0 when the panel has none. Without a panel or a layout group the call does
  // nothing.
  void SetTreasureLayoutWidth(float width) override {
    TreasureOpenPop* pop = TreasurePop();
    kx::GridLayoutGroup* layout = pop != nullptr ? pop->contentsLayout.Get() : nullptr;
    if (layout == nullptr) return;
    auto* rows = dynamic_cast<kx::RectTransform*>(layout->transform());
    const auto* own = dynamic_cast<const kx::RectTransform*>(pop->transform());
    if (rows != nullptr) rows->sizeDelta = {width, own != nullptr ? own->size().y : 0.0f};
  }
  void TreasureOpen(kx::GameObject* box) override {
    if (GameUI* ui = ui_.Get()) ui->TreasureOpen(box);
  }
  void CountTreasureOpened() override {
    if (GameUI* ui = ui_.Get()) ui->nowTreasureCount += 1;
  }
  void CountTreasureGet() override {
    if (GameUI* ui = ui_.Get()) ui->questCount.treasureGet += 1;
  }
  void GainStarCandy(std::int32_t amount) override {
    if (GameUI* ui = ui_.Get()) ui->playingGetItem.cash += amount;
  }

 private:
  // Finds the treasure panel's script through its object on each call. Null covers a missing
  // interface, a panel not set in the scene and a panel without the script.
  TreasureOpenPop* TreasurePop() {
    const GameUI* ui = ui_.Get();
    kx::GameObject* panel = ui != nullptr ? ui->objTreasureOpen.Get() : nullptr;
    return panel != nullptr ? panel->GetComponent<TreasureOpenPop>() : nullptr;
  }

  kx::Ref<GameUI> ui_;
};

}  // namespace

// --- creation and first run ---------------------------------------------------------------------

void GameUI::Awake() {
  // Only the first interface becomes `instance` and installs the links. One that wakes while the
  // first exists still sets up its own panels below, but the links keep pointing at the first.
  if (!instance) {
    instance = this;
    StageLinks::Install(std::make_unique<GameUIStageLinks>(this));
    ScreenLinks::Install(std::make_unique<GameScreenLinks>());
  }
  // The panels are closed here whatever state the scene saved them in, and the small map is the
  // one thing switched on.
  SetShown(objWorldMap.Get(), false);
  SetShown(objClear.Get(), false);
  SetShown(objFail.Get(), false);
  SetShown(objTimeOver.Get(), false);
  SetShown(objTreasureOpen.Get(), false);
  SetShown(objTutoControl.Get(), false);
  SetShown(objOption.Get(), false);
  SetShown(objBossHP.Get(), false);
  SetShown(objProtectingScreen.Get(), false);
  SetShown(objSnipingScreen.Get(), false);
  SetShown(objFrameRed.Get(), false);
  SetShown(objMiniMap.Get(), true);
  if (uiSkillSlotL) uiSkillSlotL->SetFillAmount(0);
  if (uiSkillSlotR) uiSkillSlotR->SetFillAmount(0);
  totalTreasureCount = nowTreasureCount = 0;
  tilesReady = isTutorial = frameChange = skillSetOn = adsViewCheck = false;
  overTime = originOverTime;

  // The scaler sits on the same object. Its present match value is handed to CanvasMatch as the
  // fallback, so a screen that cannot be compared changes nothing.
  canvasScaler = GetComponent<kx::CanvasScaler>();
  if (kx::CanvasScaler* scaler = canvasScaler.Get())
    scaler->matchWidthOrHeight =
        CanvasMatch(baseRatio, static_cast<float>(kx::Screen::width()),
                    static_cast<float>(kx::Screen::height()), scaler->matchWidthOrHeight);
  source = GetComponent<kx::AudioSource>();
  // Empties the run's gains, so each interface starts its own count of gold, stones, pieces and
  // cash.
  playingGetItem.Init();
}

// Chooses the side the canvas scales by: 1 follows the height on a screen wider than the layout, 0
// follows the width on a narrower one, and equal proportions keep `current`. For a 16 by 9 layout
// (about 1.78), a 2400 by 1080 screen (about 2.22) gives 1 and a 1024 by 768 screen (about 1.33)
// gives 0.
float GameUI::CanvasMatch(kx::Vector2 base, float width, float height, float current) {
  // A layout or screen without a side has no proportion to compare.
  if (base.x <= 0 || base.y <= 0 || width <= 0 || height <= 0) return current;
  const float r = base.x / base.y;
  const float s = width / height;
  if (r < s) return 1.0f;
  if (r > s) return 0.0f;
  return current;
}

// In a tutorial the nut, experience and option displays are hidden at once rather than after the
// wait in SetSkillBtn, whose delayed SetGameStatusBtn settles them for all scenes.
void GameUI::Start() {
  if (!IsDev() && IsTutorialScene(CurrentScene())) InGameStatusOnOff(false);
  StartRoutine(SetSkillBtn());
}

void GameUI::OnDestroy() {
  // A paused stage must not outlive its interface.
  if (gamePause) kx::Time::SetTimeScale(1.0f);
}

// Empty until TilesInit has found a zone object, and for good in a scene without one.
// GameEventListner then falls back to the scene name for its records.
std::string GameUI::ZoneKey() const {
  const ZoneData* zone = nowZoneData.Get();
  return zone != nullptr ? zone->key : "";
}

ZoneData* GameUI::GetZoneData() const {
  return nowZoneData.Get();
}

// Sets only the flag that stops Update and FixedUpdate here. Time scale and joystick stay as they
// are, unlike in PauseStage.
void GameUI::SetGamePause(bool set) {
  gamePause = set;
}

void GameUI::PauseStage() {
  // The stage controller pauses itself, the joystick and this interface together.
  if (InGameCore* core = InGameCore::instance.Get()) return core->GamePause();
  // Without a stage controller the three parts are set by hand. The flag has to go with the time
  // scale, because OnDestroy restores normal time only when it is set.
  gamePause = true;
  if (Joystick::instance) Joystick::instance->GamePause = true;
  kx::Time::SetTimeScale(0.0f);
}

void GameUI::ResumeStage() {
  // A panel closed under a stage dialogue leaves the stage to the dialogue's end.
  if (DialogueUI::HoldsStage()) return;
  if (InGameCore* core = InGameCore::instance.Get()) return core->GameResume();
  // Undoes the same three settings as the fallback in PauseStage; a part added to one has to be
  // added to the other.
  gamePause = false;
  if (Joystick::instance) Joystick::instance->GamePause = false;
  kx::Time::SetTimeScale(1.0f);
}

// --- skill set-up -------------------------------------------------------------------------------

const MechaData* GameUI::SkillMachine() const {
  // The machine is looked up on every call instead of being kept, so a factory or player state
  // that has gone gives null here and not a stale pointer.
  const MechaFactory* factory = MechaFactory::instance.Get();
  switch (skillSource_) {
    case SkillSource::Tutorial:
      return factory != nullptr ? &factory->tutorialPlayer : nullptr;
    case SkillSource::Developer:
      return factory != nullptr ? &factory->dummyPlayer : nullptr;
    case SkillSource::Player:
      break;
  }
  const StateManager* state = Core::STATE();
  return state != nullptr ? &state->user.assembleData : nullptr;
}

kx::Routine GameUI::SetSkillBtn() {
  // The steps below read the player state, the tables and the stage controller, so both must exist
  // and report ready. The wait goes on for as long as either is missing.
  co_await kx::WaitUntil{[] {
    return Core::instance && Core::instance->isCoreReady && InGameCore::instance &&
           InGameCore::instance->isInGameCoreReady;
  }};
  if (GoogleAdsManager* ads = Core::ADS()) ads->AdsRequestCheck();
  const InGameCore* core = InGameCore::instance.Get();
  // Only a stage won by kills gets the notice, and its text starts at zero: a target of 30 shows
  // "0 / 30".
  if (core != nullptr && core->enemyKillType) {
    SetShown(objClearNotice.Get(), true);
    SetText(uiKillText.Get(), "0 / " + std::to_string(core->stageKillCount));
  }
  const std::string scene = CurrentScene();
  // A "Stage" scene outside developer mode does without the kill notice, so this takes back what
  // the block above may have shown. The order of the two must stay.
  if (!IsDev() && SceneKind(scene) == "Stage") SetShown(objClearNotice.Get(), false);
  SetControlView();

  isTutorial = IsTutorialScene(scene);
  // The tutorial test comes first, so a tutorial scene uses the tutorial machine even in developer
  // mode. This has to be set before SkillMachine is called below, since that reads it.
  skillSource_ = isTutorial ? SkillSource::Tutorial
                 : IsDev()  ? SkillSource::Developer
                            : SkillSource::Player;
  if (const MechaData* machine = SkillMachine()) {
    SetSkillSlot(machine->generalDataL, 0);
    SetSkillSlot(machine->generalDataR, 1);
  }
  // Opens the gate for Update and FixedUpdate. It comes after the slots are filled, so charging
  // does not start against cooldowns that are about to be replaced.
  skillSetOn = true;
  Invoke(
      "SetGameStatusBtn", [this] { SetGameStatusBtn(); }, kStatusDelaySeconds);
}

// Type 0 is the left slot and 1 the right. An id of 0 means no general is equipped: both icons are
// hidden and the empty text is shown in their place. The result tells whether the slot shows a
// general.
bool GameUI::SetSkillSlot(const EquipData& general, int type) {
  kx::Image* colour = (type == 0 ? uiSkillSlotL : uiSkillSlotR).Get();
  kx::Image* grey = (type == 0 ? uiEmptySlotL : uiEmptySlotR).Get();
  kx::GameObject* emptyText = (type == 0 ? objEmptyTextL : objEmptyTextR).Get();
  bool usable = general.id != 0;
  if (usable && FindLevelGeneral(general.key, general.level) == nullptr) {
    // Content without the general's level row: the slot shows as empty and keeps its cooldown.
    kx::Debug::Log("GameUI: no level row for general \"" + general.key + "\" level " +
                   std::to_string(general.level) + "; its skill slot stays empty");
    usable = false;
  }
  if (usable) {
    SetIcon(colour, kSkillImagePath + general.key);
    SetIcon(grey, kSkillImagePath + general.key + "_Gray");
    SetSkillCoolTime(general.key, general.level, type);
  }
  if (colour != nullptr) colour->gameObject()->SetActive(usable);
  if (grey != nullptr) grey->gameObject()->SetActive(usable);
  SetShown(emptyText, !usable);
  return usable;
}

// A type that is neither slot, or a general without a level row, leaves the cooldown as it was, so
// the value set in the scene remains in force.
void GameUI::SetSkillCoolTime(std::string key, int level, int type) {
  if (type != 0 && type != 1) return;
  const LevelGeneral* row = FindLevelGeneral(key, level);
  if (row == nullptr) return;
  (type == 0 ? skillCoolTimeL : skillCoolTimeR) = row->skill_CoolTime;
}

// Developer mode shows the displays everywhere. Otherwise the scene's first name part decides:
// "Stage_2" and "Chapter_1" show them, while "Tutorial_1", "Prolog" or an empty name hides them.
void GameUI::SetGameStatusBtn() {
  if (IsDev()) return InGameStatusOnOff(true);
  const std::string kind = SceneKind(CurrentScene());
  if (kind == "Stage") {
    SetShown(objClearNotice.Get(), false);
    InGameStatusOnOff(true);
  } else {
    InGameStatusOnOff(kind == "Chapter");
  }
}

void GameUI::InGameStatusOnOff(bool set) {
  SetShown(objNut.Get(), set);
  SetShown(objExp.Get(), set);
  SetShown(objOptionBtn.Get(), set);
}

// --- controls -----------------------------------------------------------------------------------

void GameUI::SetControlView() {
  // Applies the stored options to the skill buttons, the joystick and the input manager in one go,
  // so the three agree on the side. Code that changes an option has to store it first and call
  // this afterwards.
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const OptionData& option = state->userOption;
  const bool reverse = option.joystickReverse;
  // (1, 0) is the lower right corner and (0, 0) the lower left. The pivot and both anchors take
  // the same corner, and the position is written last so that it decides where the button ends up.
  const kx::Vector2 corner = reverse ? kx::Vector2{0, 0} : kx::Vector2{1, 0};
  const auto place = [&corner](kx::RectTransform* button, kx::Vector3 at) {
    if (button == nullptr) return;
    button->pivot = button->anchorMin = button->anchorMax = corner;
    button->SetLocalPosition(at);
  };
  // Reversing swaps the two distances as well as the sign: 450 and 610 become -610 and -450. The
  // left skill's button so stays left of the right one, 160 units apart on either side.
  place(objSkillL.Get(), reverse ? kx::Vector3{-610, 25, 0} : kx::Vector3{450, 25, 0});
  place(objSkillR.Get(), reverse ? kx::Vector3{-450, 25, 0} : kx::Vector3{610, 25, 0});
  if (Joystick* stick = Joystick::instance.Get())
    stick->SetJoystickOption(option.joystickHold, reverse);
  if (InputManager* input = Core::INPUT()) input->SetReverse(reverse);
}

// Raises the stage controller's pop-up flag and does not call PauseStage. TutoControlSave is the
// matching close and must clear the flag again. GameEventListner opens the panel this way for its
// "ControllerTutorial" event.
void GameUI::GameTutoControl() {
  if (InGameCore* core = InGameCore::instance.Get()) core->gamePopupState = true;
  SetShown(objTutoControl.Get(), true);
}

namespace {

/// The side button's image, when it carries a material (it is the side not chosen).
kx::Image* DarkenedImage(const kx::Ref<kx::GameObject>& button) {
  kx::Image* image = button ? button->GetComponent<kx::Image>() : nullptr;
  return image != nullptr && !image->material.empty() ? image : nullptr;
}

}  // namespace

// Acts only while the right button is the dark one, so a tap on the side already chosen changes
// nothing. The dark material moves to the left button, which makes that one the next to answer a
// tap.
void GameUI::RightJoystickBtn() {
  kx::Image* right = DarkenedImage(objRightReverseBtn);
  if (right == nullptr) return;
  right->material.clear();
  if (kx::Image* left = objLeftReverseBtn ? objLeftReverseBtn->GetComponent<kx::Image>() : nullptr)
    left->material = blackMaterial.name;
  // The option is stored before SetControlView runs, because that method reads the side back from
  // the player state.
  if (StateManager* state = Core::STATE()) state->userOption.SetJoystickReverse(true);
  SetControlView();
}

// The mirror of RightJoystickBtn: the dark material moves back to the right button and the
// reversed layout is switched off.
void GameUI::LeftJoystickBtn() {
  kx::Image* left = DarkenedImage(objLeftReverseBtn);
  if (left == nullptr) return;
  left->material.clear();
  if (kx::Image* right =
          objRightReverseBtn ? objRightReverseBtn->GetComponent<kx::Image>() : nullptr)
    right->material = blackMaterial.name;
  if (StateManager* state = Core::STATE()) state->userOption.SetJoystickReverse(false);
  SetControlView();
}

void GameUI::HoldBtn() {
  // By the tick's own visibility, not the stored option.
  const bool hold = !Shown(objHoldCheck.Get());
  SetShown(objHoldCheck.Get(), hold);
  if (StateManager* state = Core::STATE()) state->userOption.joystickHold = hold;
  SetControlView();
}

// HoldBtn changes the option in memory only; the options reach storage here, when the panel
// closes. Without a player state the panel still closes and nothing is written.
void GameUI::TutoControlSave() {
  if (InGameCore* core = InGameCore::instance.Get()) core->gamePopupState = false;
  SetShown(objTutoControl.Get(), false);
  if (const StateManager* state = Core::STATE()) SaveLoadData::SaveOptionData(state->userOption);
}

// --- each frame and each fixed step -------------------------------------------------------------

void GameUI::Update() {
  // A paused stage takes neither joystick nor key input, and none is taken until SetSkillBtn has
  // filled the slots, since a shot needs to know which machine to use.
  if (!Core::instance || !Core::instance->isCoreReady || gamePause || !skillSetOn) return;
  FeedJoystick();
  // The A and S keys call the same methods as the left and right skill buttons, so the charge
  // rules hold for them too.
  if (kx::Input::GetKeyDown(kx::KeyCode::A)) SkillShotType1();
  if (kx::Input::GetKeyDown(kx::KeyCode::S)) SkillShotType2();
}

void GameUI::FeedJoystick() {
  const InputManager* input = Core::INPUT();
  Joystick* stick = Joystick::instance.Get();
  if (input == nullptr || stick == nullptr) return;
  // Press, drag and release are passed on in that order, so if several flags are up in one frame
  // the stick still gets the press first and the release last.
  if (input->isPressed) stick->OnPointerDownManual(input->inputPosition);
  if (input->isDrag) stick->OnDragManual(input->inputPosition);
  if (input->isRelease) stick->OnPointerUpManual(input->inputPosition);
}

// Both slots charge by the fixed step, each against its own cooldown. A pause or an unready stage
// controller holds the charge where it is and does not reset it.
void GameUI::FixedUpdate() {
  if (gamePause || !skillSetOn || !InGameCore::instance || !InGameCore::instance->isInGameCoreReady)
    return;
  const float step = kx::Time::fixedDeltaTime();
  ChargeSlot(isSkillReady1, addSkillTime1, skillCoolTimeL, uiSkillSlotL.Get(), step);
  ChargeSlot(isSkillReady2, addSkillTime2, skillCoolTimeR, uiSkillSlotR.Get(), step);
}

// Adds one step of charge and shows it as a share of the cooldown: with a cooldown of 5 seconds, 2
// gathered seconds fill 0.4 of the image. A ready slot gathers nothing, so at most one charge is
// held.
void GameUI::ChargeSlot(bool& ready, float& gathered, float cool, kx::Image* fill, float step) {
  if (ready) return;
  const float t = gathered + step;
  // This test also keeps the division below away from zero: a cooldown of 0 is reached on the
  // first step. Time gathered beyond the cooldown is dropped.
  if (t >= cool) {
    gathered = 0;
    ready = true;
    if (fill != nullptr) fill->SetFillAmount(1);
  } else {
    gathered = t;
    if (fill != nullptr) fill->SetFillAmount(t / cool);
  }
}

// --- skills -------------------------------------------------------------------------------------

void GameUI::SkillShotType1() {
  if (const MechaData* machine = SkillMachine())
    SkillShot(isSkillReady1, uiSkillSlotL.Get(), machine->generalDataL);
}

void GameUI::SkillShotType2() {
  if (const MechaData* machine = SkillMachine())
    SkillShot(isSkillReady2, uiSkillSlotR.Get(), machine->generalDataR);
}

void GameUI::SkillShot(bool& ready, kx::Image* fill, const EquipData& general) {
  // Outside a tutorial, an empty slot refuses the shot and keeps its charge. A tutorial lets the
  // empty slot through, so the charge is spent even though no skill may follow.
  if (!ready || (!isTutorial && general.id == 0)) return;
  ready = false;
  if (fill != nullptr) fill->SetFillAmount(0);
  // A tutorial's empty slot, or a general without its level row: the charge is spent, no skill.
  if (general.key.empty()) return;
  const LevelGeneral* row = FindLevelGeneral(general.key, general.level);
  if (row == nullptr) {
    kx::Debug::Log("GameUI: no level row for general \"" + general.key + "\" level " +
                   std::to_string(general.level) + "; no skill fired");
    return;
  }
  // The two values come from the level row, so the same general grows with its level; the level
  // itself is passed on for the skills that take it.
  ActiveSkill(general.key, row->skill_Value1, row->skill_Value2, general.level);
}

void GameUI::ActiveSkill(std::string key, float value1, float value2, int level) {
  static const char* const kGenerals[] = {"Megi", "Redeemer", "Amber", "Mark",
                                          "Duke", "Nino",     "Stella"};
  // An unlisted general is dropped before anything is recorded. A new general therefore needs its
  // name in this list as well as a branch below; with only one of the two, no skill runs.
  if (std::find(std::begin(kGenerals), std::end(kGenerals), key) == std::end(kGenerals)) return;
  StageRunMonitor::Record("skill", key);
  Player* player = nullptr;
  // The player is fetched for each shot through the factory. The skill has been recorded by now,
  // so the record tells that a skill was used, not that a player was there to perform it.
  if (MechaFactory::instance && MechaFactory::instance->objPlayer)
    player = MechaFactory::instance->objPlayer->GetComponent<Player>();
  if (player == nullptr) return;
  if (key == "Megi") {
    player->ActiveAreaBomb(value1, value2, level);
  } else if (key == "Redeemer") {
    player->ActiveFlameRing(value1, value2, level);
  } else if (key == "Amber") {
    player->ActiveProtecting(value1, value2);
  } else if (key == "Mark") {
    player->ActiveStealth(value1);
    PlayEffect(source.Get(), stealthEffect);
    player->ActiveHiding(value1, value2);
  } else if (key == "Duke") {
    player->ActiveSuperSniping(value1);
  } else if (key == "Nino") {
    player->ActiveSideTurret(value1, value2, level);
  } else if (key == "Stella") {
    // The zoom belongs to the stage controller and is skipped without one; the dash runs either
    // way.
    if (InGameCore::instance) InGameCore::instance->StartZoomAction();
    player->ActiveDash(value1, value2);
  }
}

// Puts the action in place of the slot's earlier one, so listeners do not pile up. It takes the
// slot's charge as it does so, and a slot that is not ready keeps the action it has.
void GameUI::SetSkillSlot1(std::function<void()> action) {
  if (!isSkillReady1) return;
  isSkillReady1 = false;
  skillEvent_Slot1.RemoveAllListeners();
  skillEvent_Slot1.AddListener(std::move(action));
}

// The same exchange for the second slot, which has its own ready flag and event, so the two slots
// do not affect each other.
void GameUI::SetSkillSlot2(std::function<void()> action) {
  if (!isSkillReady2) return;
  isSkillReady2 = false;
  skillEvent_Slot2.RemoveAllListeners();
  skillEvent_Slot2.AddListener(std::move(action));
}

// --- displays -----------------------------------------------------------------------------------

void GameUI::SetTimer(std::string time) {
  SetText(uiTimer.Get(), std::move(time));
}

void GameUI::UpdateNut() {
  // Gold gained in this run is kept apart from the player's stored gold, so the display adds them:
  // 1200 stored and 300 gained are shown as 1500. Without a player state only the run's share
  // appears.
  std::int64_t nuts = playingGetItem.gold;
  if (StateManager* state = Core::STATE()) nuts += state->user.gold;
  SetText(uiGold.Get(), kx::Format("{0:#,###}", nuts));
}

void GameUI::UpdateExp() {
  // Experience is counted by the stage controller, not in playingGetItem; without a controller the
  // value is 0.
  const int exp = InGameCore::instance ? InGameCore::instance->gainExp : 0;
  SetText(uiGetEXP.Get(), kx::Format("{0:#,###}", exp));
}

// The total comes from TilesInit and the opened count from CountTreasureOpened, so 2 opened of 5
// reads "2 / 5". Neither of them redraws the text; both ways of opening the world map do.
void GameUI::SetTreasureText() {
  SetText(uiBoxCount.Get(),
          std::to_string(nowTreasureCount) + " / " + std::to_string(totalTreasureCount));
}

void GameUI::ViewBossWarning() {
  SetShown(objWarningBox.Get(), true);
  Invoke(
      "HideBossWarning", [this] { HideBossWarning(); }, kBossWarningSeconds);
}

void GameUI::HideBossWarning() {
  SetShown(objWarningBox.Get(), false);
}

void GameUI::SetProtectingScreen(bool set) {
  SetShown(objProtectingScreen.Get(), set);
}

void GameUI::SetSnipingScreen(bool set) {
  SetShown(objSnipingScreen.Get(), set);
}

void GameUI::HudsOnOff(bool set) {
  // The list is gathered anew on each call, hidden bars included, because machines and their bars
  // may have come or gone since the last one.
  hudPacks.clear();
  if (const HUDManager* hud = HUD.Get())
    for (HUDPack* pack : hud->GetComponentsInChildren<HUDPack>(true)) hudPacks.emplace_back(pack);
  if (!set) {
    // Only the bars shown now come back: a bar hidden before stays hidden.
    hudsHidden_.clear();
    for (const kx::Ref<HUDPack>& pack : hudPacks) {
      // With three bars of which one is already hidden, switching off hides and remembers the
      // other two, and switching on brings back just those two.
      if (!pack || !pack->gameObject()->activeSelf()) continue;
      hudsHidden_.push_back(pack);
      pack->gameObject()->SetActive(false);
    }
    return;
  }
  for (const kx::Ref<HUDPack>& pack : hudsHidden_)
    if (pack) pack->gameObject()->SetActive(true);
  hudsHidden_.clear();
}

// --- map set-up, world map and portals ----------------------------------------------------------

void GameUI::TilesInit() {
  // The lists are emptied first so that a repeated call does not hold a tile or page twice. Both
  // searches include hidden objects, since the world map itself is closed at this point.
  tiles.clear();
  if (const GameGrid* grid = GameGrid::instance.Get())
    for (FunctionalTile* tile : grid->GetComponentsInChildren<FunctionalTile>(true))
      tiles.emplace_back(tile);
  portalData.clear();
  if (const kx::GameObject* map = objWorldMap.Get())
    for (PortalData* page : map->GetComponentsInChildren<PortalData>(true))
      portalData.emplace_back(page);
  // The zone is found by its tag, so the scene's zone object needs the tag "ZoneData" as well as
  // the component. If either is missing, the part that handles the zone is passed over.
  kx::GameObject* zoneObject = kx::GameObject::FindWithTag("ZoneData");
  nowZoneData = zoneObject != nullptr ? zoneObject->GetComponent<ZoneData>() : nullptr;
  ZoneData* zone = nowZoneData.Get();
  if (zone != nullptr) {
    zone->Init();
    zone->ActiveTotalZoneImage();
    // Without a zone key there is nothing to match the pages against, so they are left as they are
    // and nowPortalData is not set.
    if (!zone->key.empty()) {
      for (const kx::Ref<PortalData>& page : portalData) {
        if (!page) continue;
        // Only the page whose key equals the zone's is set up and shown; it becomes the one the
        // world map uses. All others are hidden.
        if (page->key == zone->key) {
          page->Init();
          page->ActivePortalBtn();
          page->gameObject()->SetActive(true);
          nowPortalData = page;
        } else {
          page->gameObject()->SetActive(false);
        }
      }
    }
    // This has to run before the count below, which takes only the boxes that are active by then.
    zone->TreasureActiveCheck();
    for (const kx::Ref<kx::GameObject>& box : zone->objTreasure)
      if (box && box->activeSelf()) totalTreasureCount += 1;
  } else {
    kx::Debug::Log("GameUI: no object tagged ZoneData, the stage keeps no zone records");
  }
  // Set even when no zone was found, so that code waiting on TilesReady can go on in a scene
  // without zone records.
  tilesReady = true;
  kx::Debug::Log("Func_Tile & Portal & Zone Init Complete");
}

void GameUI::WorldMap() {
  // Opened from the button: no portal page to travel by.
  SetShown(nowPortalData, false);
  // The counter is brought up to date before the map is shown, because opening a box does not
  // redraw it.
  SetTreasureText();
  PauseStage();
  SetShown(objWorldMap.Get(), true);
  SetShown(objMiniMap.Get(), false);
}

// The way in from a portal tile: the zone's page is shown with its buttons refreshed, so the
// player can choose where to go. WorldMap opens the same map with that page hidden.
void GameUI::PortalViewWorldMap(int num) {
  if (PortalData* page = nowPortalData.Get()) {
    page->gameObject()->SetActive(true);
    page->ActivePortalBtn();
  }
  PauseStage();
  SetTreasureText();
  SetShown(objWorldMap.Get(), true);
  SetShown(objMiniMap.Get(), false);
  // Remembered so that SelectPortal can tell the portal the player came from and ignore a tap on
  // it.
  nowPortalNum = num;
}

// Closes the world map, both from its button and after a portal trip. The map closes even when
// ResumeStage leaves the stage paused for a dialogue.
void GameUI::MiniMap() {
  ResumeStage();
  SetShown(objWorldMap.Get(), false);
  SetShown(objMiniMap.Get(), true);
}

void GameUI::SelectPortal(int num) {
  if (num == nowPortalNum) return;  // the portal stood on: the map stays open
  // Each travel opens the tile's sector, sets the machine there with the travel sound and
  // portalCheck (tiles ignore it until it has left the tile), and closes the map.
  for (const kx::Ref<FunctionalTile>& tile : tiles) {
    if (!tile || tile->eFunctional != EFunctionalTile::Portal || tile->portalNumber != num)
      continue;
    FunctionalTile::TeleportPlayer(tile.Get());
    // Closing through MiniMap also resumes the stage, which was paused when the map was opened.
    MiniMap();
  }
}

// --- treasure and option panels -----------------------------------------------------------------

void GameUI::TreasureOpen(kx::GameObject* box) {
  // Kept so that TreasureClose can take away the box this panel was opened for.
  objCurBox = box;
  PauseStage();
  SetShown(objTreasureOpen.Get(), true);
}

// The box leaves the map only now, when the panel closes. Its item rows are hidden one by one as
// well, so they do not show up again when the next box opens the panel.
void GameUI::TreasureClose() {
  ResumeStage();
  SetShown(objCurBox.Get(), false);
  if (kx::GameObject* panel = objTreasureOpen.Get()) {
    if (const TreasureOpenPop* pop = panel->GetComponent<TreasureOpenPop>())
      for (const kx::Ref<kx::GameObject>& row : pop->objBoxItem) SetShown(row.Get(), false);
    panel->SetActive(false);
  }
}

void GameUI::OpenOptionPop() {
  // The kill notice is put away while the options are open; CloseOptionPop decides whether it
  // comes back.
  SetShown(objClearNotice.Get(), false);
  PauseStage();
  // Must come after PauseStage: LowPass looks at the time scale, and before the pause it would
  // pick the normal sound.
  LowPass();
  // The panel is filled with damage, gains and stage name while it is still hidden, and shown as
  // the last step.
  ViewNowWeaponDamage(objOption.Get());
  ViewNowGetItem(objOption.Get());
  const std::string scene = CurrentScene();
  if (!scene.empty()) {
    InGameOptionPop* pop = objOption ? objOption->GetComponent<InGameOptionPop>() : nullptr;
    // A tutorial (or any scene without a stage row) keeps the panel's name as it is.
    const StageSelectData* row = FindStageSelectData(scene);
    if (row == nullptr)
      kx::Debug::Log("GameUI: no stage-select row for \"" + scene + "\"");
    else if (pop != nullptr)
      SetText(pop->uiStageName.Get(), row->stageName);
  }
  SetShown(objOption.Get(), true);
}

void GameUI::CloseOptionPop() {
  const std::string scene = CurrentScene();
  const bool killCount = InGameCore::instance && InGameCore::instance->enemyKillType;
  // The notice returns only where it belongs: a kill-count scene such as "Chapter_1" gets it back
  // and "Stage_1" does not. An empty scene name shows it without asking for a kill count.
  if (scene.empty() || (SceneKind(scene) != "Stage" && killCount))
    SetShown(objClearNotice.Get(), true);
  ResumeStage();
  LowPass();
  BoxItemsDestroy();
  SetShown(objOption.Get(), false);
}

// --- heal offer and repair ----------------------------------------------------------------------

void GameUI::OpenHealAdsPop() {
  PauseStage();
  LowPass();
  // The caption tells what the button will do: a subscriber reads that the repair is done, anyone
  // else that an ad is shown. HealAdsRoutine makes the same distinction.
  SetText(uiHealAdsText.Get(), IsSubscriber() ? "수리 하기" : "광고 보기");
  SetShown(objHealAds.Get(), true);
}

// clickRewardEnd is up while the routine runs, so a second tap cannot start another video. The
// music paused here is resumed by the routine, so every path through it has to reach its end.
void GameUI::HealAdsView() {
  if (clickRewardEnd) return;
  clickRewardEnd = true;
  if (SoundManager* sound = Core::SOUND()) sound->PauseBGM();
  StartRoutine(HealAdsRoutine());
}

kx::Routine GameUI::HealAdsRoutine() {
  GoogleAdsManager* ads = Core::ADS();
  // Type 2 marks the video as the heal offer's; CloseNoneAdsPop tests for it to know which offer a
  // missing ad belongs to.
  if (ads != nullptr) ads->IsAdsType = 2;
  // A subscriber is repaired at once without a video. For others the repair is not made in this
  // routine: it comes through GameScreenLinks::StageHealPlayer as the video's reward.
  if (IsSubscriber()) {
    if (StateManager* state = Core::STATE()) state->AdsVideoIsComplete = true;
    HealPlayer();
  } else {
    if (ads != nullptr) {
      ads->RewardBasedAdsShow();
    } else if (StateManager* state = Core::STATE()) {
      state->AdsVideoIsComplete = true;  // no ad service: nothing to wait for
    }
    // Waits until the video is reported complete. A player state that has gone also ends the wait,
    // since nobody could set the flag any more.
    co_await kx::WaitUntil{[] {
      const StateManager* state = Core::STATE();
      return state == nullptr || state->AdsVideoIsComplete;
    }};
  }
  clickRewardEnd = false;
  // Time must run again before LowPass is called, or the paused sound would stay on after the
  // panel has closed.
  ResumeStage();
  LowPass();
  if (SoundManager* sound = Core::SOUND()) sound->ResumeBGM();
  SetShown(objHealAds.Get(), false);
  // Lowered for the next video, whose wait would otherwise end before it had been shown.
  if (StateManager* state = Core::STATE()) state->AdsVideoIsComplete = false;
  // A video closed before it paid out answers the offer too, so the healing tile stops waiting;
  // with the no-ad notice open its close does that.
  if (!adsHealCheck && !Shown(objAdsNonePop.Get())) adsHealCheck = true;
  co_await kx::NextFrame{};
}

void GameUI::CancelHealAdsPop() {
  ResumeStage();
  LowPass();
  // Answers the offer without touching adsHealViewCheck, which is how the healing tile can see
  // that no repair was made.
  adsHealCheck = true;
  SetShown(objHealAds.Get(), false);
}

// Restores the wheels, the body and each weapon, and only then lets the panel work out its three
// states, which have to be based on the new values. The player is given the body's restored value
// as its previous one, cut to a whole number.
void GameUI::HealPlayer() {
  if (PlayerHPState* panel = playerHPState.Get()) {
    if (Mecha* wheel = MechaOf(panel->objWheels)) wheel->ResetMechaHP();
    if (Mecha* body = MechaOf(panel->objBody)) body->ResetMechaHP();
    for (const auto& [slot, weapon] : panel->dicWeapons)
      if (Mecha* part = MechaOf(weapon)) part->ResetMechaHP();
    panel->CalcBodyHPState();
    panel->CalcWeaponHPState();
    panel->CalcWheelHPState();
    Mecha* body = MechaOf(panel->objBody);
    if (body != nullptr && MechaFactory::instance && MechaFactory::instance->objPlayer)
      if (auto* player = MechaFactory::instance->objPlayer->GetComponent<Player>())
        player->ResetPrevHp(static_cast<int>(body->GetMechaHP()));
  }
  PlayEffect(source.Get(), healEffect);
  // Both flags are set even when no health panel was found, so a tile waiting for the answer is
  // released in any case.
  adsHealCheck = true;
  adsHealViewCheck = true;
}

// Title and text are written on each opening, as the notice's fields are filled from code and not
// relied on from the scene.
void GameUI::OpenNoneAdsPop() {
  SetText(uiWarningTitle.Get(), "광고 부족");
  SetText(uiWarningDesc.Get(), "현재 시청 가능한\n광고가 없습니다.");
  SetShown(objAdsNonePop.Get(), true);
}

void GameUI::CloseNoneAdsPop() {
  SetShown(objAdsNonePop.Get(), false);
  const GoogleAdsManager* ads = Core::ADS();
  // Only a notice for the heal offer answers that offer. One raised for the stage's bonus video
  // leaves the healing tile's flag alone.
  if (ads != nullptr && ads->IsAdsType == 2) adsHealCheck = true;
}

// --- audio snapshot -----------------------------------------------------------------------------

void GameUI::LowPass() {
  // Decided by the time scale itself and not by gamePause, so callers pause or resume first. If a
  // dialogue keeps the stage paused, the scale is still 0 and the paused sound stays on.
  const kx::AudioMixerSnapshot& snapshot = kx::Time::timeScale() == 0.0f ? puased : resume;
  if (snapshot.valid()) snapshot.TransitionTo(kSnapshotSeconds);
}

// Goes to the paused sound whatever the time scale is, where LowPass would choose between the two.
void GameUI::SetSnapShot() {
  if (puased.valid()) puased.TransitionTo(kSnapshotSeconds);
}

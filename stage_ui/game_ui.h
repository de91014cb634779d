#pragma once
// The stage interface hub, one per stage scene (the first created takes `instance`; callers
// outside a stage test for it). It feeds the touches to the joystick, owns the two skill buttons,
// the control settings, the displays, the map set-up with its world map, treasure, option, heal
// and notice panels, the overlays and the audio snapshot; it also holds the stage end flow and
// the stage quests. The battle reaches it through StageLinks, the ad and purchase services
// through ScreenLinks (both installed by the first hub).
//
// The hub's code is split by concern: game_ui.cpp (the hub), game_ui_end_flow.cpp (clear, fail,
// time-over, panels, leaving and the loot), game_ui_quests.cpp (stage quests and stars),
// game_ui_weapon_pop.cpp (the weapon pick-up pop-up's hub side).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/player_hp_state.h"
#include "engine/anim/material.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "foundation/records/mecha_data.h"
#include "foundation/sound/sound_pack_link.h"
#include "stage_ui/get_boss_item_pop.h"
#include "stage_ui/playing_get_item.h"
#include "stage_ui/stage_quest_count.h"
#include "stage_ui/treasure_open_pop.h"

class FunctionalTile;
class PortalData;
class ZoneData;

class GameUI final : public kx::Component {
 public:
  /// Seconds the boss warning stays up.
  static constexpr float kBossWarningSeconds = 3.0f;
  /// A slot's cool-down, seconds, until its general's level row sets it.
  static constexpr float kDefaultSkillCoolTime = 7.0f;

  static kx::Ref<GameUI> instance;

  // --- fields, in the hub's declaration order ---------------------------------------------------
  kx::Ref<HUDManager> HUD;
  /// The bars found by the last HudsOnOff.
  std::vector<kx::Ref<HUDPack>> hudPacks;
  kx::Ref<PlayerHPState> playerHPState;
  kx::Ref<kx::GameObject> objMiniMap;
  /// The world-map panel: one PortalData page per zone.
  kx::Ref<kx::GameObject> objWorldMap;
  /// The end panels, each carrying an InGameOptionPop.
  kx::Ref<kx::GameObject> objClear;
  kx::Ref<kx::GameObject> objFail;
  kx::Ref<kx::GameObject> objTimeOver;
  kx::Ref<kx::GameObject> objTreasureOpen;
  kx::Ref<kx::GameObject> objWarningBox;
  /// The control-settings panel, its hold tick and the two joystick-side buttons.
  kx::Ref<kx::GameObject> objTutoControl;
  kx::Ref<kx::GameObject> objHoldCheck;
  kx::Ref<kx::GameObject> objRightReverseBtn;
  kx::Ref<kx::GameObject> objLeftReverseBtn;
  /// Darkens the side button not chosen.
  kx::Material blackMaterial;
  /// The kill notice (its text is uiKillText).
  kx::Ref<kx::GameObject> objClearNotice;
  kx::Ref<kx::GameObject> objHealAds;
  /// The notice pop-up (no advert, or no cans) with its title and text.
  kx::Ref<kx::GameObject> objAdsNonePop;
  kx::Ref<kx::Text> uiWarningTitle;
  kx::Ref<kx::Text> uiWarningDesc;
  /// The clear panel's three star marks.
  std::vector<kx::Ref<kx::GameObject>> objStarAnim = std::vector<kx::Ref<kx::GameObject>>(3);
  std::vector<kx::Ref<kx::GameObject>> objStarBack = std::vector<kx::Ref<kx::GameObject>>(3);
  /// The server-sync gauge.
  kx::Ref<kx::GameObject> syncPop;
  kx::Ref<kx::Image> uiFillCircle;
  float syncPercent = 0;
  float addPercent = 0;
  kx::Ref<kx::Text> uiRatio;
  kx::Ref<kx::Text> uiTimer;
  kx::Ref<kx::Text> uiKillText;
  bool gamePause = false;
  /// The portal tile the world map was last opened from.
  int nowPortalNum = -1;
  kx::Ref<kx::Text> uiGold;
  kx::Ref<kx::Text> uiGetEXP;
  kx::Ref<kx::Text> uiBoxCount;
  kx::Ref<kx::Text> uiHealAdsText;
  /// The option (pause) panel, carrying an InGameOptionPop.
  kx::Ref<kx::GameObject> objOption;
  /// Listener slots SetSkillSlot1/2 replace; nothing raises them.
  kx::UiEvent<> skillEvent_Slot1;
  kx::UiEvent<> skillEvent_Slot2;
  /// The two skill buttons: slot 1 the left general, slot 2 the right one.
  kx::Ref<kx::RectTransform> objSkillL;
  kx::Ref<kx::RectTransform> objSkillR;
  kx::Ref<kx::Image> uiEmptySlotL;
  kx::Ref<kx::Image> uiEmptySlotR;
  kx::Ref<kx::Image> uiSkillSlotL;
  kx::Ref<kx::Image> uiSkillSlotR;
  kx::Ref<kx::GameObject> objEmptyTextL;
  kx::Ref<kx::GameObject> objEmptyTextR;
  /// The treasure box whose pop-up is open.
  kx::Ref<kx::GameObject> objCurBox;
  int totalTreasureCount = 0;
  int nowTreasureCount = 0;
  float skillCoolTimeL = kDefaultSkillCoolTime;
  float skillCoolTimeR = kDefaultSkillCoolTime;
  float addSkillTime1 = 0;
  float addSkillTime2 = 0;
  bool isSkillReady1 = false;
  bool isSkillReady2 = false;
  /// The slots are set up: touches reach the joystick, keys fire and the slots charge.
  bool skillSetOn = false;
  /// The post-stage bonus advert has paid out.
  bool adsViewCheck = false;
  /// The heal offer was answered (repair, cancel, or the no-ad notice of a heal closed).
  bool adsHealCheck = false;
  /// A repair was made since the healing tile last looked.
  bool adsHealViewCheck = false;
  kx::Ref<kx::GameObject> objBossHP;
  kx::Ref<kx::Image> uiGage;
  kx::Ref<kx::Text> bossName;
  kx::Ref<kx::CanvasScaler> canvasScaler;
  /// Reference width and height of the layout.
  kx::Vector2 baseRatio{0, 0};
  /// Set by TilesInit from the scene object tagged "ZoneData".
  kx::Ref<ZoneData> nowZoneData;
  /// Collected by TilesInit: the world-map pages, the page of this stage's zone, every tile.
  std::vector<kx::Ref<PortalData>> portalData;
  kx::Ref<PortalData> nowPortalData;
  std::vector<kx::Ref<FunctionalTile>> tiles;
  /// The low-pass snapshot while paused ("Paused") and the normal one ("Normal").
  kx::AudioMixerSnapshot puased;
  kx::AudioMixerSnapshot resume;
  bool tilesReady = false;
  /// Nothing reads it.
  std::vector<float> weaponDamages;
  PlayingGetItem playingGetItem;
  /// Reward cards made on the option or end panels; destroyed when the panel closes.
  std::vector<kx::Ref<kx::GameObject>> boxitems;
  kx::Ref<kx::GameObject> objProtectingScreen;
  kx::Ref<kx::GameObject> objSnipingScreen;
  /// The weapon pick-up pop-up, its machine preview and the preview's rotation reference.
  kx::Ref<kx::GameObject> objWeaponGetPop;
  kx::Ref<kx::GameObject> objMechaBody;
  kx::Ref<kx::GameObject> objPoint;
  std::string bodyPath;
  std::string wheelPath;
  std::string weaponPath;
  std::string pickWeaponCode;
  bool isTutorial = false;
  /// The over-time countdown's start (a scene setting) and the value left.
  int originOverTime = 3;
  int overTime = 3;
  kx::Ref<kx::GameObject> objOverTimeFrame;
  kx::Ref<kx::TweenAnimation> overTimeText;
  kx::Ref<GetBossItemPop> getBossItemPop;
  kx::Ref<kx::GameObject> objFrameBlack;
  kx::Ref<kx::GameObject> objFrameRed;
  /// The status displays: option button, exp and nuts.
  kx::Ref<kx::GameObject> objOptionBtn;
  kx::Ref<kx::GameObject> objExp;
  kx::Ref<kx::GameObject> objNut;
  /// Nothing reads it.
  kx::Ref<kx::GameObject> objMapPortal;
  /// The red low-health frame is showing.
  bool frameChange = false;
  StageQuestCount questCount;
  kx::Ref<kx::AudioSource> source;
  SoundPackLink functionsEffect;
  SoundPackLink healEffect;
  SoundPackLink countDownEffect;
  SoundPackLink stealthEffect;
  SoundPackLink reloadEffect;
  /// An end-panel leave button has been accepted.
  bool clickStageEnd = false;
  /// The heal button (or an end panel's reward-ad button) was pressed and its routine runs.
  bool clickRewardEnd = false;

  // --- the hub (game_ui.cpp)
  // ----------------------------------------------------------------------
  /// Called once by the map grid when the services and the stage are ready: collects the
  /// tiles, the zone data and the world-map pages, counts the treasure, sets tilesReady.
  void TilesInit();
  /// A treasure tile's box: remembered, the stage paused, the treasure panel shown.
  void TreasureOpen(kx::GameObject* box);
  /// Resumes the stage; the opened box leaves the map; the panel's rows and the panel hide.
  void TreasureClose();
  /// From a portal tile: pauses and shows the world map with this zone's portal buttons.
  void PortalViewWorldMap(int num);
  /// From the mini map's button: pauses and shows the world map without portals.
  void WorldMap();
  /// Resumes the stage and puts the mini map back.
  void MiniMap();
  /// Travels to portal `num` (nothing for the portal the map was opened from).
  void SelectPortal(int num);
  void SetTimer(std::string time);
  /// Nuts held plus nuts of this run, "{0:#,###}" (0 shows "").
  void UpdateNut();
  /// Experience of this stage, "{0:#,###}".
  void UpdateExp();
  void SetTreasureText();
  /// Shows the warning box; each call hides it kBossWarningSeconds later.
  void ViewBossWarning();
  void SetProtectingScreen(bool set);
  void SetSnipingScreen(bool set);
  /// From a healing tile: pauses and offers a repair (by subscription, else by video).
  void OpenHealAdsPop();
  void HealAdsView();
  void CancelHealAdsPop();
  /// Every part of the player's machine back to full health; releases the healing tile.
  void HealPlayer();
  void OpenNoneAdsPop();
  void CloseNoneAdsPop();
  /// Hides every floating bar (remembering those shown), or shows those it hid.
  void HudsOnOff(bool set);
  /// The status displays (nuts, exp, option button) together.
  void InGameStatusOnOff(bool set);
  /// Opens the control-settings panel; holds the stage timer and the tiles, no pause.
  void GameTutoControl();
  void RightJoystickBtn();
  void LeftJoystickBtn();
  void HoldBtn();
  /// Closes the control-settings panel and writes the option file.
  void TutoControlSave();
  /// Skill buttons, joystick and touch half by the option record's side and hold.
  void SetControlView();
  void OpenOptionPop();
  void CloseOptionPop();
  /// The audio snapshot by the time scale: `puased` at 0, else `resume` (0.01 s).
  void LowPass();
  /// The `puased` snapshot whatever the time scale.
  void SetSnapShot();
  void SetGamePause(bool set);
  ZoneData* GetZoneData() const;
  /// The left (1) and right (2) skill buttons, and the keys A and S.
  void SkillShotType1();
  void SkillShotType2();
  void SetSkillSlot1(std::function<void()> action);
  void SetSkillSlot2(std::function<void()> action);
  void ActiveSkill(std::string key, float value1, float value2, int level);
  void SetSkillCoolTime(std::string key, int level, int type);
  /// The zone key that begins the stage's record keys ("" before TilesInit finds the zone).
  std::string ZoneKey() const;

  /// The canvas match for a layout of proportions `base` on a screen of `width` x `height`:
  /// 1 (height) when the screen is wider, 0 (width) when narrower, `current` when equal or
  /// when a side is zero.
  static float CanvasMatch(kx::Vector2 base, float width, float height, float current);

  // --- the end flow (game_ui_end_flow.cpp)
  // --------------------------------------------------------
  void GameClear();
  void GameFail();
  void GameTimeOver();
  void OverTimeOn();
  void OverTimeStep();
  void RetryToStage();
  void NextToStage();
  void BackToLobby();
  void BackToRewardLobby();
  void GotoLobby();
  void OpenNoneCanPop();
  void ViewNowWeaponDamage(kx::GameObject* obj);
  void ViewNowGetItem(kx::GameObject* obj);
  void ViewNowGetItemMultiPly();
  void BoxItemsDestroy();
  void GameEndReward();
  void OneMoreReward();
  void SetClearNoticeText();
  void SetSync(float percent);

  // Routines of the end flow; each ends by itself.
  kx::Routine GetItemDataSyncLobby();
  kx::Routine GetItemDataSyncNext();
  kx::Routine GetItemDataSyncRestart();
  /// The sync gauge: addPercent toward syncPercent at 100 percent a second, once per scene.
  kx::Routine SyncUpdate();
  kx::Routine RewardAdsRoutine();
  kx::Routine NextTutorialScene(std::string sceneNamne);
  /// Scene changes nothing starts: the next chapter stage, the same stage.
  kx::Routine NextScene();
  kx::Routine RestartScene();

  /// One reward card of an end or option panel (InGameOptionPop::AddBoxItem's arguments).
  struct RewardCard {
    std::string name;
    std::string count;
    int type = 0;
    std::string image;
    int grade = 0;
    bool operator==(const RewardCard&) const = default;
  };
  /// One weapon's damage row of a panel (InGameOptionPop::AddDamageItem's arguments).
  struct DamageRow {
    int num = 0;
    std::string name;
    float damage = 0;
    std::string image;
    bool operator==(const DamageRow&) const = default;
  };
  /// The damage rows of the machine's weapon slots for a panel with `rows` pre-placed rows:
  /// slot i on row i, the damage the stage counted for its slot (0 when it counted none); a
  /// slot past the rows or without a display row is left out.
  std::vector<DamageRow> DamageRows(std::size_t rows) const;
  /// The cards of this run's loot in panel order: currencies and stones that are not 0 (stones
  /// doubled in dungeon scenes), then each item code with a display row; other codes get none.
  std::vector<RewardCard> RewardCards() const;

  /// Seconds of the star reveal: before the first star, from a star to its back, between stars.
  static constexpr float kStarRevealDelay = 1.5f;
  static constexpr float kStarBackDelay = 0.5f;
  static constexpr float kStarNextDelay = 0.2f;
  /// Width of one reward card or damage row on a panel, and the damage list's margin, units.
  static constexpr float kPanelCellWidth = 113.0f;
  static constexpr float kDamageListMargin = 20.0f;
  /// Cards a reward list shows without widening.
  static constexpr int kRewardCardsInView = 8;
  /// Seconds between the black cover and the load of the next scene.
  static constexpr float kCoverSeconds = 0.3f;
  /// Seconds the full sync gauge stays before the scene changes.
  static constexpr float kSyncHoldSeconds = 1.0f;
  /// Seconds from a tutorial's last fail to the lobby.
  static constexpr float kTutorialLobbySeconds = 1.0f;

  /// Clear, fail or time-over has been reported; later reports change nothing.
  bool stageEndReported = false;
  /// The over-time countdown of a clear runs (or is held by the boss-item pop-up); OverTimeOn
  /// outside it does nothing.
  bool overTimeCounting = false;

  // --- stage quests and stars (game_ui_quests.cpp)
  // ------------------------------------------------
  void StageQuestDataSave();
  void StageQuestClearSave();
  void StageClearCheck();
  void StageQuestServerSync();
  kx::Routine QuestStartReaction();

  // --- the weapon pick-up pop-up's hub side (game_ui_weapon_pop.cpp)
  // ------------------------------
  kx::Routine AssembleMecha(kx::GameObject* parent);
  void CloseGetWeaponPop();
  void CloseGetWeaponPopWithGet();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // The hub's own steps.
  /// Which machine the skill buttons use, chosen once by the set-up.
  enum class SkillSource { Player, Developer, Tutorial };
  const MechaData* SkillMachine() const;
  kx::Routine SetSkillBtn();
  /// One slot's icons and cooldown from its general; false when it acts as empty.
  bool SetSkillSlot(const EquipData& general, int type);
  void SetGameStatusBtn();
  void HideBossWarning();
  void SkillShot(bool& ready, kx::Image* fill, const EquipData& general);
  void FeedJoystick();
  void ChargeSlot(bool& ready, float& gathered, float cool, kx::Image* fill, float step);
  kx::Routine HealAdsRoutine();
  /// The stage controller's pause and resume (the hub alone when there is no controller).
  void PauseStage();
  void ResumeStage();

  SkillSource skillSource_ = SkillSource::Player;
  /// The bars HudsOnOff(false) hid; HudsOnOff(true) shows only these.
  std::vector<kx::Ref<HUDPack>> hudsHidden_;

  // The end flow's own steps.
  /// True for the first end report of the scene (and marks it).
  bool FirstEndReport();
  /// Fail and time-over: the panel, or in a tutorial the next tutorial scene.
  void FailOrTimeOver(kx::GameObject* panel, bool failMusic);
  /// The end music once, through the "InGame" mixer.
  void PlayEndMusic(const SoundPackLink& music);
  /// The reward-ad button of `panel` by the 69-of-100 draw.
  void DrawRewardButton(kx::GameObject* panel);
  /// Steps shared by Retry and Next (after the can test); false when refused.
  bool AcceptPaidLeave();
  /// The leave button steps from the experience to the star reveal's stop.
  void LeaveButtonSteps();
  /// Grants the run's loot with the stones times `stoneFactor`.
  void GrantLoot(int stoneFactor);
  /// The start of the three leave routines: gauge, grant (and its save), quest sync, hold.
  kx::Routine LeaveSync();
  /// The post-stage advert, waited for; none after a fail, after an advert, or on an odd draw.
  kx::Routine PostStageAd();
  /// The load of `scene` behind the loading screen, started on the loading service.
  void LoadStageScene(const std::string& scene);
  kx::RoutineHandle questReaction_;
};

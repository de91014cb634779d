#pragma once
// The stage interface, one per stage scene (the first created takes `instance`; callers outside a
// stage test for it). This is the stand-in the battle relies on: it draws a plain HUD (timer,
// nuts, experience, kill notice, boss panel, result text) and settles each pop-up by `policy`,
// which the scene document or a test sets. It keeps what the battle reads: pop-ups pause the
// stage and resume it when they close, `tilesReady` after TilesInit, the repair flags,
// `frameChange`, the warning hidden 3 s after it shows. `callLog` lists every operation called,
// by name, for tests.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/hud_manager.h"
#include "battle/player_hp_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/mecha_data.h"
#include "foundation/sound/sound_pack_link.h"
#include "stage_ui/get_boss_item_pop.h"
#include "stage_ui/playing_get_item.h"
#include "stage_ui/stage_quest_count.h"
#include "stage_ui/treasure_open_pop.h"

class FunctionalTile;
class PortalData;
class ZoneData;

/// How the stand-in settles its pop-ups.
struct GameUIPolicy {
  /// Repair pop-up: true repairs the machine, false closes it as "no advert".
  bool healRepairs = true;
  /// World map: the portal chosen (SelectPortal); -1 closes the map without travel.
  int worldMapPortal = -1;
};
KX_STRUCT(GameUIPolicy, healRepairs, worldMapPortal);

class GameUI final : public kx::Component {
 public:
  /// Seconds the boss warning stays up.
  static constexpr float kBossWarningSeconds = 3.0f;
  /// A slot's cool-down, seconds, until its general's level row sets it.
  static constexpr float kDefaultSkillCoolTime = 7.0f;

  static kx::Ref<GameUI> instance;

  kx::Ref<HUDManager> HUD;
  kx::Ref<PlayerHPState> playerHPState;
  bool gamePause = false;
  /// The low-health frame has been switched.
  bool frameChange = false;
  kx::Ref<kx::GameObject> objFrameBlack;
  kx::Ref<kx::GameObject> objFrameRed;
  kx::Ref<kx::AudioSource> source;
  SoundPackLink reloadEffect;
  SoundPackLink stealthEffect;
  SoundPackLink functionsEffect;
  /// The repair sound (HealPlayer).
  SoundPackLink healEffect;
  kx::Ref<kx::GameObject> objBossHP;
  kx::Ref<kx::Image> uiGage;
  kx::Ref<kx::Text> bossName;
  kx::Ref<kx::GameObject> objWarningBox;
  StageQuestCount questCount;
  PlayingGetItem playingGetItem;
  /// Set by TilesInit from the scene object tagged "ZoneData".
  kx::Ref<ZoneData> nowZoneData;
  bool tilesReady = false;
  /// The repair pop-up was closed (repaired, cancelled or no advert).
  bool adsHealCheck = false;
  /// The repair was made.
  bool adsHealViewCheck = false;
  kx::Ref<kx::GameObject> objTreasureOpen;
  int nowTreasureCount = 0;
  int totalTreasureCount = 0;
  kx::Ref<kx::GameObject> objClear;
  kx::Ref<GetBossItemPop> getBossItemPop;

  // --- the plain HUD of the stand-in ----------------------------------------------------------
  kx::Ref<kx::Text> uiTimer;
  kx::Ref<kx::Text> uiNut;
  kx::Ref<kx::Text> uiExp;
  kx::Ref<kx::Text> uiClearNotice;
  /// "CLEAR", "FAIL" or "TIME OVER" once the stage ends.
  kx::Ref<kx::Text> uiResult;
  kx::Ref<kx::GameObject> objProtecting;
  kx::Ref<kx::GameObject> objSniping;
  GameUIPolicy policy;
  /// The operations called, by name, in order.
  std::vector<std::string> callLog;
  /// The portal the world map was opened from.
  int nowPortalNum = -1;
  /// The zone key of the stage's records until the map sectors bring ZoneData (scene setting).
  std::string nowZoneKey;
  /// The reward advert was used (OneMoreReward).
  bool adsViewCheck = false;
  // The two skill slots: 1 the left general, 2 the right one.
  float skillCoolTimeL = kDefaultSkillCoolTime;
  float skillCoolTimeR = kDefaultSkillCoolTime;
  float addSkillTime1 = 0;  // charge time gathered on each slot
  float addSkillTime2 = 0;
  bool isSkillReady1 = false;
  bool isSkillReady2 = false;
  /// The slots are set up: keys fire them and they charge.
  bool skillSetOn = false;
  /// A tutorial stage: a slot fires whatever its general.
  bool isTutorial = false;
  /// The world-map panel: one PortalData page per zone.
  kx::Ref<kx::GameObject> objWorldMap;
  /// Collected by TilesInit: the world-map pages, the page of this stage's zone, every tile.
  std::vector<kx::Ref<PortalData>> portalData;
  kx::Ref<PortalData> nowPortalData;
  std::vector<kx::Ref<FunctionalTile>> tiles;
  /// The treasure box whose pop-up is open.
  kx::Ref<kx::GameObject> objCurBox;
  /// The rows the last treasure pop-up showed, kept after it closed (tests read them).
  std::vector<TreasureOpenPop::BoxItem> lastBoxItems;

  void SetTimer(std::string time);
  /// The player's nuts plus the stage's, "{0:#,###}".
  void UpdateNut();
  /// The stage's gained experience, "{0:#,###}".
  void UpdateExp();
  void GameTimeOver();
  void GameFail();
  void GameClear();
  void SetProtectingScreen(bool set);
  void SetSnipingScreen(bool set);
  /// questCount.enemyKill + " / " + the stage's kill target.
  void SetClearNoticeText();
  /// Shows the warning box and hides it 3 seconds later.
  void ViewBossWarning();
  /// The map set-up: collects the grid's tiles and the world map's pages, takes the zone data
  /// (tag "ZoneData") with its zone images, shows only this zone's portal page, lets the
  /// treasure boxes roll and counts those shown; sets tilesReady and logs
  /// "Func_Tile & Portal & Zone Init Complete".
  void TilesInit();
  /// Pauses and shows the world map; the policy's portal is then chosen.
  void PortalViewWorldMap(int num);
  /// Chooses portal `num` on the world map: nothing for the portal stood on; else the machine
  /// travels onto that portal's tile (its sector opened) and the map closes.
  void SelectPortal(int num);
  /// Closes the world map and resumes the stage.
  void MiniMap();
  /// Pauses and shows the repair pop-up; the policy closes it.
  void OpenHealAdsPop();
  /// Repairs the player's machine fully, redraws the gauges, sets both repair flags.
  void HealPlayer();
  /// Grants the stage's gains once more (stones with k = 1).
  void OneMoreReward();
  void OpenNoneAdsPop();
  /// Pauses and shows the treasure pop-up; it closes at once, resuming the stage and hiding the
  /// box for good.
  void TreasureOpen(kx::GameObject* box);
  /// Resumes the stage, hides the box for good and the pop-up with its rows.
  void TreasureClose();
  /// Fires the skill of general `key` on the player (value1, value2, level as its table row).
  void ActiveSkill(std::string key, float value1, float value2, int level);
  /// The left slot's skill (button or key A) when the slot is charged.
  void SkillShotType1();
  /// The right slot's skill (button or key S).
  void SkillShotType2();
  /// The cool-down of slot `type` (0 left, 1 right) from the general level row of (key, level).
  void SetSkillCoolTime(std::string key, int level, int type);

  /// The zone key that begins the stage's record keys.
  std::string ZoneKey() const;
  /// Shows the controls tutorial (the stage timer held meanwhile); the stand-in closes it at once.
  void OpenControllerTutorial();
  /// Stage pause and resume as the pop-ups use them.
  void PauseStage();
  void ResumeStage();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  /// The machine whose generals the slots fire: the tutorial's, the developer's or the player's.
  const MechaData* SkillMachine() const;
  /// Once the stage is ready: the cool-downs from the two generals, then skillSetOn.
  void SetSkillBtn();
  void SkillShot(bool& ready, const EquipData& general);
  void Log(std::string call) { callLog.push_back(std::move(call)); }
  void ShowResult(const std::string& text);
};

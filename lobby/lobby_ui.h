#pragma once
// The lobby's controller: the registry of pages and the switch between them, the page furniture,
// the tab unlocks and red dots, the money texts, the lobby's sounds, the machine preview, the stage
// start and the daily cycles. All lobby code reaches it through `instance` (callers test for it).
//
// The operations live in several files by concern: lobby_ui.cpp (set-up, pages, tabs, dots,
// money, sounds, preview, warnings), lobby_ui_cycles.cpp (the day, week and month cycles) and
// lobby_ui_stage_start.cpp (starting a stage from the lobby) and lobby_ui_tutorial.cpp (the
// tutorial progress check).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "foundation/sound/sound_ex_pack.h"
#include "foundation/sound/sound_pack_link.h"
#include "lobby/e_stage_level.h"
#include "lobby/lobby_page.h"

class CanFillTimer;
class InfoPop;
class StageSelectPop;
class WarningPop;

class LobbyUI final : public kx::Component {
 public:
  /// The live lobby controller; empty once it is destroyed with its scene.
  static kx::Ref<LobbyUI> instance;

  // --- fields, in the controller's order ------------------------------------------------------
  std::vector<kx::Ref<LobbyPage>> lobbyPages;
  std::unordered_map<std::string, kx::Ref<LobbyPage>> dicPageList;
  kx::Ref<InfoPop> infoPop;
  /// The status, making and star-reward pop-ups and the profile are built by later pages; the
  /// shell keeps their objects and reaches them through LobbyLinks.
  kx::Ref<kx::GameObject> statusPop;
  kx::Ref<kx::GameObject> makingPop;
  kx::Ref<WarningPop> warningPop;
  kx::Ref<kx::GameObject> starRewardPop;
  kx::Ref<kx::GameObject> profilePage;
  kx::Ref<LobbyPage> currentPage;
  kx::Ref<kx::GameObject> objLobby_BackImg;
  kx::Ref<kx::GameObject> objLeftSideBar;
  kx::Ref<kx::GameObject> objBackground;
  kx::Ref<kx::GameObject> objTutoralPanel;
  kx::Ref<kx::GameObject> objWeaponTap;
  kx::Ref<kx::GameObject> objBodyTap;
  kx::Ref<kx::GameObject> objWheelTap;
  kx::Ref<kx::GameObject> objShopTap;
  kx::Ref<kx::GameObject> objToolTap;
  kx::Ref<kx::GameObject> objGeneralTap;
  kx::Ref<kx::GameObject> objAdventureTap;
  kx::Ref<kx::GameObject> objPostTap;
  kx::Ref<kx::GameObject> objEventTap;
  kx::Ref<kx::GameObject> objWarhornPop;
  kx::Ref<kx::GameObject> objNoneWeaponTap;
  kx::Ref<kx::GameObject> objNoneBodyTap;
  kx::Ref<kx::GameObject> objNoneWheelTap;
  kx::Ref<kx::GameObject> objNoneShopTap;
  kx::Ref<kx::GameObject> objNoneToolTap;
  kx::Ref<kx::GameObject> objNoneGeneralTap;
  kx::Ref<kx::GameObject> objNoneAdventureTap;
  kx::Ref<kx::GameObject> objNonePostTap;
  kx::Ref<kx::GameObject> objNoneEventTap;
  kx::Ref<CanFillTimer> canFillTimer;
  kx::Ref<StageSelectPop> stageSelectPop;
  bool isGameStart = false;
  std::string selectStage;
  std::string bodyPath;
  std::string wheelPath;
  std::string weaponPath;
  std::string ui_Upgrade;
  std::string ui_Making;
  std::string img288, imgIMT, imgSVH, imgKMD, imgPistol, imgMachinGun, imgSniper, imgMissile,
      imgGuidedMissile, imgHighAngleCannon, imgMelee, imgFlameThrower, imgLaser, imgTire, imgRail,
      imgLeg;
  kx::Ref<kx::Text> uiGold;
  kx::Ref<kx::Text> uiCash;
  kx::Ref<kx::Text> uiCan;
  kx::Ref<kx::Text> uiCanTimer;
  kx::Ref<kx::Text> uiToken;
  kx::Ref<kx::Text> CardMechName;
  kx::Ref<kx::Text> CardTotalCP;
  kx::Ref<kx::GameObject> objMechaBody;
  kx::Ref<kx::GameObject> objMoneyView;
  EStageLevel eStageLevel = EStageLevel::Normal;
  int usingCan = 0;
  kx::Ref<kx::GameObject> objWeaponDot;
  kx::Ref<kx::GameObject> objBodyDot;
  kx::Ref<kx::GameObject> objWheelDot;
  kx::Ref<kx::GameObject> objGeneralDot;
  kx::Ref<kx::GameObject> objToolDot;
  kx::Ref<kx::GameObject> objQuestDot;
  kx::Ref<kx::GameObject> objNumPlus;
  kx::Ref<kx::GameObject> objNumMinus;
  SoundPackLink lobbyBGM;
  std::vector<SoundExPack> exPackList;
  std::unordered_map<std::string, SoundExPack> dicExPack;
  kx::Ref<kx::AudioSource> lobbyAudio;
  std::string levelGage_ExKey;
  bool selectModeType = false;

  // --- the shell (lobby_ui.cpp) ----------------------------------------------------------------
  void OpenPage(std::string key);
  void ClosePage(std::string key);
  void CloseAll();
  void TapOnCheck();
  void RedDotCheck();
  void UpdateNut();
  void UpdateStar();
  void UpdateToken();
  /// Builds the preview model under `parent`; the caller need not wait.
  kx::Routine AssembleMecha(kx::GameObject* parent);
  std::string CurrentPageName() const;
  void SoundEFXPlay(std::string key);
  kx::AudioClipPtr GetClip(std::string key) const;
  kx::AudioMixerGroup GetMixer(std::string key) const;
  void ShopQuickPage(int num);
  void OpenWarningPop(int num);
  void OpenWarhornPop();
  void CloseWarhornPop();
  void ClickTest();

  // --- the tutorial progress check (lobby_ui_tutorial.cpp) --------------------------------------
  /// Run by the main page's entry routine at each opening: the new player's first visit, then
  /// at most one due tutorial stage (tabs, dialogue, flag, gift, overlay chain); always saves.
  /// All work is done in the first step; it ends one frame later.
  kx::Routine TutorialDialogueCheck();

  // --- the stage start (lobby_ui_stage_start.cpp) ----------------------------------------------
  /// A stage button: `stage` is its number as text. Names the stage of the current chapter or
  /// dungeon page, opens its pop-up and writes the cost. Nothing once a start has begun.
  void GameStart_SelectStage(std::string stage);
  /// The pop-up's start button: pays the named stage (or opens the warning of what is short) and
  /// starts StartScene, whose first step sets isGameStart before this returns.
  void GameStart_Adventure();
  /// Saves and hands the stage over, closes the black screen and loads the stage scene.
  kx::Routine StartScene();

  // --- the cycles (lobby_ui_cycles.cpp) --------------------------------------------------------
  void GameDateSync();
  void AttendanceCycleSync();
  void PackageCycleSync();
  void QuestCycleSync();
  void WarhornCycleSync();

 protected:
  void Awake() override;
  void Start() override;

 private:
  /// Shows a tab and hides its locked cover.
  static void UnlockTab(const kx::Ref<kx::GameObject>& tab, const kx::Ref<kx::GameObject>& cover);
  /// The dungeon tab: its locked look removed, its button enabled, its cover hidden.
  void UnlockAdventureTab();
  /// The due row of the tutorial table, if any (at most one per run).
  void RunTutorialStage();

  kx::Routine WaitCoreReady();
  kx::Routine LoadSoundEx();
};

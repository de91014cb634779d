#pragma once
// The main lobby page: the account card (nickname, level, exp text and gauge, the machine
// preview built by the shell under objPlayerPoint), the mail dot, three layers drifting with the
// gyroscope, and the entry routine run each time the lobby switches here: the first-visit bonus,
// the first-clear rewards, the level-ups, the quest counters, the review prompt, the tutorial's
// dialogues, the subscription reward and the collection check, one after the other.
//
// The reward operations live in main_lobby_rewards.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/input/gyroscope.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text/localized_text.h"
#include "lobby/lobby_page.h"

class StateManager;
struct LevelAccount;
struct StageGetItemKeys;

class MainLobby final : public LobbyPage {
 public:
  /// The card's nickname when the player has none.
  static constexpr const char* kNoNickName = "닉네임";
  /// The card's exp text when the tables have no row for the next level.
  static constexpr const char* kMaxExpText = "MAX";
  /// The account level cap.
  static constexpr std::int32_t kMaxLevel = 59;
  /// The first lobby visit's exp gift.
  static constexpr std::int32_t kFirstVisitExp = 100;

  // --- fields, in the page's order --------------------------------------------------------------
  kx::Ref<kx::GameObject> objPlayerPoint;
  kx::Ref<kx::GameObject> objExpFill;
  kx::Ref<kx::GameObject> objCase;
  kx::Ref<kx::GameObject> objBackground;
  kx::Ref<kx::GameObject> objPlayer;
  kx::Ref<kx::GameObject> objLevelUpPop;
  kx::Ref<kx::GameObject> objStageClearPop;
  kx::Ref<kx::GameObject> objReviewPop;
  kx::Ref<kx::GameObject> objPostDot;
  kx::Ref<kx::ParticleSystem> ptcZzan;
  kx::Ref<kx::ParticleSystem> ptcOra;
  /// The frame of the level-up pop-up's item slot 1.
  kx::Ref<kx::GameObject> objFrame2;
  std::vector<kx::Ref<kx::Image>> uiLevelUpItems;
  std::vector<kx::Ref<kx::Text>> uiLevelUpText;
  /// The frames of the level-up pop-up's item slots 2 and 3.
  std::vector<kx::Ref<kx::GameObject>> objLevelUpItems;
  kx::Ref<kx::ParticleSystem> ptcZzan2;
  kx::Ref<kx::ParticleSystem> ptcOra2;
  std::vector<kx::Ref<kx::Image>> uiStageClearItems;
  std::vector<kx::Ref<kx::Text>> uiStageClearText;
  kx::Ref<kx::Text> uiStageName;
  /// The frames of the first-clear pop-up's three item slots.
  std::vector<kx::Ref<kx::GameObject>> objStageClearItems;
  kx::Ref<kx::Text> uiNickName;
  kx::Ref<kx::Text> lvText;
  kx::Ref<kx::Text> lvPopText;
  kx::Ref<kx::Text> lvCurExp;
  kx::Ref<LocalizedText> reviewInfoText;
  kx::Ref<LocalizedText> reviewLeftBtnText;
  kx::Ref<LocalizedText> reviewRightBtnText;
  /// The device gyroscope, taken and switched on when the page is enabled (not stored).
  const kx::Gyroscope* gyroscope = nullptr;
  kx::Vector3 angleGyro;
  kx::GyroAttitude baseRotation;
  kx::Vector3 baseEuler;
  std::int32_t reviewCount = 0;
  std::string nowStageKey;
  /// True while a reward pop-up waits to be closed.
  bool popCheck = false;
  /// The item codes behind the six info buttons of the reward pop-ups.
  std::array<std::string, 6> itemCodes;

  // --- the page ---------------------------------------------------------------------------------
  /// Starts the entry routine; its first step (the first-visit bonus and the first first-clear
  /// pop-up) runs inside this call.
  void OpenPage() override;
  /// The card's level, exp text and gauge.
  void AccountTextSync();
  /// The card's exp text and gauge (not the level); the quests page calls it after granting exp.
  void LevelExpGageSync();
  /// The review prompt's buttons: 0 for one, any other value for the other.
  void ReviewFlow(int num);

  // --- the rewards (main_lobby_rewards.cpp) -----------------------------------------------------
  /// The first lobby visit's exp gift.
  void FirstTutorialLevelUpCheck();
  /// Flags the stages cleared since the last visit and opens one first-clear pop-up for each,
  /// waiting for each to close.
  kx::Routine ChapterClearCheck();
  /// Grants the first-clear rewards of nowStageKey and shows the pop-up; a stage without a
  /// reward row grants nothing and shows nothing (logged).
  void StageClearPopOpen();
  void CloseStageClearPop();
  /// Raises the level while the exp allows, one level-up pop-up per level.
  kx::Routine AccountLevelSync();
  /// Grants the rewards of the level just reached and shows the pop-up; a level without a row
  /// grants nothing and shows nothing (logged).
  void LevelUpPopOpen();
  void CloseLevelPop();
  /// The six info buttons of the reward pop-ups.
  void InfoBtnClick(int num);

  /// The guarded look-ups of the reward tables: nothing when the row is missing.
  static const LevelAccount* FindAccountLevel(std::int32_t level);
  static const StageGetItemKeys* FindStageItems(const std::string& key);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  kx::Routine MainLobbyRoutine();
  kx::Routine ReviewCheck();
  kx::Routine WarhornRoutine();
  /// Moves the three layers by the drift of angleGyro over `seconds`, clamped or not.
  void ParallaxStep(float seconds, bool clamp);
  void SetReviewTexts(const char* info, const char* left, const char* right);
  /// Marks the review as given, tells the server while logged in and opens the store page.
  void ReviewAccept();
  /// The nut and star-candy slots `first` and `first` + 1: amounts shown, non-zero ones granted
  /// with their info codes.
  void GrantCurrencies(StateManager& state, const std::vector<kx::Ref<kx::Text>>& texts,
                       std::size_t first, std::int32_t nuts, std::int32_t stars);
  /// Grants `code` by its kind and shows it on a slot; false for a kind outside the table.
  bool GrantItem(const std::string& code, std::int32_t count, kx::Image* icon);
  /// Shows a pop-up and holds the entry routine until its close button runs; a missing pop-up
  /// holds nothing.
  void ShowRewardPop(const kx::Ref<kx::GameObject>& pop);
  void CloseRewardPop(const kx::Ref<kx::GameObject>& pop);
};

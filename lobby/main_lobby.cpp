#include "lobby/main_lobby.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/lobby_links.h"
#include "lobby/lobby_ui.h"
#include "lobby/player_total_cp.h"
#include "stage_ui/stage_quest_rules.h"
#include "state/back_end_manager.h"
#include "state/state_manager.h"

KX_COMPONENT(MainLobby, key, canvasGroup, checkMaker, objPlayerPoint, objExpFill, objCase,
             objBackground, objPlayer, objLevelUpPop, objStageClearPop, objReviewPop, objPostDot,
             ptcZzan, ptcOra, objFrame2, uiLevelUpItems, uiLevelUpText, objLevelUpItems, ptcZzan2,
             ptcOra2, uiStageClearItems, uiStageClearText, uiStageName, objStageClearItems,
             uiNickName, lvText, lvPopText, lvCurExp, reviewInfoText, reviewLeftBtnText,
             reviewRightBtnText);
KX_UI_METHOD_ARG(MainLobby, ReviewFlow, int);

namespace {

/// Where the review prompt sends the player.
constexpr const char* kStorePageUrl = "https://store.example.com/app/kxm";

/// Drift factors of the parallax layers (local units per unit of rotation rate and second).
constexpr float kBackgroundDrift = 4.0f;
constexpr float kLayerDrift = 1.5f;

struct Bounds {
  float minX, maxX, minY, maxY;
};
constexpr Bounds kCaseBounds{-30.0f, 30.0f, -30.0f, 30.0f};
constexpr Bounds kBackgroundBounds{-50.0f, 50.0f, -50.0f, 50.0f};
constexpr Bounds kPlayerBounds{-279.6f, -219.6f, -33.0f, 27.0f};

/// Map-clear counts at which a chapter ends with a review prompt: 20 (chapter 2) to 100.
constexpr std::int32_t kFirstReviewCount = 20;

BackEndManager* LoggedInServer() {
  BackEndManager* server = Core::BM();
  return server != nullptr && server->bmLogIn ? server : nullptr;
}

/// Moves `layer` by `drift` in its own axes.
void Drift(kx::GameObject* layer, kx::Vector3 drift) {
  if (layer == nullptr) return;
  kx::Transform* t = layer->transform();
  t->Translate(t->right() * drift.x + t->up() * drift.y);
}

/// One axis at a time, x first: a value at or past a bound takes the bound; a clamped write
/// keeps the other axis and sets z to 0.
void Clamp(kx::GameObject* layer, const Bounds& b) {
  if (layer == nullptr) return;
  kx::Transform* t = layer->transform();
  const auto write = [t](float x, float y) { t->SetLocalPosition({x, y, 0.0f}); };
  kx::Vector3 p = t->localPosition();
  if (p.x >= b.maxX)
    write(b.maxX, p.y);
  else if (p.x <= b.minX)
    write(b.minX, p.y);
  p = t->localPosition();
  if (p.y >= b.maxY)
    write(p.x, b.maxY);
  else if (p.y <= b.minY)
    write(p.x, b.minY);
}

/// The Euler angles (degrees; x, then y, then z as the engine's editors give them) of an
/// attitude quaternion.
kx::Vector3 EulerOf(const kx::GyroAttitude& q) {
  constexpr float kDeg = 57.29578f;
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  const float x = std::asin(sinX);
  const float y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return {x * kDeg, y * kDeg, z * kDeg};
}

}  // namespace

void MainLobby::OnEnable() {
  const StateManager* state = Core::STATE();
  if (uiNickName) {
    const std::string name = state != nullptr ? state->user.accountName : std::string();
    uiNickName->text = name.empty() ? kNoNickName : name;
  }
  if (LobbyUI* lobby = LobbyUI::instance.Get())
    lobby->StartRoutine(lobby->AssembleMecha(objPlayerPoint.Get()));
  reviewCount = 0;
  if (BackEndManager* server = LoggedInServer()) {
    // The dot shows the fetch before this one; this fetch shows at the next enable.
    const bool mail = !server->receivePostInfos_Admin.empty();
    server->GetPostListV2();
    if (objPostDot) objPostDot->SetActive(mail);
  }
  if (objBackground) objBackground->SetActive(true);
  kx::Input::SetGyroEnabled(true);
  gyroscope = &kx::Input::gyro();
  baseRotation = gyroscope->attitude;
  baseEuler = EulerOf(baseRotation);
  if (angleGyro.sqrMagnitude() > 1.0f) angleGyro = angleGyro.normalized();
  ParallaxStep(kx::Time::deltaTime(), /*clamp=*/false);
}

void MainLobby::OnDisable() {
  // A reward pop-up left open when the page is switched away could never release the entry
  // routine of the next visit: its rewards were granted when it opened, so it just closes.
  if (popCheck) {
    CloseRewardPop(objStageClearPop);
    CloseRewardPop(objLevelUpPop);
  }
}

void MainLobby::FixedUpdate() {
  if (gyroscope == nullptr) return;
  angleGyro = gyroscope->rotationRateUnbiased;
  if (angleGyro.sqrMagnitude() > 1.0f) angleGyro = angleGyro.normalized();
  ParallaxStep(kx::Time::fixedDeltaTime(), /*clamp=*/true);
}

void MainLobby::ParallaxStep(float seconds, bool clamp) {
  const kx::Vector3 drift{-angleGyro.y, angleGyro.x, 0.0f};
  Drift(objBackground.Get(), drift * seconds * kBackgroundDrift);
  Drift(objCase.Get(), drift * seconds * kLayerDrift);
  Drift(objPlayer.Get(), drift * seconds * kLayerDrift);
  if (!clamp) return;
  Clamp(objCase.Get(), kCaseBounds);
  Clamp(objBackground.Get(), kBackgroundBounds);
  Clamp(objPlayer.Get(), kPlayerBounds);
}

void MainLobby::OpenPage() {
  StartRoutine(MainLobbyRoutine());
}

kx::Routine MainLobby::MainLobbyRoutine() {
  FirstTutorialLevelUpCheck();
  co_await ChapterClearCheck();
  co_await AccountLevelSync();
  AccountTextSync();
  if (StateManager* state = Core::STATE()) {
    state->UpdateUserAllEquipData();
    state->AddCombatPointCount(lobby::PlayerTotalCP());
    state->AddPlayerLevelCount(state->user.level);
  }
  co_await ReviewCheck();
  if (LobbyUI* lobby = LobbyUI::instance.Get()) co_await lobby->TutorialDialogueCheck();
  co_await WarhornRoutine();
  LobbyLinks::Current().ItemListCheck();
}

void MainLobby::AccountTextSync() {
  if (const StateManager* state = Core::STATE(); state != nullptr && lvText)
    lvText->text = std::to_string(state->user.level);
  LevelExpGageSync();
}

void MainLobby::LevelExpGageSync() {
  const StateManager* state = Core::STATE();
  if (state == nullptr) return;
  const UserData& user = state->user;
  const LevelAccount* next = FindAccountLevel(user.level + 1);
  kx::Image* gauge = objExpFill ? objExpFill->GetComponent<kx::Image>() : nullptr;
  if (next == nullptr) {
    // Past the last row of the table there is nothing left to reach.
    if (lvCurExp) lvCurExp->text = kMaxExpText;
    if (gauge != nullptr) gauge->fillAmount = 1.0f;
    return;
  }
  if (lvCurExp) lvCurExp->text = std::to_string(user.exp) + " / " + std::to_string(next->levelExp);
  if (gauge != nullptr) {
    const float ratio = next->levelExp > 0 ? static_cast<float>(user.exp) / next->levelExp : 1.0f;
    gauge->fillAmount = std::clamp(ratio, 0.0f, 1.0f);
  }
}

kx::Routine MainLobby::ReviewCheck() {
  co_await kx::WaitUntil{[this] { return !objStageClearPop || !objStageClearPop->activeSelf(); }};
  co_await kx::WaitUntil{[this] { return !objLevelUpPop || !objLevelUpPop->activeSelf(); }};
  StateManager* state = Core::STATE();
  if (state == nullptr) co_return;
  const std::int32_t count = state->user.mainQuest.nowMapClearCount;
  if (state->user.firstExample.reviewCheck || count < kFirstReviewCount || count % 10 != 0 ||
      !state->isStageClear)
    co_return;
  const int n = count / 10;
  if (n < 2 || n > 10) co_return;
  const std::array<bool, 9> shown{
      state->timeRecord.reviewPopCheck1, state->timeRecord.reviewPopCheck2,
      state->timeRecord.reviewPopCheck3, state->timeRecord.reviewPopCheck4,
      state->timeRecord.reviewPopCheck5, state->timeRecord.reviewPopCheck6,
      state->timeRecord.reviewPopCheck7, state->timeRecord.reviewPopCheck8,
      state->timeRecord.reviewPopCheck9};
  if (shown[n - 2] || !ChapterStageCleared(state->user.firstExample, n, 10)) co_return;
  state->SetTimeRecordReviewValue(n - 2);
  SetReviewTexts("Review_Text1", "Review_Left1", "Review_Right1");
  if (objReviewPop) objReviewPop->SetActive(true);
  state->isStageClear = false;
  co_await kx::NextFrame{};
}

void MainLobby::ReviewFlow(int num) {
  switch (reviewCount) {
    case 0:
      SetReviewTexts("Review_Text2", "Review_Left2", "Review_Right2");
      reviewCount = 1;
      break;
    case 1:
      if (num != 0) {
        if (objReviewPop) objReviewPop->SetActive(false);
        reviewCount = 0;
        ReviewAccept();
      } else {
        SetReviewTexts("Review_Text3", "Review_Left2", "Review_Right3");
        reviewCount = 2;
      }
      break;
    case 2:
      if (objReviewPop) objReviewPop->SetActive(false);
      reviewCount = 0;
      if (num != 0) ReviewAccept();
      break;
    default:
      break;
  }
}

void MainLobby::SetReviewTexts(const char* info, const char* left, const char* right) {
  if (reviewInfoText) reviewInfoText->UpdateText(info);
  if (reviewLeftBtnText) reviewLeftBtnText->UpdateText(left);
  if (reviewRightBtnText) reviewRightBtnText->UpdateText(right);
}

void MainLobby::ReviewAccept() {
  if (StateManager* state = Core::STATE()) {
    state->user.firstExample.reviewCheck = true;
    state->PushUserState("reviewCheck", true);
  }
  // This build has no platform browser: the link is written to the log for the player's shell.
  kx::Debug::Log(std::string("MainLobby: store page ") + kStorePageUrl);
}

kx::Routine MainLobby::WarhornRoutine() {
  if (LobbyUI* lobby = LobbyUI::instance.Get()) lobby->WarhornCycleSync();
  co_await kx::NextFrame{};
}

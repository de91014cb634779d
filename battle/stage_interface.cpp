/*
 * Passes each request straight to the StageLinks object that is current at that moment. Nothing is
 * cached, so a caller follows an interface being installed or removed from one call to the next.
 * The base class answers when no interface is up, which spares callers a test before commands;
 * returned pointers still need a null check. Values go through unchecked, so ranges are the
 * concern of the caller and the installed object.
 */
#include "battle/stage_interface.h"

PlayerHPState* StageInterface::HealthPanel() {
  return StageLinks::Current().HealthPanel();
}

// Reads true with no interface, so code that switches the frame while this is false leaves it
// alone.
bool StageInterface::FrameChanged() {
  return StageLinks::Current().FrameChanged();
}

void StageInterface::SwitchToRedFrame() {
  StageLinks::Current().SwitchToRedFrame();
}

void StageInterface::GameFail() {
  StageLinks::Current().GameFail();
}

kx::AudioSource* StageInterface::EffectSource() {
  return StageLinks::Current().EffectSource();
}

void StageInterface::SetProtectingScreen(bool set) {
  StageLinks::Current().SetProtectingScreen(set);
}

void StageInterface::SetSnipingScreen(bool set) {
  StageLinks::Current().SetSnipingScreen(set);
}

void StageInterface::PlayReloadEffect() {
  StageLinks::Current().PlayReloadEffect();
}

HUDManager* StageInterface::HUD() {
  return StageLinks::Current().HUD();
}

void StageInterface::SetTimer(const std::string& time) {
  StageLinks::Current().SetTimer(time);
}

void StageInterface::UpdateNut() {
  StageLinks::Current().UpdateNut();
}

void StageInterface::UpdateExp() {
  StageLinks::Current().UpdateExp();
}

void StageInterface::GameTimeOver() {
  StageLinks::Current().GameTimeOver();
}

void StageInterface::SetGamePause(bool set) {
  StageLinks::Current().SetGamePause(set);
}

bool StageInterface::ClearShown() {
  return StageLinks::Current().ClearShown();
}

void StageInterface::GainNut(std::int32_t amount) {
  StageLinks::Current().GainNut(amount);
}

void StageInterface::GainUpstone(const std::string& brand, std::int32_t amount) {
  StageLinks::Current().GainUpstone(brand, amount);
}

void StageInterface::GainPiece(const std::string& code, std::int32_t parts) {
  StageLinks::Current().GainPiece(code, parts);
}

void StageInterface::OpenBossItemPop(const InvenItem& item) {
  StageLinks::Current().OpenBossItemPop(item);
}

bool StageInterface::BossPanelShown() {
  return StageLinks::Current().BossPanelShown();
}

void StageInterface::SetBossPanel(bool shown) {
  StageLinks::Current().SetBossPanel(shown);
}

// fill isn't clamped here; SpawnPoint passes the boss's GetHpRatio().
void StageInterface::SetBossGauge(float fill) {
  StageLinks::Current().SetBossGauge(fill);
}

void StageInterface::SetBossName(const std::string& name) {
  StageLinks::Current().SetBossName(name);
}

void StageInterface::ViewBossWarning() {
  StageLinks::Current().ViewBossWarning();
}

void StageInterface::AddEnemyKill() {
  StageLinks::Current().AddEnemyKill();
}

// Gives 0 with no interface, even after AddEnemyKill calls, which then do nothing.
int StageInterface::EnemyKillCount() {
  return StageLinks::Current().EnemyKillCount();
}

void StageInterface::AddBossKill() {
  StageLinks::Current().AddBossKill();
}

void StageInterface::SetClearNoticeText() {
  StageLinks::Current().SetClearNoticeText();
}

void StageInterface::GameClear() {
  StageLinks::Current().GameClear();
}

void StageInterface::TilesInit() {
  StageLinks::Current().TilesInit();
}

// Stays false with no interface, so code polling for the set-up keeps waiting.
bool StageInterface::TilesReady() {
  return StageLinks::Current().TilesReady();
}

ZoneData* StageInterface::NowZoneData() {
  return StageLinks::Current().NowZoneData();
}

void StageInterface::PortalViewWorldMap(int num) {
  StageLinks::Current().PortalViewWorldMap(num);
}

void StageInterface::PlayFunctionsEffect() {
  StageLinks::Current().PlayFunctionsEffect();
}

void StageInterface::OpenHealAdsPop() {
  StageLinks::Current().OpenHealAdsPop();
}

// Read it together with AdsHealViewCheck: true and false mean answered without a repair, true and
// true mean repaired.
bool StageInterface::AdsHealCheck() {
  return StageLinks::Current().AdsHealCheck();
}

bool StageInterface::AdsHealViewCheck() {
  return StageLinks::Current().AdsHealViewCheck();
}

void StageInterface::SetAdsHealCheck(bool set) {
  StageLinks::Current().SetAdsHealCheck(set);
}

void StageInterface::SetAdsHealViewCheck(bool set) {
  StageLinks::Current().SetAdsHealViewCheck(set);
}

void StageInterface::SwitchToBlackFrame() {
  StageLinks::Current().SwitchToBlackFrame();
}

// Gives 0 with no interface, so a loop filling the rows below this count does nothing.
int StageInterface::TreasureRowCount() {
  return StageLinks::Current().TreasureRowCount();
}

// num isn't checked here: with a count of 5, rows 0 to 4 are allowed.
void StageInterface::AddBoxItem(int num, const std::string& name, const std::string& count,
                                int type, const std::string& image, int grade) {
  StageLinks::Current().AddBoxItem(num, name, count, type, image, grade);
}

void StageInterface::SetTreasureLayoutWidth(float width) {
  StageLinks::Current().SetTreasureLayoutWidth(width);
}

// Fill the rows with AddBoxItem before this call, as it shows what they hold.
void StageInterface::TreasureOpen(kx::GameObject* box) {
  StageLinks::Current().TreasureOpen(box);
}

void StageInterface::CountTreasureOpened() {
  StageLinks::Current().CountTreasureOpened();
}

void StageInterface::CountTreasureGet() {
  StageLinks::Current().CountTreasureGet();
}

// The amount is signed and goes on as it is, so a negative one would lower the sum.
void StageInterface::GainStarCandy(std::int32_t amount) {
  StageLinks::Current().GainStarCandy(amount);
}

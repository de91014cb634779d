#include "battle/stage_interface.h"

PlayerHPState* StageInterface::HealthPanel() {
  return StageLinks::Current().HealthPanel();
}

bool StageInterface::FrameChanged() {
  return StageLinks::Current().FrameChanged();
}

void StageInterface::SwitchToRedFrame() {
  StageLinks::Current().SwitchToRedFrame();
}

void StageInterface::GameFail() {
  StageLinks::Current().GameFail();
}

void StageInterface::RaiseDialogue(const std::string& key) {
  StageLinks::Current().RaiseDialogue(key);
}

kx::AudioSource* StageInterface::EffectSource() {
  return StageLinks::Current().EffectSource();
}

HUDManager* StageInterface::HUD() {
  return StageLinks::Current().HUD();
}

bool StageInterface::BossPanelShown() {
  return StageLinks::Current().BossPanelShown();
}

void StageInterface::SetBossPanel(bool shown) {
  StageLinks::Current().SetBossPanel(shown);
}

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

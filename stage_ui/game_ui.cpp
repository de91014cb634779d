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
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/text/format.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/input/input_manager.h"
#include "foundation/input/joystick.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_event_listner.h"
#include "state/state_manager.h"

kx::Ref<GameUI> GameUI::instance;

KX_COMPONENT(GameUI, HUD, playerHPState, gamePause, frameChange, objFrameBlack, objFrameRed, source,
             reloadEffect, stealthEffect, functionsEffect, healEffect, objBossHP, uiGage, bossName,
             objWarningBox, questCount, tilesReady, adsHealCheck, adsHealViewCheck, objTreasureOpen,
             nowTreasureCount, totalTreasureCount, objClear, getBossItemPop, uiTimer, uiNut, uiExp,
             uiClearNotice, uiResult, objProtecting, objSniping, policy, nowZoneKey, skillCoolTimeL,
             skillCoolTimeR, objWorldMap);

namespace {

void SetText(kx::Text* text, std::string value) {
  if (text != nullptr) text->text = std::move(value);
}

void SetShown(kx::GameObject* obj, bool shown) {
  if (obj != nullptr) obj->SetActive(shown);
}

Mecha* MechaOf(const kx::Ref<kx::GameObject>& obj) {
  return obj ? obj->GetComponent<Mecha>() : nullptr;
}

std::int64_t* BrandField(PlayingGetItem& gains, const std::string& brand) {
  if (brand == "KMD") return &gains.brandValue_KMD;
  if (brand == "IMT") return &gains.brandValue_IMT;
  if (brand == "288") return &gains.brandValue_288;
  if (brand == "SVH") return &gains.brandValue_SVH;
  return nullptr;
}

// The machine parts reach this interface through these links (they may not include this layer).
class GameUIStageLinks final : public StageLinks {
 public:
  explicit GameUIStageLinks(GameUI* ui) : ui_(ui) {}

  PlayerHPState* HealthPanel() override {
    GameUI* ui = ui_.Get();
    return ui != nullptr ? ui->playerHPState.Get() : nullptr;
  }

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
    ui->frameChange = true;
  }

  void GameFail() override {
    if (GameUI* ui = ui_.Get()) ui->GameFail();
  }

  void RaiseDialogue(const std::string& key) override {
    if (GameEventListner* events = GameEventListner::instance.Get())
      events->AddEvent(EGameEventType::Dialogue, key, 0);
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
    GameUI* ui = ui_.Get();
    SoundManager* sound = Core::SOUND();
    if (ui != nullptr && sound != nullptr)
      sound->PlayEffectSound(ui->source.Get(), ui->reloadEffect.mixer, ui->reloadEffect.audioClip,
                             1.0f);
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
    if (GameUI* ui = ui_.Get()) ui->GameTimeOver();
  }

  void SetGamePause(bool set) override {
    if (GameUI* ui = ui_.Get()) ui->gamePause = set;
  }

  bool ClearShown() override {
    const GameUI* ui = ui_.Get();
    return ui != nullptr && ui->objClear && ui->objClear->activeSelf();
  }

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
      return;
    }
    *field += amount;
    ui->questCount.stoneGet += amount;
  }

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
    if (GameUI* ui = ui_.Get()) ui->GameClear();
  }

  // --- the map's ---------------------------------------------------------------------------
  void TilesInit() override {
    if (GameUI* ui = ui_.Get()) ui->TilesInit();
  }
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
    GameUI* ui = ui_.Get();
    if (ui == nullptr) return;
    if (SoundManager* sound = Core::SOUND())
      sound->PlayEffectSound(ui->source.Get(), ui->functionsEffect.mixer,
                             ui->functionsEffect.audioClip, 1.0f);
  }
  void OpenHealAdsPop() override {
    if (GameUI* ui = ui_.Get()) ui->OpenHealAdsPop();
  }
  bool AdsHealCheck() override {
    const GameUI* ui = ui_.Get();
    return ui == nullptr || ui->adsHealCheck;
  }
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
  TreasureOpenPop* TreasurePop() {
    const GameUI* ui = ui_.Get();
    kx::GameObject* panel = ui != nullptr ? ui->objTreasureOpen.Get() : nullptr;
    return panel != nullptr ? panel->GetComponent<TreasureOpenPop>() : nullptr;
  }

  kx::Ref<GameUI> ui_;
};

}  // namespace

void GameUI::Awake() {
  if (!instance) {
    instance = this;
    StageLinks::Install(std::make_unique<GameUIStageLinks>(this));
  }
}

void GameUI::OnDestroy() {
  // A paused stage must not outlive its interface.
  if (gamePause) kx::Time::SetTimeScale(1.0f);
}

std::string GameUI::ZoneKey() const {
  const ZoneData* zone = nowZoneData.Get();
  return zone != nullptr ? zone->key : nowZoneKey;
}

void GameUI::PauseStage() {
  // The stage controller pauses itself, the joystick and this interface together.
  if (InGameCore* core = InGameCore::instance.Get()) return core->GamePause();
  gamePause = true;
  if (Joystick::instance) Joystick::instance->SetGamePause(true);
  kx::Time::SetTimeScale(0.0f);
}

void GameUI::ResumeStage() {
  if (InGameCore* core = InGameCore::instance.Get()) return core->GameResume();
  gamePause = false;
  if (Joystick::instance) Joystick::instance->SetGamePause(false);
  kx::Time::SetTimeScale(1.0f);
}

void GameUI::SetTimer(std::string time) {
  SetText(uiTimer.Get(), std::move(time));
}

void GameUI::UpdateNut() {
  std::int64_t nuts = playingGetItem.gold;
  if (StateManager* state = Core::STATE()) nuts += state->user.gold;
  SetText(uiNut.Get(), kx::Format("{0:#,###}", nuts));
}

void GameUI::UpdateExp() {
  const int exp = InGameCore::instance ? InGameCore::instance->gainExp : 0;
  SetText(uiExp.Get(), kx::Format("{0:#,###}", exp));
}

void GameUI::SetProtectingScreen(bool set) {
  Log(set ? "SetProtectingScreen true" : "SetProtectingScreen false");
  SetShown(objProtecting.Get(), set);
}

void GameUI::SetSnipingScreen(bool set) {
  Log(set ? "SetSnipingScreen true" : "SetSnipingScreen false");
  SetShown(objSniping.Get(), set);
}

void GameUI::ViewBossWarning() {
  Log("ViewBossWarning");
  SetShown(objWarningBox.Get(), true);
  kx::Ref<GameUI> self = this;
  Invoke(
      "HideBossWarning",
      [self] {
        if (self) SetShown(self->objWarningBox.Get(), false);
      },
      kBossWarningSeconds);
}

void GameUI::TilesInit() {
  Log("TilesInit");
  tiles.clear();
  if (const GameGrid* grid = GameGrid::instance.Get())
    for (FunctionalTile* tile : grid->GetComponentsInChildren<FunctionalTile>(true))
      tiles.emplace_back(tile);
  portalData.clear();
  if (const kx::GameObject* map = objWorldMap.Get())
    for (PortalData* page : map->GetComponentsInChildren<PortalData>(true))
      portalData.emplace_back(page);
  kx::GameObject* zoneObject = kx::GameObject::FindWithTag("ZoneData");
  nowZoneData = zoneObject != nullptr ? zoneObject->GetComponent<ZoneData>() : nullptr;
  ZoneData* zone = nowZoneData.Get();
  if (zone != nullptr) {
    zone->Init();
    zone->ActiveTotalZoneImage();
    if (!zone->key.empty()) {
      for (const kx::Ref<PortalData>& page : portalData) {
        if (!page) continue;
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
    zone->TreasureActiveCheck();
    for (const kx::Ref<kx::GameObject>& box : zone->objTreasure)
      if (box && box->activeSelf()) totalTreasureCount += 1;
  } else {
    kx::Debug::Log("GameUI: no object tagged ZoneData, the stage keeps no zone records");
  }
  tilesReady = true;
  kx::Debug::Log("Func_Tile & Portal & Zone Init Complete");
}

void GameUI::PortalViewWorldMap(int num) {
  Log("PortalViewWorldMap " + std::to_string(num));
  if (PortalData* page = nowPortalData.Get()) {
    page->gameObject()->SetActive(true);
    page->ActivePortalBtn();
  }
  PauseStage();
  nowPortalNum = num;
  if (policy.worldMapPortal < 0)
    MiniMap();
  else
    SelectPortal(policy.worldMapPortal);
}

void GameUI::SelectPortal(int num) {
  if (num == nowPortalNum) return;  // the portal stood on: the map stays open
  Log("SelectPortal " + std::to_string(num));
  // The machine ignores tiles until it has left the one it arrives on.
  for (const kx::Ref<FunctionalTile>& tile : tiles)
    if (tile && tile->eFunctional == EFunctionalTile::Portal && tile->portalNumber == num)
      FunctionalTile::TeleportPlayer(tile.Get());
  MiniMap();
}

void GameUI::MiniMap() {
  Log("MiniMap");
  ResumeStage();
}

void GameUI::OpenHealAdsPop() {
  Log("OpenHealAdsPop");
  PauseStage();
  if (policy.healRepairs) {
    HealPlayer();
  } else {
    OpenNoneAdsPop();
    adsHealCheck = true;
  }
  ResumeStage();
}

void GameUI::HealPlayer() {
  Log("HealPlayer");
  PlayerHPState* panel = playerHPState.Get();
  if (panel != nullptr) {
    if (Mecha* wheel = MechaOf(panel->objWheels)) wheel->ResetMechaHP();
    if (Mecha* body = MechaOf(panel->objBody)) body->ResetMechaHP();
    for (const auto& [slot, weapon] : panel->dicWeapons)
      if (Mecha* part = MechaOf(weapon)) part->ResetMechaHP();
    panel->CalcWheelHPState();
    panel->CalcBodyHPState();
    panel->CalcWeaponHPState();
    Mecha* body = MechaOf(panel->objBody);
    if (body != nullptr && MechaFactory::instance && MechaFactory::instance->objPlayer)
      if (auto* player = MechaFactory::instance->objPlayer->GetComponent<Player>())
        player->ResetPrevHp(static_cast<int>(body->GetMechaHP()));
  }
  if (SoundManager* sound = Core::SOUND())
    sound->PlayEffectSound(source.Get(), healEffect.mixer, healEffect.audioClip, 1.0f);
  adsHealCheck = true;
  adsHealViewCheck = true;
}

void GameUI::OpenNoneAdsPop() {
  Log("OpenNoneAdsPop");
  kx::Debug::Log("광고 부족: 현재 시청 가능한\n광고가 없습니다.");
}

void GameUI::TreasureOpen(kx::GameObject* box) {
  Log("TreasureOpen");
  objCurBox = box;
  PauseStage();
  SetShown(objTreasureOpen.Get(), true);
  // The stand-in closes the treasure pop-up at once; the box is gone for good.
  TreasureClose();
}

void GameUI::TreasureClose() {
  Log("TreasureClose");
  ResumeStage();
  SetShown(objCurBox.Get(), false);
  if (kx::GameObject* panel = objTreasureOpen.Get()) {
    if (TreasureOpenPop* pop = panel->GetComponent<TreasureOpenPop>()) {
      lastBoxItems = pop->boxItems;
      pop->ClearBoxItems();
    }
    panel->SetActive(false);
  }
}

void GameUI::OpenControllerTutorial() {
  Log("OpenControllerTutorial");
  if (InGameCore::instance) InGameCore::instance->gamePopupState = true;
  if (InGameCore::instance) InGameCore::instance->gamePopupState = false;
}

void GameUI::ActiveSkill(std::string key, float value1, float value2, int level) {
  Log("ActiveSkill " + key);
  Player* player = nullptr;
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
    if (SoundManager* sound = Core::SOUND())
      sound->PlayEffectSound(source.Get(), stealthEffect.mixer, stealthEffect.audioClip, 1.0f);
    player->ActiveHiding(value1, value2);
  } else if (key == "Duke") {
    player->ActiveSuperSniping(value1);
  } else if (key == "Nino") {
    player->ActiveSideTurret(value1, value2, level);
  } else if (key == "Stella") {
    if (InGameCore::instance) InGameCore::instance->StartZoomAction();
    player->ActiveDash(value1, value2);
  }
}

const MechaData* GameUI::SkillMachine() const {
  const MechaFactory* factory = MechaFactory::instance.Get();
  if (InGameCore::instance && InGameCore::instance->isTutorialScene)
    return factory != nullptr ? &factory->tutorialPlayer : nullptr;
  if (GameEngine::instance && GameEngine::instance->isDev)
    return factory != nullptr ? &factory->dummyPlayer : nullptr;
  const StateManager* state = Core::STATE();
  return state != nullptr ? &state->user.assembleData : nullptr;
}

void GameUI::SetSkillCoolTime(std::string key, int level, int type) {
  if (type != 0 && type != 1) return;
  const ResourceManager* tables = Core::RSS();
  if (tables == nullptr) return;
  const float cool = tables->GetLevelGeneral(key, level).skill_CoolTime;
  (type == 0 ? skillCoolTimeL : skillCoolTimeR) = cool;
}

void GameUI::SetSkillBtn() {
  isTutorial = InGameCore::instance && InGameCore::instance->isTutorialScene;
  if (const MechaData* machine = SkillMachine()) {
    if (machine->generalDataL.id != 0)
      SetSkillCoolTime(machine->generalDataL.key, machine->generalDataL.level, 0);
    if (machine->generalDataR.id != 0)
      SetSkillCoolTime(machine->generalDataR.key, machine->generalDataR.level, 1);
  }
  skillSetOn = true;
}

void GameUI::Update() {
  const bool coreReady = Core::instance && Core::instance->isCoreReady;
  if (!skillSetOn) {
    if (coreReady && InGameCore::instance && InGameCore::instance->isInGameCoreReady) SetSkillBtn();
    return;
  }
  if (!coreReady || gamePause) return;
  FeedJoystick();
  if (kx::Input::GetKeyDown(kx::KeyCode::A)) SkillShotType1();
  if (kx::Input::GetKeyDown(kx::KeyCode::S)) SkillShotType2();
}

void GameUI::FeedJoystick() {
  const InputManager* input = Core::INPUT();
  Joystick* stick = Joystick::instance.Get();
  if (input == nullptr || stick == nullptr) return;
  if (input->isPressed) stick->OnPointerDownManual(input->inputPosition);
  if (input->isDrag) stick->OnDragManual(input->inputPosition);
  if (input->isRelease) stick->OnPointerUpManual(input->inputPosition);
}

void GameUI::FixedUpdate() {
  if (gamePause || !skillSetOn || !InGameCore::instance || !InGameCore::instance->isInGameCoreReady)
    return;
  const float step = kx::Time::fixedDeltaTime();
  const auto charge = [step](bool& ready, float& gathered, float cool) {
    if (ready) return;
    const float t = gathered + step;
    if (t >= cool) {
      gathered = 0;
      ready = true;
    } else {
      gathered = t;
    }
  };
  charge(isSkillReady1, addSkillTime1, skillCoolTimeL);
  charge(isSkillReady2, addSkillTime2, skillCoolTimeR);
}

void GameUI::SkillShotType1() {
  if (const MechaData* machine = SkillMachine()) SkillShot(isSkillReady1, machine->generalDataL);
}

void GameUI::SkillShotType2() {
  if (const MechaData* machine = SkillMachine()) SkillShot(isSkillReady2, machine->generalDataR);
}

void GameUI::SkillShot(bool& ready, const EquipData& general) {
  // An empty slot (no general: a tutorial machine's right side) has no skill to fire.
  if (!ready || general.key.empty() || (!isTutorial && general.id == 0)) return;
  ready = false;
  const ResourceManager* tables = Core::RSS();
  if (tables == nullptr) return;
  const LevelGeneral& row = tables->GetLevelGeneral(general.key, general.level);
  ActiveSkill(general.key, row.skill_Value1, row.skill_Value2, general.level);
}

// Stand-in bodies until the hub drives the "InGame" mixer's snapshots.
void GameUI::LowPass() {}

void GameUI::SetSnapShot() {}

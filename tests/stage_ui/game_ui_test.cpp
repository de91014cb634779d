// The stage interface hub on its shipped template, with the services a stage boots with (tables,
// player state, sound, the ad service on its stand-in networks, purchases, input), a ready stage
// controller and a joystick: creation and set-up, the controls, the per-frame feed, the skill
// slots, the displays, the panels and their pauses, and the faults mended on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/battle_event_log.h"
#include "battle/functional_tile.h"
#include "battle/hud_manager.h"
#include "battle/hud_pack.h"
#include "battle/in_game_core.h"
#include "battle/mecha.h"
#include "battle/mecha_factory.h"
#include "battle/player_hp_state.h"
#include "battle/portal_data.h"
#include "battle/zone_data.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/app_paths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/input/input_manager.h"
#include "foundation/input/joystick.h"
#include "foundation/saves/save_load_data.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/ui/sprite.h"
#include "services/ads/first_ad_network.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "stage_ui/in_game_option_pop.h"
#include "stage_ui/treasure_open_pop.h"
#include "state/google_ads_manager.h"
#include "state/in_app_manager.h"
#include "state/screen_links.h"
#include "tests/support/harness.h"
#include "tests/support/stage_services.h"

namespace {

// Adds nothing to Mecha: the repair tests need a part only for its maximum and current health.
class RepairProbePart final : public Mecha {};
KX_COMPONENT(RepairProbePart);

// The maximum goes into entityStatus.HP and the current value into playStatus.UseHP.
// MakePart("Body", 1000, 120) is therefore a part that a full repair takes from 120 to 1000.
RepairProbePart* MakePart(const std::string& name, int maxHP, float nowHP) {
  auto* part = kx::GameObject::Create(name)->AddComponent<RepairProbePart>();
  part->entityStatus.HP = maxHP;
  part->playStatus.UseHP = nowHP;
  return part;
}

// Key and level together choose the row of the level table. An empty key stands for an empty slot,
// and a level such as 999 for a general without a row.
EquipData General(const std::string& key, std::int64_t id, int level = 1) {
  EquipData g;
  g.key = key;
  g.id = id;
  g.level = level;
  return g;
}

/// Skill events the hub recorded, in order.
std::vector<std::string> SkillsFired() {
  // The log is shared by the whole process. SetUp clears it, so what is returned here comes from
  // the running test alone.
  std::vector<std::string> keys;
  for (const BattleEvent& e : BattleEventLog::Events())
    if (e.kind == "skill") keys.push_back(e.what);
  return keys;
}

// SetUp prepares the services, the stage controller, the mecha factory and the joystick, but not
// the hub. A test first writes the player state it needs and then calls Open(), because the hub
// reads the generals and options during its set-up.
class Hub : public ::testing::Test {
 protected:
  /// An advert of the stand-in network lasts 3 s; this covers it and its callbacks.
  static constexpr int kAdFrames = 260;

  void SetUp() override {
    // The touch halves below are written for this size: 1280 wide gives two rectangles of 640.
    kx::Screen::SetResolution(1280, 720);
    h = std::make_unique<kx::test::Harness>();
    kx::Time::SetTimeScale(1.0f);
    BattleEventLog::Clear();
    services = kx::test::BootStageServices();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // tables. TearDown still runs.
    ASSERT_TRUE(services.tablesLoaded);
    state = services.state;
    kx::GameObject* boot = kx::GameObject::Find("Boot");
    Register(input = boot->AddComponent<InputManager>());
    input->leftHalfRect = {0, 0, 640, 720};
    input->rightHalfRect = {640, 0, 640, 720};
    // The left half matches the joystick side of an option that is not reversed. SetControlView
    // switches it when the side changes.
    input->halfRect = input->leftHalfRect;
    Register(iap = boot->AddComponent<InAppManager>());
    kx::RoutineHandle init;
    ads = kx::test::MakeAdService(state, &init);
    // The ad service starts up in a routine, so frames are run until that has ended. Only then is
    // the service registered and open to lookup by the hub.
    ASSERT_TRUE(h->RunUntil([&] { return !init.running(); }, 30));
    Register(ads);

    core = kx::GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    core->stageTime = 3600;
    factory = kx::GameObject::Create("MechaFactory")->AddComponent<MechaFactory>();
    stick = MakeStick();
  }

  void TearDown() override {
    // The harness goes first and the time scale is restored after it. The scale is static, so a
    // test that ends paused would otherwise hand a stopped clock to the next one.
    h.reset();
    kx::Time::SetTimeScale(1.0f);
  }

  template <class T>
  void Register(T* service) {
    // The map key is the static type of the pointer passed in, not the object's dynamic type. Pass
    // a service through a pointer of its own class, or it lands under the base class. An earlier
    // entry of the same type is replaced.
    services.core->managerDic[std::type_index(typeid(T))] = service;
  }

  // The stick has its own canvas outside the hub, so it survives when a test destroys one hub and
  // opens another.
  static Joystick* MakeStick() {
    kx::GameObject* canvas = kx::GameObject::Create("Controller");
    canvas->AddComponent<kx::Canvas>();
    kx::GameObject* knob = kx::GameObject::Create("Knob");
    knob->transform()->SetParent(canvas->transform());
    knob->AddComponent<kx::RectTransform>()->anchoredPosition = {-400, -150};
    return knob->AddComponent<Joystick>();
  }

  /// The shipped hub in the scene `scene`; the controller ready at once unless told otherwise.
  GameUI* Open(const std::string& scene = "Chapter_1_1", bool ready = true) {
    // The scene name has to be set before the first frame, since the set-up chooses the notice,
    // the status and the tutorial mode by it.
    state->currentPlayScene = scene;
    kx::GameObject* obj = kx::Object::Instantiate("Prefabs/UI/Stage/GameUI");
    // ASSERT_NE cannot be used in a function that returns a value. A failure therefore comes back
    // as null, which is why callers wrap Open() in ASSERT_NE.
    EXPECT_NE(obj, nullptr);
    ui = obj != nullptr ? obj->GetComponent<GameUI>() : nullptr;
    // Set before the step, so with `ready` true the hub is already set up on return. With false
    // the hub keeps waiting, and the template's own state can be examined.
    core->isInGameCoreReady = ready;
    h->Step();
    return ui;
  }

  // All keys go down before the single step, so the hub sees them in the same frame. The release
  // takes a second step, so a call costs two frames.
  void PressKeys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) kx::Input::PushKey(key, true);
    h->Step();
    for (const char* key : keys) kx::Input::PushKey(key, false);
    h->Step();
  }

  /// Both slots charged: their cooldowns of unpaused fixed steps.
  void Charge() {
    // The result of RunUntil is dropped: after 6000 frames this returns even if a slot is not
    // ready, and the caller's next check has to notice. An empty slot must charge too, or this
    // would run to the limit.
    h->RunUntil([&] { return ui->isSkillReady1 && ui->isSkillReady2; }, 6000);
  }

  std::unique_ptr<kx::test::Harness> h;
  kx::test::StageServices services;
  StateManager* state = nullptr;
  InputManager* input = nullptr;
  InAppManager* iap = nullptr;
  GoogleAdsManager* ads = nullptr;
  InGameCore* core = nullptr;
  MechaFactory* factory = nullptr;
  Joystick* stick = nullptr;
  GameUI* ui = nullptr;
};

}  // namespace

// --- creation and set-up ------------------------------------------------------------------------

TEST_F(Hub, TheFirstHubCreatedKeepsTheInstanceAndAnswersTheAdService) {
  ASSERT_NE(Open(), nullptr);
  // The second hub is created while the first is alive, and must not take the static instance
  // over.
  kx::GameObject::Create("Second")->AddComponent<GameUI>();
  EXPECT_EQ(GameUI::instance.Get(), ui);
  // The fixture creates no listener, so this one came with the hub.
  EXPECT_NE(GameEventListner::instance.Get(), nullptr);
  // The call goes through the link table and not to the hub directly. A true result and the open
  // notice show that the hub has registered itself there.
  EXPECT_TRUE(ScreenLinks::Current().StageOpenNoneAdsPop());
  EXPECT_TRUE(ui->objAdsNonePop->activeSelf());
  EXPECT_EQ(ui->uiWarningTitle->text, "광고 부족");
  EXPECT_EQ(ui->uiWarningDesc->text, "현재 시청 가능한\n광고가 없습니다.");
}

TEST_F(Hub, TheTemplateHasEveryObjectOfTheHubAndStartsWithItsPanelsHidden) {
  // The stage is kept not ready, so the set-up has not touched the panels and the checks see them
  // as the template ships them.
  ASSERT_NE(Open("Chapter_1_1", false), nullptr);
  // Each pointer is paired with its name, so one run lists every missing reference by name and
  // does not stop at the first.
  const std::vector<std::pair<const char*, kx::Object*>> fields = {
      {"HUD", ui->HUD},
      {"playerHPState", ui->playerHPState},
      {"objMiniMap", ui->objMiniMap},
      {"objWorldMap", ui->objWorldMap},
      {"objClear", ui->objClear},
      {"objFail", ui->objFail},
      {"objTimeOver", ui->objTimeOver},
      {"objTreasureOpen", ui->objTreasureOpen},
      {"objWarningBox", ui->objWarningBox},
      {"objTutoControl", ui->objTutoControl},
      {"objHoldCheck", ui->objHoldCheck},
      {"objRightReverseBtn", ui->objRightReverseBtn},
      {"objLeftReverseBtn", ui->objLeftReverseBtn},
      {"objClearNotice", ui->objClearNotice},
      {"objHealAds", ui->objHealAds},
      {"objAdsNonePop", ui->objAdsNonePop},
      {"uiWarningTitle", ui->uiWarningTitle},
      {"uiWarningDesc", ui->uiWarningDesc},
      {"syncPop", ui->syncPop},
      {"uiFillCircle", ui->uiFillCircle},
      {"uiRatio", ui->uiRatio},
      {"uiTimer", ui->uiTimer},
      {"uiKillText", ui->uiKillText},
      {"uiGold", ui->uiGold},
      {"uiGetEXP", ui->uiGetEXP},
      {"uiBoxCount", ui->uiBoxCount},
      {"uiHealAdsText", ui->uiHealAdsText},
      {"objOption", ui->objOption},
      {"objSkillL", ui->objSkillL},
      {"objSkillR", ui->objSkillR},
      {"uiEmptySlotL", ui->uiEmptySlotL},
      {"uiEmptySlotR", ui->uiEmptySlotR},
      {"uiSkillSlotL", ui->uiSkillSlotL},
      {"uiSkillSlotR", ui->uiSkillSlotR},
      {"objEmptyTextL", ui->objEmptyTextL},
      {"objEmptyTextR", ui->objEmptyTextR},
      {"objBossHP", ui->objBossHP},
      {"uiGage", ui->uiGage},
      {"bossName", ui->bossName},
      {"canvasScaler", ui->canvasScaler},
      {"objProtectingScreen", ui->objProtectingScreen},
      {"objSnipingScreen", ui->objSnipingScreen},
      {"objWeaponGetPop", ui->objWeaponGetPop},
      {"objPoint", ui->objPoint},
      {"objOverTimeFrame", ui->objOverTimeFrame},
      {"overTimeText", ui->overTimeText},
      {"getBossItemPop", ui->getBossItemPop},
      {"objFrameBlack", ui->objFrameBlack},
      {"objFrameRed", ui->objFrameRed},
      {"objOptionBtn", ui->objOptionBtn},
      {"objExp", ui->objExp},
      {"objNut", ui->objNut},
      {"source", ui->source}};
  for (const auto& [name, field] : fields) EXPECT_NE(field, nullptr) << name;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(ui->objStarAnim[i].Get(), nullptr) << i;
    EXPECT_NE(ui->objStarBack[i].Get(), nullptr) << i;
  }
  EXPECT_TRUE(ui->puased.valid());
  EXPECT_TRUE(ui->resume.valid());
  EXPECT_EQ(ui->baseRatio, (kx::Vector2{1920, 1080}));
  for (kx::GameObject* panel :
       {ui->objWorldMap.Get(), ui->objClear.Get(), ui->objFail.Get(), ui->objTimeOver.Get(),
        ui->objTreasureOpen.Get(), ui->objTutoControl.Get(), ui->objOption.Get(),
        ui->objBossHP.Get(), ui->objProtectingScreen.Get(), ui->objSnipingScreen.Get(),
        ui->objFrameRed.Get(), ui->objHealAds.Get()})
    EXPECT_FALSE(panel->activeSelf()) << panel->name();
  // The small map is the exception among the panels: it is visible from the start.
  EXPECT_TRUE(ui->objMiniMap->activeSelf());
  EXPECT_EQ(ui->uiSkillSlotL->fillAmount, 0.0f);
  EXPECT_EQ(ui->uiSkillSlotR->fillAmount, 0.0f);
  // The option, clear, fail and time-over panels all carry the same component, so each needs its
  // own full set of rows.
  for (InGameOptionPop* pop :
       {ui->objOption->GetComponent<InGameOptionPop>(),
        ui->objClear->GetComponent<InGameOptionPop>(), ui->objFail->GetComponent<InGameOptionPop>(),
        ui->objTimeOver->GetComponent<InGameOptionPop>()}) {
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->objBoxItem.size(), 5u);  // one damage row per weapon slot
  }
}

TEST_F(Hub, TheSetUpWaitsForTheStageThenShowsTheNoticeAndTheStatusByTheKindOfStage) {
  struct Case {
    const char* scene;
    bool notice;  // the kill notice, after the 2 s of the status
    bool status;
    bool tutorial;
  };
  // A chapter shows both the notice and the status, a "Stage_" scene only the status, and a
  // tutorial only the notice. An empty scene name behaves like a tutorial here, except that
  // isTutorial stays false.
  for (const Case& c :
       {Case{"Chapter_1_1", true, true, false}, Case{"Stage_1_1", false, true, false},
        Case{"Tutorial_1", true, false, true}, Case{"", true, false, false}}) {
    SCOPED_TRACE(c.scene);
    ASSERT_NE(Open(c.scene, false), nullptr);
    // Several frames pass without readiness, which shows that the set-up keeps waiting and is not
    // tried just once.
    h->Step(5);
    EXPECT_FALSE(ui->skillSetOn);  // the stage is not ready
    core->isInGameCoreReady = true;
    h->Step();
    ASSERT_TRUE(ui->skillSetOn);
    EXPECT_EQ(ui->isTutorial, c.tutorial);
    EXPECT_EQ(ui->uiKillText->text, "0 / 30");
    // At 60 frames a second 130 frames are about 2.17 s, just past the 2 s after which the notice
    // and the status appear.
    h->Step(130);  // 2 s and a little
    EXPECT_EQ(ui->objClearNotice->activeSelf(), c.notice);
    EXPECT_EQ(ui->objNut->activeSelf(), c.status);
    EXPECT_EQ(ui->objExp->activeSelf(), c.status);
    EXPECT_EQ(ui->objOptionBtn->activeSelf(), c.status);
    // The first hub keeps the instance, so one left over from this row would still be
    // GameUI::instance in the next.
    kx::Object::Destroy(ui->gameObject());
    h->Step();
  }
}

TEST_F(Hub, TheCanvasMatchesTheSideThatIsShortOfTheLayout) {
  struct Case {
    kx::Vector2 base;
    float width, height;
    float match;
  };
  // The layout's ratio is 1920 / 1080 = 1.78. A screen of 2400 x 1080 has 2.22 and gives 1, one of
  // 1024 x 768 has 1.33 and gives 0, and 1280 x 720 has the same ratio and gets the 0.4 passed in.
  // A zero side in the layout or the screen also returns that 0.4.
  for (const Case& c : {Case{{1920, 1080}, 1280, 720, 0.4f},   // equal: the scene's
                        Case{{1920, 1080}, 2400, 1080, 1.0f},  // wider: height
                        Case{{1920, 1080}, 1024, 768, 0.0f},   // narrower: width
                        Case{{0, 0}, 1280, 720, 0.4f},         // no layout set
                        Case{{1920, 0}, 1280, 720, 0.4f}, Case{{1920, 1080}, 1280, 0, 0.4f}}) {
    EXPECT_EQ(GameUI::CanvasMatch(c.base, c.width, c.height, 0.4f), c.match)
        << c.base.x << "x" << c.base.y << " on " << c.width << "x" << c.height;
  }
}

// --- controls -----------------------------------------------------------------------------------

TEST_F(Hub, TheLayoutFollowsTheJoystickSide) {
  struct Case {
    bool reverse;
    kx::Vector2 corner;
    kx::Vector3 left, right;
  };
  ASSERT_NE(Open(), nullptr);
  // Reversing mirrors the buttons and swaps their order. The left one goes from 450 to -610, the
  // negative of the right one's 610, so it stays the left one of the pair in the other corner.
  for (const Case& c : {Case{false, {1, 0}, {450, 25, 0}, {610, 25, 0}},
                        Case{true, {0, 0}, {-610, 25, 0}, {-450, 25, 0}}}) {
    state->userOption.joystickReverse = c.reverse;
    state->userOption.joystickHold = c.reverse;
    // The options were changed after the hub's set-up, so the layout has to be applied again by
    // hand.
    ui->SetControlView();
    for (kx::RectTransform* button : {ui->objSkillL.Get(), ui->objSkillR.Get()}) {
      EXPECT_EQ(button->pivot, c.corner);
      EXPECT_EQ(button->anchorMin, c.corner);
      EXPECT_EQ(button->anchorMax, c.corner);
    }
    EXPECT_EQ(ui->objSkillL->localPosition(), c.left);
    EXPECT_EQ(ui->objSkillR->localPosition(), c.right);
    EXPECT_EQ(stick->isReverse, c.reverse);
    EXPECT_EQ(stick->isFixedStick, c.reverse);
    // The touch area moves to the side opposite the buttons, so a drag on the stick and a tap on a
    // skill do not share a half.
    EXPECT_EQ(input->halfRect, c.reverse ? input->rightHalfRect : input->leftHalfRect);
  }
}

TEST_F(Hub, TheControlPanelSwitchesSidesAndHoldAndSavesOnlyWhenClosed) {
  ASSERT_NE(Open(), nullptr);
  // The first character of optionFile is dropped before joining. With std::filesystem, appending a
  // path that begins at the root would replace the data folder instead of extending it.
  const std::filesystem::path file =
      kx::AppPaths::DataFolder() / std::string(SaveLoadData::optionFile).substr(1);
  ui->GameTutoControl();
  EXPECT_TRUE(core->gamePopupState);
  EXPECT_FALSE(ui->gamePause);  // the timer stops, the stage runs
  EXPECT_TRUE(ui->objTutoControl->activeSelf());

  auto* left = ui->objLeftReverseBtn->GetComponent<kx::Image>();
  auto* right = ui->objRightReverseBtn->GetComponent<kx::Image>();
  ui->LeftJoystickBtn();  // already chosen: nothing
  EXPECT_FALSE(state->userOption.joystickReverse);
  // The chosen side has no material and the other carries the black one, so the two checks
  // together tell which side is shown as chosen.
  EXPECT_TRUE(left->material.empty());
  EXPECT_FALSE(right->material.empty());

  ui->RightJoystickBtn();
  EXPECT_TRUE(state->userOption.joystickReverse);
  EXPECT_TRUE(right->material.empty());
  EXPECT_EQ(left->material, ui->blackMaterial.name);
  EXPECT_EQ(ui->objSkillL->localPosition(), (kx::Vector3{-610, 25, 0}));  // at once
  ui->RightJoystickBtn();                                                 // chosen now: nothing
  EXPECT_TRUE(state->userOption.joystickReverse);

  // The starting value is read and not assumed, so the test does not depend on the template's or
  // the option's default.
  const bool hold = ui->objHoldCheck->activeSelf();
  ui->HoldBtn();
  EXPECT_EQ(state->userOption.joystickHold, !hold);
  EXPECT_EQ(stick->isFixedStick, !hold);
  // The second press undoes the first and brings both the check mark and the option back to the
  // start.
  ui->HoldBtn();
  EXPECT_EQ(ui->objHoldCheck->activeSelf(), hold);
  EXPECT_EQ(state->userOption.joystickHold, hold);

  // All the presses above changed the option in memory alone. The file appears with
  // TutoControlSave, and reading it back below shows that the change reached the disk.
  EXPECT_FALSE(std::filesystem::exists(file));
  ui->TutoControlSave();
  EXPECT_FALSE(core->gamePopupState);
  EXPECT_FALSE(ui->objTutoControl->activeSelf());
  ASSERT_TRUE(std::filesystem::exists(file));
  const SaveLoadResult<OptionData> saved = SaveLoadData::LoadOptionData();
  ASSERT_TRUE(saved.ok());
  EXPECT_TRUE(saved.record->joystickReverse);
}

TEST_F(Hub, APressADragAndAReleaseInOneFrameReachTheStickInThatOrder) {
  ASSERT_NE(Open(), nullptr);
  // An enabled InputManager would overwrite the flags below with its own reading of the frame.
  input->SetEnabled(false);  // the test writes this frame's touch state itself
  input->isPressed = input->isDrag = input->isRelease = true;
  // The point lies inside the left half, which is the stick's area while the side is not reversed.
  input->inputPosition = {200, 200};
  h->Step();
  EXPECT_FALSE(stick->IsPressed);  // let go last
  // isPressed is still true, so the next frame is a plain press. It shows that the stick was let
  // go before because the release came last, not because the press was refused.
  input->isDrag = input->isRelease = false;
  h->Step();
  EXPECT_TRUE(stick->IsPressed);
  input->isPressed = false;
  input->isRelease = true;
  h->Step();
  EXPECT_FALSE(stick->IsPressed);
}

// --- skill slots --------------------------------------------------------------------------------

TEST_F(Hub, KeysAAndSInOneFrameFireBothSlotsLeftFirst) {
  // The generals must be in the player state before Open(), since the set-up takes the cooldowns
  // and pictures from them.
  state->user.assembleData.generalDataL = General("Duke", 11);
  state->user.assembleData.generalDataR = General("Amber", 12);
  ASSERT_NE(Open(), nullptr);
  EXPECT_FLOAT_EQ(ui->skillCoolTimeL, services.rss->GetLevelGeneral("Duke", 1).skill_CoolTime);
  EXPECT_FLOAT_EQ(ui->skillCoolTimeR, services.rss->GetLevelGeneral("Amber", 1).skill_CoolTime);
  EXPECT_EQ(ui->uiSkillSlotL->gameObject()->activeSelf(), true);
  EXPECT_FALSE(ui->objEmptyTextL->activeSelf());
  Charge();
  EXPECT_EQ(ui->uiSkillSlotL->fillAmount, 1.0f);
  // "s" is pushed first, yet Duke in the left slot is expected first. The order comes from the
  // hub's own checks and not from the order of the keys.
  PressKeys({"s", "a"});
  EXPECT_EQ(SkillsFired(), (std::vector<std::string>{"Duke", "Amber"}));
  EXPECT_FALSE(ui->isSkillReady1);
  EXPECT_LT(ui->uiSkillSlotL->fillAmount, 0.01f);  // charging again from 0
}

TEST_F(Hub, WhilePausedNothingReachesTheStickNoKeyFiresAndNoSlotCharges) {
  state->user.assembleData.generalDataL = General("Duke", 11);
  ASSERT_NE(Open(), nullptr);
  h->Step(50);  // 50 fixed steps of charge
  const float charged = ui->addSkillTime1;
  ASSERT_GT(charged, 0.0f);
  // From here the clock is stopped. The charge is later compared for exact equality, so even a
  // single fixed step that slipped through would fail the test.
  core->GamePause();
  input->SetEnabled(false);
  input->isPressed = true;
  input->inputPosition = {200, 200};
  PressKeys({"a"});
  h->Step(100);
  EXPECT_FALSE(stick->IsPressed);
  EXPECT_EQ(ui->addSkillTime1, charged);
  core->GameResume();
  input->isPressed = false;
  h->Step(30);  // half a second: 25 fixed steps, give or take one
  // 30 frames at 60 a second are 0.5 s, or 25 fixed steps of 0.02 s. The tolerance of 0.021 allows
  // one step more or less plus rounding.
  EXPECT_NEAR(ui->addSkillTime1, charged + 0.5f, 0.021f);
}

TEST_F(Hub, AnEmptyRightSlotShowsItsTextKeepsItsCooldownAndFiresNothing) {
  state->user.assembleData.generalDataL = General("Duke", 11);
  // An empty key is an assembled slot with no general in it.
  state->user.assembleData.generalDataR = General("", 0);
  ASSERT_NE(Open(), nullptr);
  EXPECT_FALSE(ui->uiSkillSlotR->gameObject()->activeSelf());
  EXPECT_FALSE(ui->uiEmptySlotR->gameObject()->activeSelf());
  EXPECT_TRUE(ui->objEmptyTextR->activeSelf());
  EXPECT_EQ(ui->skillCoolTimeR, GameUI::kDefaultSkillCoolTime);
  // Charge() waits for both slots, so it ends early only because the empty one charges as well, on
  // the default cooldown.
  Charge();
  ui->SkillShotType2();
  // A shot from an empty slot returns without spending the charge. A general whose level row is
  // missing does lose it, as the next test shows.
  EXPECT_TRUE(ui->isSkillReady2);
  EXPECT_TRUE(SkillsFired().empty());
}

// A general without its level row: an empty slot at set-up, a spent charge when fired.
TEST_F(Hub, AGeneralWithoutALevelRowActsAsAnEmptySlotAndFiresNothing) {
  // Duke exists at level 1 but has no row at 999, so the key is valid and just the lookup by level
  // fails.
  state->user.assembleData.generalDataL = General("Duke", 11, 999);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(
      h->HasLine("GameUI: no level row for general \"Duke\" level 999; its skill slot "
                 "stays empty"));
  EXPECT_TRUE(ui->objEmptyTextL->activeSelf());
  EXPECT_FALSE(ui->uiSkillSlotL->gameObject()->activeSelf());
  EXPECT_EQ(ui->skillCoolTimeL, GameUI::kDefaultSkillCoolTime);
  Charge();
  // The slot looks empty but its general is still assigned, so the shot goes through, uses up the
  // charge and then records no skill.
  ui->SkillShotType1();
  EXPECT_FALSE(ui->isSkillReady1);  // spent
  EXPECT_TRUE(SkillsFired().empty());
}

// Skill pictures are data-built paths: one leaving the content root, or naming no picture,
// shows no picture (not the one the template had).
TEST_F(Hub, ASkillPicturePathThatLeavesTheContentShowsNone) {
  // A copy, because its address is put into the table below. It has to stay alive for as long as a
  // hub may read that entry.
  const LevelGeneral row = services.rss->GetLevelGeneral("Duke", 1);
  auto& rows = services.rss->levelGeneralInfo.dicGeneralLevelList;
  // The first key climbs out of the content folder with "..", the second is an ordinary name for
  // which there is no picture. Both must end the same way.
  for (const char* key : {"../../../../../../../../etc/hostname", "NoSuchGeneral"}) {
    SCOPED_TRACE(key);
    // Without a level row for the odd key the slot would be treated as empty, and the picture path
    // would not be tried at all.
    rows[LevelGeneralInfo::MakeKey(key, 1)] = &row;
    state->user.assembleData.generalDataL = General(key, 3);
    state->currentPlayScene = "Chapter_1_1";
    // Open() is not used because the sprites have to be changed between the creation of the hub
    // and the frame that sets it up.
    kx::GameObject* obj = kx::Object::Instantiate("Prefabs/UI/Stage/GameUI");
    ASSERT_NE(obj, nullptr);
    GameUI* hub = obj->GetComponent<GameUI>();
    // A picture that does load is put in first, so an empty sprite afterwards means that the hub
    // cleared it.
    hub->uiSkillSlotL->sprite = hub->uiEmptySlotL->sprite = "UI/Joystick_Knob";
    core->isInGameCoreReady = true;
    h->Step();
    ASSERT_TRUE(hub->skillSetOn);
    // The slot itself stays usable: a missing picture does not turn it into an empty one.
    EXPECT_TRUE(hub->uiSkillSlotL->gameObject()->activeSelf());
    EXPECT_EQ(hub->uiSkillSlotL->sprite, "");
    EXPECT_EQ(hub->uiEmptySlotL->sprite, "");
    kx::Object::Destroy(obj);
    h->Step();
  }
  // The loaders refuse such paths when called directly too, with either kind of slash. The last
  // check loads a valid path, so the refusals are not just a loader that finds nothing.
  EXPECT_FALSE(Sprite::Load("ItemImage/../../../etc/hostname"));
  EXPECT_FALSE(services.rss->GetUIImage("..\\..\\..\\etc\\hostname"));
  EXPECT_TRUE(Sprite::Load("UI/Joystick_Knob"));
}

// --- displays -----------------------------------------------------------------------------------

TEST_F(Hub, NutsAndExperienceShowGroupedDigitsAndNothingForZero) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    std::int64_t held, run;
    int exp;
    const char* nuts;
    const char* expText;
  };
  // The nuts shown are the held gold plus what the run has gained: 1000 + 234567 gives "235,567".
  // A sum of 0 gives an empty text and not "0", and 999 gets no comma.
  for (const Case& c : {Case{0, 0, 0, "", ""}, Case{1000, 234567, 12345, "235,567", "12,345"},
                        Case{999, 0, 7, "999", "7"}}) {
    state->user.gold = c.held;
    ui->playingGetItem.gold = c.run;
    core->gainExp = c.exp;
    ui->UpdateNut();
    ui->UpdateExp();
    EXPECT_EQ(ui->uiGold->text, c.nuts);
    EXPECT_EQ(ui->uiGetEXP->text, c.expText);
  }
  ui->SetTimer("04:59");
  EXPECT_EQ(ui->uiTimer->text, "04:59");
}

TEST_F(Hub, TwoBossWarningsTwoSecondsApartCloseThreeSecondsAfterTheFirst) {
  ASSERT_NE(Open(), nullptr);
  ui->ViewBossWarning();
  h->Step(120);
  ui->ViewBossWarning();
  // 120 + 55 frames are 175, or 2.92 s after the first warning, and the 10 after that make 3.08 s.
  // The second warning does not extend the first one's three seconds, so the box closes in
  // between.
  h->Step(55);  // 2.92 s
  EXPECT_TRUE(ui->objWarningBox->activeSelf());
  h->Step(10);
  EXPECT_FALSE(ui->objWarningBox->activeSelf());
  h->Step(80);  // the second's hide finds it hidden
  EXPECT_FALSE(ui->objWarningBox->activeSelf());
}

// --- panels -------------------------------------------------------------------------------------

namespace {

/// A part set to lose health, linked into the hub's health panel.
struct Damaged {
  RepairProbePart* body;
  RepairProbePart* wheel;
};

// One part is damaged and one is down to 0, so the offer meets both. They are linked through the
// hub's own health panel, so the hub must be open before this is called.
Damaged Damage(GameUI* ui) {
  Damaged d{MakePart("Body", 1000, 120.0f), MakePart("Wheel", 400, 0.0f)};
  ui->playerHPState->LinkBody(d.body);
  ui->playerHPState->LinkWheels(d.wheel);
  return d;
}

}  // namespace

TEST_F(Hub, TheHealOfferRepairsBySubscriptionOrVideoAndAlwaysReleasesTheTile) {
  struct Case {
    const char* label;
    bool subscriber;
    bool fill;        // a video loads
    bool closeEarly;  // the viewer closes it before it pays
    const char* button;
    bool repaired;
    bool noticeOpen;
  };
  // No video first: the set-up asks for one, and each video closed asks for the next.
  const Case cases[] = {
      {"no video", false, false, false, "광고 보기", false, true},
      {"subscriber", true, true, false, "수리 하기", true, false},
      {"video watched", false, true, false, "광고 보기", true, false},
      {"video closed early", false, true, true, "광고 보기", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The purchase and ad services are shared by all rows, so every row sets each switch again,
    // before Open(), because the set-up already asks for a video.
    iap->warhornSubscribe = c.subscriber;
    ads->firstNetwork()->Script().fill = c.fill;
    ads->firstNetwork()->Script().closeEarly = c.closeEarly;
    ASSERT_NE(Open(), nullptr);
    const Damaged parts = Damage(ui);
    h->Step(5);
    // Tells whether a video is loaded, which has to follow the row's setting before the offer is
    // opened.
    EXPECT_EQ(ads->IsRewardBasedLoad(), c.fill);

    ui->OpenHealAdsPop();
    EXPECT_TRUE(ui->gamePause);
    // The button's label depends on the subscription alone: a subscriber is offered the repair
    // directly, anyone else the video, even when none is loaded.
    EXPECT_EQ(ui->uiHealAdsText->text, c.button);
    ui->HealAdsView();
    ui->HealAdsView();  // a second press while it runs is ignored
    ASSERT_TRUE(h->RunUntil([&] { return !ui->objHealAds->activeSelf(); }, kAdFrames));
    h->Step(2);
    EXPECT_FALSE(ui->gamePause);
    EXPECT_EQ(kx::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->clickRewardEnd);
    // The flag is shared state. If it stayed set, the next video could count as watched before it
    // was.
    EXPECT_FALSE(state->AdsVideoIsComplete);
    EXPECT_EQ(parts.body->GetMechaHP(), c.repaired ? 1000.0f : 120.0f);
    // adsHealViewCheck tells whether a repair was given, while adsHealCheck below is the release
    // of the tile. A video closed early sets the second and not the first.
    EXPECT_EQ(ui->adsHealViewCheck, c.repaired);
    EXPECT_EQ(ui->objAdsNonePop->activeSelf(), c.noticeOpen);
    // The healing tile is released now, or by the notice's close.
    EXPECT_EQ(ui->adsHealCheck, !c.noticeOpen);
    if (c.noticeOpen) {
      ui->CloseNoneAdsPop();
      EXPECT_TRUE(ui->adsHealCheck);
    }
    kx::Object::Destroy(ui->gameObject());
    h->Step();
  }
}

TEST_F(Hub, CancellingTheHealOfferResumesWithoutARepair) {
  ASSERT_NE(Open(), nullptr);
  const Damaged parts = Damage(ui);
  ui->OpenHealAdsPop();
  ui->CancelHealAdsPop();
  // Cancelling releases the tile as a finished offer does. That adsHealViewCheck stays false is
  // what separates the two.
  EXPECT_TRUE(ui->adsHealCheck);
  EXPECT_FALSE(ui->adsHealViewCheck);
  EXPECT_FALSE(ui->gamePause);
  EXPECT_EQ(parts.body->GetMechaHP(), 120.0f);
}

TEST_F(Hub, TheWorldMapStaysOpenOnItsOwnPortalAndTheButtonShowsNoPortalPage) {
  ASSERT_NE(Open(), nullptr);
  auto* page = kx::GameObject::Create("Page")->AddComponent<PortalData>();
  page->gameObject()->transform()->SetParent(ui->objWorldMap->transform());
  ui->nowPortalData = page;
  // Opens the map on the current portal's page and remembers its number, which the selection below
  // is compared with.
  ui->PortalViewWorldMap(2);
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_EQ(ui->nowPortalNum, 2);
  // Choosing the portal the player stands on leads nowhere, so the map stays open and the stage
  // stays paused.
  ui->SelectPortal(2);
  EXPECT_TRUE(ui->objWorldMap->activeSelf());
  EXPECT_TRUE(ui->gamePause);
  ui->MiniMap();
  EXPECT_FALSE(ui->gamePause);
  EXPECT_TRUE(ui->objMiniMap->activeSelf());

  ui->nowTreasureCount = 1;
  ui->totalTreasureCount = 3;
  // Opened by the button, the same map hides the portal's page although nowPortalData is still
  // set, and fills in the treasure count.
  ui->WorldMap();
  EXPECT_FALSE(page->gameObject()->activeSelf());
  EXPECT_EQ(ui->uiBoxCount->text, "1 / 3");
  EXPECT_FALSE(ui->objMiniMap->activeSelf());
  ui->MiniMap();
  EXPECT_FALSE(ui->gamePause);
  EXPECT_FALSE(ui->objWorldMap->activeSelf());
}

TEST_F(Hub, ClosingTheTreasurePanelTakesTheBoxOffTheMapAndResumes) {
  ASSERT_NE(Open(), nullptr);
  kx::GameObject* box = kx::GameObject::Create("Box");
  auto* pop = ui->objTreasureOpen->GetComponent<TreasureOpenPop>();
  ASSERT_NE(pop, nullptr);
  // One row is filled so that closing has something to hide. Rows left over would show up again
  // with the next box.
  pop->AddBoxItem(0, "너트", "x100", 4, "ItemImage/RewardItem/DropItem_Nut", 0);
  ui->TreasureOpen(box);
  EXPECT_TRUE(ui->gamePause);
  EXPECT_TRUE(ui->objTreasureOpen->activeSelf());
  ui->TreasureClose();
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(pop->objBoxItem[0]->activeSelf());
  EXPECT_FALSE(ui->objTreasureOpen->activeSelf());
  EXPECT_FALSE(ui->gamePause);
  EXPECT_EQ(kx::Time::timeScale(), 1.0f);
}

TEST_F(Hub, TheOptionPanelNamesTheStageAndATutorialWithoutARowIsNoFault) {
  struct Case {
    const char* scene;
    bool noticeAfter;
  };
  for (const Case& c :
       {Case{"Chapter_1_1", true}, Case{"Stage_1_1", false}, Case{"Tutorial_2", true}}) {
    SCOPED_TRACE(c.scene);
    ASSERT_NE(Open(c.scene), nullptr);
    auto* pop = ui->objOption->GetComponent<InGameOptionPop>();
    // Cleared so that a text from the template cannot pass for the stage's name. In the tutorial
    // row it must still be empty at the end.
    pop->uiStageName->text = "";
    ui->OpenOptionPop();
    EXPECT_TRUE(ui->objOption->activeSelf());
    EXPECT_TRUE(ui->gamePause);
    EXPECT_FALSE(ui->objClearNotice->activeSelf());
    // Looked up with contains() first, because a tutorial has no row for GetStageSelectData to
    // return.
    const StageSelectData* row = services.rss->stageSelectInfo.dicStageSelectData.contains(c.scene)
                                     ? &services.rss->GetStageSelectData(c.scene)
                                     : nullptr;
    EXPECT_EQ(pop->uiStageName->text, row != nullptr ? row->stageName : "");
    ui->CloseOptionPop();
    EXPECT_FALSE(ui->gamePause);
    EXPECT_FALSE(ui->objOption->activeSelf());
    // The notice comes back at once when the panel closes, but not in a "Stage_" scene, where it
    // is not shown in the first place.
    EXPECT_EQ(ui->objClearNotice->activeSelf(), c.noticeAfter);
    kx::Object::Destroy(ui->gameObject());
    h->Step();
  }
  EXPECT_TRUE(h->HasLine("GameUI: no stage-select row for \"Tutorial_2\""));
}

// A dialogue hides the bars and shows them again: a bar hidden before it stays hidden.
TEST_F(Hub, ShowingTheBarsAgainRestoresOnlyThoseThatWereShown) {
  ASSERT_NE(Open(), nullptr);
  std::vector<kx::GameObject*> bars;
  for (int i = 0; i < 3; ++i) {
    kx::GameObject* bar = kx::GameObject::Create("Bar");
    bar->AddComponent<HUDPack>();
    bar->transform()->SetParent(ui->HUD->transform());
    bars.push_back(bar);
  }
  bars[1]->SetActive(false);  // a destroyed enemy's bar
  // Hiding has to remember which bars were visible. Bars 0 and 2 were, bar 1 was not, so showing
  // them again must leave bar 1 hidden.
  ui->HudsOnOff(false);
  for (kx::GameObject* bar : bars) EXPECT_FALSE(bar->activeSelf());
  ui->HudsOnOff(true);
  EXPECT_TRUE(bars[0]->activeSelf());
  EXPECT_FALSE(bars[1]->activeSelf());
  EXPECT_TRUE(bars[2]->activeSelf());
}

TEST_F(Hub, TheSnapshotFollowsTheTimeScale) {
  ASSERT_NE(Open(), nullptr);
  core->GamePause();
  // LowPass reads the time scale at the moment of the call, so the pause or the resume has to come
  // before it.
  ui->LowPass();
  const auto weight = [](const kx::AudioMixerSnapshot& s) {
    return s.mixer->SnapshotWeight(s.index);
  };
  // The mixer needs frames to move to the new snapshot, so the weight is read after two steps.
  h->Step(2);
  EXPECT_FLOAT_EQ(weight(ui->puased), 1.0f);
  core->GameResume();
  ui->LowPass();
  h->Step(2);
  EXPECT_FLOAT_EQ(weight(ui->resume), 1.0f);
  // The stage is running at this point and the paused snapshot is still chosen, which is how this
  // call differs from LowPass.
  ui->SetSnapShot();  // whatever the time scale
  h->Step(2);
  EXPECT_FLOAT_EQ(weight(ui->puased), 1.0f);
}

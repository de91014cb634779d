/*
 * Builds a playable battle without loading a scene, so that tests deriving from MachineTest can
 * drive real machines frame by frame. SetUp creates the harness first, then the tables and
 * managers, and last the stage and its interface, because each step uses the ones before it. The
 * two assemble methods then instantiate part templates under one root, give them their data and
 * links, and pass them through FinishParts before any health is read. Tests move time on with
 * Seconds and read the outcome from the parts, the interface or the event log, which is cleared
 * for each test.
 */
#pragma once
// A stage without its scene: data tables, player state, stage controller, builder, a bare stage
// interface with the shipped health panel, its frames and skill overlays, and machines assembled
// from the shipped templates in the parts' calling order. One physics step per frame (0.02 s).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/battle_event_log.h"
#include "battle/enemy_entity.h"
#include "battle/in_game_core.h"
#include "battle/mecha_body.h"
#include "battle/mecha_factory.h"
#include "battle/player.h"
#include "battle/player_hp_state.h"
#include "battle/weapon.h"
#include "battle/wheel.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_settings.h"
#include "foundation/boot/core.h"
#include "foundation/sound/audio_follower.h"
#include "foundation/tables/resource_manager.h"
#include "stage_ui/game_event_listner.h"
#include "stage_ui/game_ui.h"
#include "state/state_manager.h"
#include "tests/support/harness.h"

namespace battle_test {

/// The parts of one machine.
struct Machine {
  // The pointers are borrowed: the parts are components of objects under root, and copying a
  // Machine copies no part.
  kx::GameObject* root = nullptr;
  MechaBody* body = nullptr;
  Wheel* wheel = nullptr;
  std::vector<Weapon*> weapons;
};

/// One weapon entry of an assembly.
inline ConnectKeyData Slot(const std::string& slot, const std::string& code, int level = 1) {
  ConnectKeyData entry;
  entry.slotKey = slot;
  entry.weaponData.key = code;
  entry.weaponData.level = level;
  // The id depends only on the length of the slot key: "C" gives 1001, while "B1L1" and "F1R1"
  // both give 1004. Entries of one assembly can therefore share an id, and slotKey is what tells
  // them apart.
  entry.weaponData.id = 1000 + static_cast<std::int64_t>(slot.size());
  return entry;
}

inline DamageData Packet(float damage, float body, float wheel, float weapon,
                         std::string slot = "") {
  DamageData d;
  d.damage = damage;
  d.penetration = 1000;  // above every defence: the rule passes the damage whole
  d.bodyDamage = body;
  d.wheelDamage = wheel;
  d.weaponDamage = weapon;
  d.slotId = std::move(slot);
  return d;
}

class MachineTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before it uses any member, since all of
  // them are null until then.
  void SetUp() override {
    kx::PhysicsSettings::Reload();
    h = std::make_unique<kx::test::Harness>();
    // Matches the frame to the physics step, so that a count of frames is also a count of physics
    // steps.
    h->SetFrameSeconds(0.02);
    kx::GameObject* boot = kx::GameObject::Create("Boot");
    core = boot->AddComponent<Core>();
    rss = boot->AddComponent<ResourceManager>();
    // The tables must be loaded before the state manager is given them and before an assembly asks
    // for templates or part data.
    ASSERT_TRUE(rss->LoadAll());
    state = boot->AddComponent<StateManager>();
    state->UseTables(rss);
    // The managers are entered by hand under their type, the key by which code that goes through
    // Core finds them.
    core->managerDic[std::type_index(typeid(ResourceManager))] = rss;
    core->managerDic[std::type_index(typeid(StateManager))] = state;
    stage = kx::GameObject::Create("InGameCore")->AddComponent<InGameCore>();
    stage->isInGameCoreReady = true;
    stage->stageTime = 3600;  // the timer runs on ready stages: no time-over within a test
    factory = kx::GameObject::Create("MechaFactory")->AddComponent<MechaFactory>();
    ui = kx::GameObject::Create("GameUI")->AddComponent<GameUI>();
    events = kx::GameObject::Create("GameEventListner")->AddComponent<GameEventListner>();
    kx::GameObject* panelObject = kx::Object::Instantiate("Prefabs/UI/HUD/PlayerHPState");
    ASSERT_NE(panelObject, nullptr);
    ui->playerHPState = panelObject->GetComponent<PlayerHPState>();
    ui->objFrameRed = kx::GameObject::Create("FrameRed");
    ui->objFrameRed->SetActive(false);
    ui->objFrameBlack = kx::GameObject::Create("FrameBlack");
    // The loop runs over pointers to members, so each overlay field gets an object of its own,
    // switched off until a skill shows it.
    for (auto field : {&GameUI::objProtectingScreen, &GameUI::objSnipingScreen}) {
      ui->*field = kx::GameObject::Create("Overlay");
      (ui->*field)->SetActive(false);
    }
    // The log is static and outlives a fixture. Clearing it last also drops whatever the setup
    // itself recorded, so CountEvents starts from zero.
    BattleEventLog::Clear();
  }
  // The harness goes first, while the settings the test ran with still hold. The reload then
  // undoes any change the test made to them, so that the next test does not inherit it.
  void TearDown() override {
    h.reset();
    kx::PhysicsSettings::Reload();
  }

  /// The player's machine, in the assembly's calling order.
  Machine AssemblePlayer(const std::string& bodyCode, const std::string& wheelCode,
                         const std::vector<ConnectKeyData>& weapons, int level = 1) {
    Machine m;
    m.root = kx::GameObject::Create("Player");
    Player* player = m.root->AddComponent<Player>();
    // The player's own record of the machine is filled before any part exists, and it names the
    // same codes and levels that the parts receive below.
    player->mechaData.bodyData.key = bodyCode;
    player->mechaData.bodyData.level = level;
    player->mechaData.wheelData.key = wheelCode;
    player->mechaData.wheelData.level = level;
    player->mechaData.weaponKeyList = weapons;
    kx::GameObject* bodyObject =
        kx::Object::Instantiate(rss->GetBodyObject(bodyCode), m.root->transform());
    kx::GameObject* wheelObject =
        kx::Object::Instantiate(rss->GetWheelObject(wheelCode), m.root->transform());
    m.body = bodyObject->GetComponent<MechaBody>();
    m.wheel = wheelObject->GetComponent<Wheel>();
    m.body->SetBodyData(rss->GetBodyData(bodyCode), level);
    // The weapons are not instantiated here as they are for an enemy. The body receives the
    // entries, and the finished weapons are collected from its connectWeaponList further down.
    m.body->SetWeaponData(weapons);
    m.body->rootPlayer = player;
    m.wheel->SetWheelData(rss->GetWheelData(wheelCode), level);
    m.wheel->SetBody(bodyObject);
    // The centre is set by hand to the wheel object, which is also the object the player moves and
    // the hit sound follows.
    m.body->isCenterReady = true;
    m.body->objTransformCenter = wheelObject;
    player->objBody = bodyObject;
    player->objWheel = wheelObject;
    player->objMovingMecha = wheelObject;
    wheelObject->SetLayer(kx::LayerMask::NameToLayer("Player"));
    FinishParts(m.root, wheelObject);
    // Read only after FinishParts, and in the order of the body's list, so a test should not
    // assume that index i matches entry i of its argument.
    for (const kx::Ref<Weapon>& w : m.body->connectWeaponList) m.weapons.push_back(w.Get());
    // Health is read once the parts are initialised, and its fraction is dropped. All three values
    // start equal, so the machine begins at full health with no change pending.
    player->originHP = player->totalHP = player->prevHP = static_cast<int>(m.body->GetMechaHP());
    // The panel is linked after InitMecha, so that it takes the parts' final health as its
    // maximum.
    ui->playerHPState->LinkWheels(m.wheel);
    ui->playerHPState->LinkBody(m.body);
    factory->objPlayer = m.root;
    return m;
  }

  /// An enemy machine from the enemy templates, with `weaponCodes` placed on the body's slots.
  Machine AssembleEnemy(const std::string& bodyCode, const std::string& wheelCode,
                        const std::vector<std::string>& weaponCodes = {}, int level = 1) {
    Machine m;
    m.root = kx::GameObject::Create("Enemy");
    EnemyEntity* enemy = m.root->AddComponent<EnemyEntity>();
    // The level is set on the enemy before its parts are initialised. Unlike the player's
    // assembly, no level is passed to the parts themselves.
    enemy->entityLevel = level;
    kx::GameObject* bodyObject =
        kx::Object::Instantiate(rss->GetEnemyBodyObject(bodyCode), m.root->transform());
    kx::GameObject* wheelObject =
        kx::Object::Instantiate(rss->GetEnemyWheelObject(wheelCode), m.root->transform());
    m.body = bodyObject->GetComponent<MechaBody>();
    m.wheel = wheelObject->GetComponent<Wheel>();
    for (const std::string& code : weaponCodes) {
      kx::GameObject* w =
          kx::Object::Instantiate(rss->GetEnemyWeaponObject(code), bodyObject->transform());
      m.weapons.push_back(w->GetComponent<Weapon>());
      // Each weapon goes into both lists: the machine's, for the test to reach, and the body's,
      // for the battle code. It hangs below the body, so FinishParts finds it as well.
      m.body->weapons.emplace_back(m.weapons.back());
    }
    m.body->rootEnemy = enemy;
    enemy->objBody = bodyObject;
    enemy->objSteering = wheelObject;
    m.body->SetTransformCenter(wheelObject);
    // The wheel's speed takes in what the body adds, so the body must have its weapons and its
    // centre by now.
    m.wheel->SetSpeedForAI(m.body->GetAddSpeed());
    FinishParts(m.root, wheelObject);
    enemy->originHP = enemy->totalHP = enemy->prevHP = static_cast<int>(m.body->GetMechaHP());
    return m;
  }

  /// The hit-sound follower and InitMecha on every part.
  static void FinishParts(kx::GameObject* root, kx::GameObject* wheelObject) {
    kx::GameObject* sound = kx::GameObject::Create("Sound");
    sound->transform()->SetParent(root->transform());
    sound->AddComponent<AudioFollower>()->SetTracker(wheelObject);
    // The search covers everything below root, so a part has to be parented there before this call
    // or it is never initialised. InitMecha runs before the sound object is assigned, so it cannot
    // count on having one.
    for (Mecha* part : root->GetComponentsInChildren<Mecha>()) {
      part->InitMecha();
      part->objAudioFollwer = sound;
    }
  }

  /// Frames of 0.02 s: one physics step each.
  void Seconds(float s) { h->Step(static_cast<int>(s / 0.02f + 0.5f)); }

  /// Events of `kind` about `what` the stage interface recorded ("end" "fail", "skill" "Megi").
  static int CountEvents(const std::string& kind, const std::string& what) {
    // Both strings must match exactly, and a pair that was never recorded counts as 0.
    const std::vector<BattleEvent>& events = BattleEventLog::Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const BattleEvent& e) {
      return e.kind == kind && e.what == what;
    }));
  }

  // The only owning member. The pointers below refer to objects made while this harness was
  // running, so they must not be used after TearDown resets it.
  std::unique_ptr<kx::test::Harness> h;
  Core* core = nullptr;
  ResourceManager* rss = nullptr;
  StateManager* state = nullptr;
  InGameCore* stage = nullptr;
  MechaFactory* factory = nullptr;
  GameUI* ui = nullptr;
  GameEventListner* events = nullptr;
};

}  // namespace battle_test

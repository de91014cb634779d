// The melee tick component: contacts listed once each and never for obstacles, each target on its
// own timer, damage by the time since its last tick, the list emptied when switched off, and the
// walk over the list surviving hits that change it.
#include "battle/weapon_melee.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/mecha.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/machine_fixture.h"

namespace {

using kx::GameObject;
using kx::Vector2;

struct HitLog {
  std::vector<std::pair<std::string, float>> hits;  // target name, damage, in hit order
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& [who, damage] : hits) n += who == name ? 1 : 0;
    return n;
  }
};

// A part that records the packets it takes and may act on the world while it is hit.
class HitRecorder final : public Mecha {
 public:
  HitLog* log = nullptr;
  std::function<void()> onHit;
  void Hit(const DamageData& data, int /*level*/) override {
    log->hits.emplace_back(name(), data.damage);
    if (onHit) onHit();
  }
};

class WeaponMeleeTest : public battle_test::MachineTest {
 protected:
  // The damage collider: a spinning trigger on a kinematic body, 40 per second in 0.25 s ticks.
  void MakeMelee(float radius = 1.0f) {
    meleeObject = GameObject::Create("MeleeCollider");
    meleeObject->SetLayer(kx::LayerMask::NameToLayer("PlayerWeapon"));
    meleeObject->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Kinematic;
    auto* circle = meleeObject->AddComponent<kx::CircleCollider2D>();
    circle->radius = radius;
    circle->isTrigger = true;
    melee = meleeObject->AddComponent<WeaponMelee>();
    WeaponData row;
    row.attackDamage = 40;
    row.defensePenetration = 1000;
    row.fireInterval = 0.25f;
    melee->SetDamage(row, 77, "Slot_1", 3);
  }

  HitRecorder* MakePart(const std::string& name, Vector2 at, const char* layer = "EnemyBody") {
    GameObject* part = GameObject::Create(name);
    part->SetLayer(kx::LayerMask::NameToLayer(layer));
    part->transform()->SetPosition(at);
    part->AddComponent<kx::CircleCollider2D>()->radius = 0.25f;
    auto* recorder = part->AddComponent<HitRecorder>();
    recorder->log = &log;
    return recorder;
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const TargetTimer& t : melee->objTargets)
      names.push_back(t.objTarget ? t.objTarget->name() : "<gone>");
    return names;
  }

  GameObject* meleeObject = nullptr;
  WeaponMelee* melee = nullptr;
  HitLog log;
};

// 0.02 s steps: the timer passes 0.25 on the 13th step after the contact, so each tick carries
// 40 x 0.26.
constexpr int kStepsPerTick = 13;
constexpr float kTickDamage = 40.0f * 0.26f;

TEST_F(WeaponMeleeTest, EachTargetTicksOnItsOwnTimerAndObstaclesAreIgnored) {
  MakeMelee();
  MakePart("A", {0.5f, 0});
  MakePart("Wall", {-0.5f, 0}, "Obstacle");
  h->Step(1);  // the contact begins after this step's physics
  ASSERT_EQ(Listed(), std::vector<std::string>{"A"});
  EXPECT_EQ(melee->damageData.masterId, 77);
  EXPECT_EQ(melee->damageData.slotId, "Slot_1");

  h->Step(6);
  MakePart("B", {0, 0.5f});
  h->Step(1);
  ASSERT_EQ(Listed(), (std::vector<std::string>{"A", "B"}));

  h->Step(kStepsPerTick - 8);
  EXPECT_TRUE(log.hits.empty());
  h->Step(1);
  ASSERT_EQ(log.hits.size(), 1u);  // A at its 13th step, B still counting
  EXPECT_EQ(log.hits[0].first, "A");
  EXPECT_NEAR(log.hits[0].second, kTickDamage, 1e-3f);
  h->Step(6);
  EXPECT_EQ(log.Count("B"), 0);
  h->Step(1);
  EXPECT_EQ(log.Count("B"), 1);
  h->Step(kStepsPerTick * 3);
  EXPECT_EQ(log.Count("A"), 4);
  EXPECT_EQ(log.Count("B"), 4);
  for (const auto& [who, damage] : log.hits) EXPECT_NEAR(damage, kTickDamage, 1e-3f) << who;
  EXPECT_EQ(log.Count("Wall"), 0);
}

TEST_F(WeaponMeleeTest, LeavingContactEndsTheTicksAndSpinTurnsClockwise) {
  MakeMelee();
  melee->rotateCheck = true;
  melee->rotateSpeed = 3;
  HitRecorder* a = MakePart("A", {0.5f, 0});
  h->Step(kStepsPerTick - 1);  // one step before A's first tick
  a->transform()->SetPosition(Vector2{5, 0});
  h->Step(1);  // the contact ends before the tick would land
  EXPECT_TRUE(melee->objTargets.empty());
  h->Step(kStepsPerTick * 2);
  EXPECT_EQ(log.Count("A"), 0);
  EXPECT_NEAR(meleeObject->transform()->rotation(), -3.0f * kStepsPerTick * 3, 1e-2f);
}

TEST_F(WeaponMeleeTest, SwitchingOffEmptiesTheList) {
  MakeMelee();
  MakePart("A", {0.5f, 0});
  h->Step(kStepsPerTick - 1);
  meleeObject->SetActive(false);
  EXPECT_TRUE(melee->objTargets.empty());
  h->Step(3);
  meleeObject->SetActive(true);
  h->Step(2);  // the contact begins anew, with its timer at 0
  ASSERT_EQ(Listed(), std::vector<std::string>{"A"});
  h->Step(kStepsPerTick - 2);
  EXPECT_EQ(log.Count("A"), 0);
  h->Step(2);
  EXPECT_EQ(log.Count("A"), 1);
}

// The walk over the list in the written order: a gone entry is removed and ends the step's
// ticks; a switched-off one is removed and the walk goes on.
TEST_F(WeaponMeleeTest, GoneAndSwitchedOffEntriesLeaveTheWalk) {
  struct Case {
    const char* what;
    bool destroy;  // else switch off
    std::vector<std::string> tickedThisStep;
  };
  const Case cases[] = {
      {"destroyed", true, {"A"}},
      {"switched off", false, {"A", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.hits.clear();
    MakeMelee(0.1f);
    // Listed by hand, away from the collider, so no contact end takes them off first.
    std::vector<kx::Ref<GameObject>> parts;
    for (const char* name : {"A", "B", "C"}) {
      parts.emplace_back(MakePart(name, {10, 10})->gameObject());
      melee->objTargets.emplace_back(parts.back());
      melee->objTargets.back().timer = 0.25f;  // every entry ticks this step
    }
    if (c.destroy) {
      kx::Object::Destroy(parts[1].Get());  // between frames: gone at once
    } else {
      parts[1]->SetActive(false);
    }
    h->Step(1);
    std::vector<std::string> ticked;
    for (const auto& hit : log.hits) ticked.push_back(hit.first);
    EXPECT_EQ(ticked, c.tickedThisStep);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "C"}));
    for (const kx::Ref<GameObject>& p : parts)
      if (p) kx::Object::Destroy(p.Get());
    kx::Object::Destroy(meleeObject);
    h->Step(1);
  }
}

// A hit that takes a target out of contact during the walk (the struck part switches itself or a
// neighbour off) must neither skip nor repeat the entries after it.
TEST_F(WeaponMeleeTest, HitsThatEndContactsDuringTheWalk) {
  struct Case {
    const char* what;
    int struck;  // the part whose hit switches `off` off
    int off;
    std::vector<std::string> ticked;  // the first tick step
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"itself", 0, 0, {"A", "B", "C"}, {"B", "C"}},
      {"an entry walked before", 1, 0, {"A", "B", "C"}, {"B", "C"}},
      {"the next entry", 0, 1, {"A", "C"}, {"A", "C"}},
      {"a later entry", 0, 2, {"A", "B"}, {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.hits.clear();
    MakeMelee();
    // One step apart, so the list holds them in this order; all tick on the same step when
    // their timers are lined up.
    std::vector<HitRecorder*> parts;
    for (const auto& [name, at] :
         {std::pair{"A", Vector2{0.5f, 0}}, std::pair{"B", Vector2{0, 0.5f}},
          std::pair{"C", Vector2{-0.5f, 0}}}) {
      parts.push_back(MakePart(name, at));
      h->Step(1);
    }
    for (TargetTimer& t : melee->objTargets) t.timer = 0;
    GameObject* off = parts[c.off]->gameObject();
    parts[c.struck]->onHit = [off] { off->SetActive(false); };
    h->Step(kStepsPerTick);
    std::vector<std::string> ticked;
    for (const auto& hit : log.hits) ticked.push_back(hit.first);
    EXPECT_EQ(ticked, c.ticked);
    EXPECT_EQ(Listed(), c.left);
    for (HitRecorder* p : parts) kx::Object::Destroy(p->gameObject());
    kx::Object::Destroy(meleeObject);
    h->Step(1);
  }
}

// On a real enemy machine: the parts the collider touches lose hit points at the first tick, not
// before.
TEST_F(WeaponMeleeTest, EnemyMachinePartsTakeTheTicks) {
  battle_test::Machine enemy = AssembleEnemy("BD_IMT_02_001", "WH_IMT_001", {"WP_IMT_001"}, 1);
  MakeMelee(0.5f);
  meleeObject->transform()->SetPosition(enemy.body->transform()->position());
  h->Step(1);
  ASSERT_FALSE(melee->objTargets.empty());
  const float body = enemy.body->GetMechaHP() + enemy.wheel->GetMechaHP();
  h->Step(kStepsPerTick - 1);
  EXPECT_EQ(enemy.body->GetMechaHP() + enemy.wheel->GetMechaHP(), body);
  h->Step(1);
  EXPECT_LT(enemy.body->GetMechaHP() + enemy.wheel->GetMechaHP(), body);
}

}  // namespace

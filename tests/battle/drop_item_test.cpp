// The drops of destroyed enemies: the normal and the boss rolls in their draw order (exact draws
// scripted, shares over many seeded kills), the pick-up templates, collection by the player's
// body only, the gains and counters, the boss-item pop-up, life and fade, and a collected
// pick-up counting once and vanishing when its tween ends.
#include "battle/drop_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "battle/enemy_entity.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody_2d.h"
#include "stage_ui/get_boss_item_pop.h"
#include "tests/battle/machine_fixture.h"

namespace {

using battle_test::Machine;
using kx::GameObject;
using kx::Vector3;

// Level 1 of the shipped drop table: weaponPercent 9, nutValue 26, upStoneValue 1, parts [1, 4).
constexpr int kLevel = 1;
// The expected amounts are written out here and not read from the table, so a change to the level
// 1 row must be repeated in these constants and in the shares below. The nuts of a boss carry the
// same value as the nut of a normal kill.
constexpr int kNutValue = 26;
constexpr int kStoneValue = 1;

/// The raw value that makes Random::Range(a, b) give `value`.
std::uint32_t Raw(int value, int a, int b) {
  const std::uint64_t span = static_cast<std::uint64_t>(b - a);
  const std::uint64_t k = static_cast<std::uint64_t>(value - a);
  return static_cast<std::uint32_t>(((k << 32) + span - 1) / span);
}

/// The raw value that makes Random::Range(-s, s) give -s (t = 0) ... s (t = 1).
std::uint32_t RawFloat(double t) {
  return static_cast<std::uint32_t>(std::llround(t * 4294967295.0));
}

// One pick-up found in the scene. The pointer does not own the item and is good only until the
// pick-up is destroyed, so a list of these is taken afresh after each roll.
struct Drop {
  std::string name;  // the template's name
  DropItem* item = nullptr;
};

// Runs the rolls on assembled machines and reads the result back from the scene. A test either
// scripts the exact raw draws or seeds the generator and counts shares. The fixture starts in a
// Chapter scene with the stage not cleared and the boss pop-up closed; tests that need another
// state set it themselves.
class DropTest : public battle_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    state->currentPlayScene = "Chapter_1_1";
    ui->objClear = GameObject::Create("Clear");
    ui->objClear->SetActive(false);
    GameObject* pop = GameObject::Create("GetBossItemPop");
    ui->getBossItemPop = pop->AddComponent<GetBossItemPop>();
    ui->getBossItemPop->objGetBossPop = GameObject::Create("Pop");
    ui->getBossItemPop->objGetBossPop->SetActive(false);
  }
  void TearDown() override {
    // The scripted source captures this fixture, so it is taken away before the base class tears
    // down. The check after it catches a roll that drew less than its test expected, which the
    // drops alone might not show.
    kx::Random::SetRawSourceForTest({});
    EXPECT_TRUE(script.empty()) << script.size() << " scripted draws left unused";
    MachineTest::TearDown();
  }

  /// The next draws take these raw values, in order.
  void Script(std::vector<std::uint32_t> raws) {
    script.assign(raws.begin(), raws.end());
    kx::Random::SetRawSourceForTest([this] {
      // A draw beyond the script fails the test but still returns a number, so the roll runs to
      // its end and an empty queue is never popped.
      if (script.empty()) {
        ADD_FAILURE() << "more draws than scripted";
        return std::uint32_t{0};
      }
      const std::uint32_t next = script.front();
      script.pop_front();
      return next;
    });
  }

  EnemyEntity* Enemy(const Machine& m) { return m.root->GetComponent<EnemyEntity>(); }

  /// Every pick-up at the scene root (where drops go without a map grid), in creation order.
  std::vector<Drop> Drops() const {
    std::vector<Drop> out;
    for (GameObject* obj : kx::SceneManager::GetActiveScene()->GetRootGameObjects())
      if (DropItem* item = obj->GetComponent<DropItem>()) {
        std::string name = obj->name();
        // Instantiated copies carry "(Clone)" after the template's name. Cutting there gives the
        // bare name; a name without the suffix is kept whole, since find then returns npos.
        name = name.substr(0, name.find("(Clone)"));
        out.push_back({name, item});
      }
    return out;
  }
  // Walks the copy that Drops() returns, so destroying objects does not disturb the loop. The
  // table tests call it after each case, because their next count must see new drops only.
  void ClearDrops() {
    for (const Drop& d : Drops()) kx::Object::Destroy(d.item->gameObject());
  }

  /// A pick-up of template `name` at `at`, as the rolls place it.
  DropItem* Place(const std::string& name, Vector3 at) {
    GameObject* obj =
        kx::Object::Instantiate(rss->GetRSSObject("Prefabs\\DropItem\\" + name), at, 0.0f);
    return obj != nullptr ? obj->GetComponent<DropItem>() : nullptr;
  }

  // The levelUpData.getMoney of this body scales the nuts collected, so tests that compare gold
  // set it themselves.
  Machine Player() {
    return AssemblePlayer("BD_KMD_02_001", "WH_KMD_001", {battle_test::Slot("C", "WP_KMD_001")});
  }

  static bool Gone(const kx::Ref<DropItem>& drop) { return !drop; }

  // Raw values still to be drawn, the next one at the front.
  std::deque<std::uint32_t> script;
};

// --- the normal-kill roll ---------------------------------------------------------------------

struct NormalCase {
  const char* what;
  bool armed;                        // the enemy carries WP_KMD_001 and WP_IMT_003
  std::vector<std::uint32_t> draws;  // a in [0, 1000), then what the branch draws
  const char* drop;                  // template name; "" for none
  const char* code;
  int parts;
  int nut;
  int upstone;
};

TEST_F(DropTest, NormalKillRollsInTheirDrawOrder) {
  // In [0, 1000) this gives 999 and in [1, 4) it gives 3, which shows that the upper end of a
  // range is not reached.
  const std::uint32_t top = 0xFFFFFFFFu;  // the highest raw value: the last value of a range
  const NormalCase cases[] = {
      {"a mod 100 = 9 is a weapon piece",
       true,
       {Raw(9, 0, 1000), Raw(0, 0, 2), Raw(1, 1, 4)},
       "DropItem_Weapon_KMD",
       "WP_KMD_001",
       1,
       0,
       0},
      {"a = 109 too; the second weapon, parts never reach the end",
       true,
       {Raw(109, 0, 1000), Raw(1, 0, 2), top},
       "DropItem_Weapon_IMT",
       "WP_IMT_003",
       3,
       0,
       0},
      {"a = 0 is a weapon piece",
       true,
       {Raw(0, 0, 1000), Raw(0, 0, 2), Raw(2, 1, 4)},
       "DropItem_Weapon_KMD",
       "WP_KMD_001",
       2,
       0,
       0},
      {"a mod 100 = 10, odd: a stone of the body's brand",
       true,
       {Raw(10, 0, 1000), Raw(1, 0, 100)},
       "DropItem_Upstone_KMD",
       "",
       0,
       0,
       kStoneValue},
      {"a = 999, even: a nut", true, {top, Raw(98, 0, 100)}, "DropItem_Nut", "", 0, kNutValue, 0},
      {"no weapons: the weapon roll takes the stone roll",
       false,
       {Raw(9, 0, 1000), Raw(99, 0, 100)},
       "DropItem_Upstone_KMD",
       "",
       0,
       0,
       kStoneValue},
      {"no weapons: or the nut roll",
       false,
       {Raw(0, 0, 1000), Raw(0, 0, 100)},
       "DropItem_Nut",
       "",
       0,
       kNutValue,
       0},
  };
  for (const NormalCase& c : cases) {
    SCOPED_TRACE(c.what);
    Machine enemy =
        c.armed ? AssembleEnemy("BD_KMD_02_001", "WH_KMD_001", {"WP_KMD_001", "WP_IMT_003"}, kLevel)
                : AssembleEnemy("BD_KMD_02_001", "WH_KMD_001", {}, kLevel);
    // Moves the enemy off the origin, so a drop left at a default position would fail the check.
    // The body's position is read after the move and before the roll.
    enemy.root->transform()->SetPosition({3, -2, 0});
    const Vector3 at = enemy.body->transform()->position();
    Script(c.draws);
    Enemy(enemy)->DropItem();
    // Checked in each case because the next Script call would overwrite a leftover unnoticed.
    EXPECT_TRUE(script.empty());
    const std::vector<Drop> drops = Drops();
    ASSERT_EQ(drops.size(), 1u);
    const DropItem* d = drops[0].item;
    EXPECT_EQ(drops[0].name, c.drop);
    EXPECT_EQ(d->item.itemcode, c.code);
    EXPECT_EQ(d->item.parts, c.parts);
    // Only a piece with a code carries the level of the enemy; stones and nuts keep level 0.
    EXPECT_EQ(d->item.level, std::string(c.code).empty() ? 0 : kLevel);
    EXPECT_EQ(d->item.exp, 0);
    EXPECT_EQ(d->nut, c.nut);
    EXPECT_EQ(d->upstone, c.upstone);
    EXPECT_FALSE(d->isBossItem);
    // At the body, no rotation, at the scene root while no map grid is open.
    EXPECT_EQ(d->transform()->parent(), nullptr);
    EXPECT_FLOAT_EQ(d->transform()->position().x, at.x);
    EXPECT_FLOAT_EQ(d->transform()->position().y, at.y);
    EXPECT_FLOAT_EQ(d->transform()->rotation(), 0.0f);
    ClearDrops();
    kx::Object::Destroy(enemy.root);
  }
}

// Checks the proportions that the scripted cases cannot show. The fixed seed makes each run draw
// the same numbers, so the tolerances need only cover the scatter of this one sample. The enemy
// survives its rolls and is used for all the kills.
TEST_F(DropTest, NormalKillSharesOverManySeededKills) {
  Machine enemy =
      AssembleEnemy("BD_IMT_02_001", "WH_IMT_001", {"WP_KMD_001", "WP_IMT_003"}, kLevel);
  h->SeedRandom(2024);
  const int kills = 4000;
  int dropped = 0;
  std::map<std::string, int> byTemplate;
  std::map<int, int> byParts;
  for (int i = 0; i < kills; ++i) {
    // The kill rolls the drop on an even draw of [0, 100): half of the kills.
    if (kx::Random::Range(0, 100) % 2 != 0) continue;
    ++dropped;
    Enemy(enemy)->DropItem();
    for (const Drop& d : Drops()) {
      ++byTemplate[d.name];
      if (d.item->eDropItemType == EDropItemType::WeaponItem) ++byParts[d.item->item.parts];
    }
    ClearDrops();
  }
  // Shares are taken of all kills, not of those that dropped. A stone thus comes to 1/2 x 90/100 x
  // 1/2 = 0.225, and so does a nut.
  const auto share = [&](int n) { return static_cast<double>(n) / kills; };
  const int weapons = byTemplate["DropItem_Weapon_KMD"] + byTemplate["DropItem_Weapon_IMT"];
  EXPECT_NEAR(share(kills - dropped), 0.5, 0.03);
  EXPECT_NEAR(share(weapons), 0.05, 0.012);  // 1/2 x (9 + 1) / 100
  EXPECT_NEAR(share(byTemplate["DropItem_Upstone_IMT"]), 0.225, 0.025);
  EXPECT_NEAR(share(byTemplate["DropItem_Nut"]), 0.225, 0.025);
  EXPECT_NEAR(static_cast<double>(byTemplate["DropItem_Weapon_IMT"]) / weapons, 0.5, 0.12);
  // The lookups above insert the four names even when nothing dropped under them, so the size
  // stays 4 only if no fifth template came up. The check on byParts below works in the same way.
  EXPECT_EQ(byTemplate.size(), 4u);  // nothing else ever drops
  // Parts from startRandPart 1 to endRandPart 4, the end excluded.
  EXPECT_GT(byParts[1], 0);
  EXPECT_GT(byParts[2], 0);
  EXPECT_GT(byParts[3], 0);
  EXPECT_EQ(byParts.size(), 3u);
}

// --- the boss roll ----------------------------------------------------------------------------

struct BossCase {
  const char* scene;
  const char* body;  // the boss body's code (its brand names the brand general)
  int a;
  int general;       // the draw in [0, 3) when a general piece is rolled; -1: not drawn
  const char* drop;  // template name; "" for no piece
  const char* code;
};

TEST_F(DropTest, BossPieceByStageKindAndRoll) {
  // The values sit on both sides of each limit. For the generals, draws 0 and 1 name the same two
  // whatever the brand, while draw 2 depends on the brand in the body's code, hence one row for
  // each brand.
  const BossCase cases[] = {
      {"Chapter_2_1", "BD_KMD_03_001", 0, -1, "DropItem_Body", "BD_KMD_03_001"},
      {"Chapter_2_1", "BD_KMD_03_001", 44, -1, "DropItem_Body", "BD_KMD_03_001"},
      {"Chapter_2_1", "BD_KMD_03_001", 45, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Chapter_2_1", "BD_KMD_03_001", 89, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Chapter_2_1", "BD_KMD_03_001", 90, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Chapter_2_1", "BD_KMD_03_001", 99, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Stage_1_2", "BD_KMD_03_001", 44, -1, "DropItem_Body", "BD_KMD_03_001"},
      {"Stage_1_2", "BD_KMD_03_001", 45, -1, "", ""},
      {"Stage_1_2", "BD_KMD_03_001", 46, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Stage_1_2", "BD_KMD_03_001", 89, -1, "DropItem_Leg", "WH_KMD_002"},
      {"Stage_1_2", "BD_KMD_03_001", 90, 0, "DropItem_General", "Mark"},
      {"Stage_1_2", "BD_KMD_03_001", 99, 1, "DropItem_General", "Stella"},
      {"Stage_1_2", "BD_KMD_03_001", 95, 2, "DropItem_General", "Megi"},
      {"Stage_1_2", "BD_IMT_03_001", 95, 2, "DropItem_General", "Redeemer"},
      {"Stage_1_2", "BD_288_03_001", 95, 2, "DropItem_General", "Amber"},
      {"Stage_1_2", "BD_SVH_03_001", 95, 2, "DropItem_General", "Duke"},
  };
  for (const BossCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.body + " a=" + std::to_string(c.a));
    state->currentPlayScene = c.scene;
    Machine boss = AssembleEnemy(c.body, "WH_KMD_002", {"WP_KMD_001"}, kLevel);
    const Vector3 at = boss.body->transform()->position();
    // Three boss nuts at the far corners and the middle, then a, the parts, the general.
    std::vector<std::uint32_t> draws = {Raw(3, 3, 7),  RawFloat(0),      RawFloat(0),
                                        RawFloat(1),   RawFloat(1),      RawFloat(0.5),
                                        RawFloat(0.5), Raw(c.a, 0, 100), Raw(2, 1, 4)};
    // The general is the last draw and is made only on a general roll. It is added just for those
    // rows, or it would stay in the queue.
    if (c.general >= 0) draws.push_back(Raw(c.general, 0, 3));
    Script(draws);
    Enemy(boss)->BossItemDrop();
    std::vector<Drop> drops = Drops();
    // Three nuts fall even when the roll gives no piece; the piece, if there is one, is the fourth
    // drop.
    ASSERT_EQ(drops.size(), std::string(c.drop).empty() ? 3u : 4u);
    // Each nut is shifted by two draws from [-1.5, 1.5], x before y, so the raw values for t = 0,
    // 1 and 0.5 put the nuts at two opposite corners and on the body.
    const float offsets[][2] = {{-1.5f, -1.5f}, {1.5f, 1.5f}, {0.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(drops[i].name, "DropItem_NutBoss");
      EXPECT_EQ(drops[i].item->nut, kNutValue);
      EXPECT_NEAR(drops[i].item->transform()->position().x, at.x + offsets[i][0], 1e-4);
      EXPECT_NEAR(drops[i].item->transform()->position().y, at.y + offsets[i][1], 1e-4);
    }
    if (drops.size() == 4) {
      const DropItem* piece = drops[3].item;
      EXPECT_EQ(drops[3].name, c.drop);
      EXPECT_EQ(piece->item.itemcode, c.code);
      EXPECT_EQ(piece->item.parts, 2);
      EXPECT_EQ(piece->item.exp, 0);
      EXPECT_TRUE(piece->isBossItem);
      EXPECT_FLOAT_EQ(piece->transform()->position().x, at.x);
    }
    ClearDrops();
    kx::Object::Destroy(boss.root);
  }
}

// The shares follow from the limits on `a`: in a Stage scene 0 to 44 is 0.45, 46 to 89 is 0.44, 90
// to 99 is 0.10 and the single value 45 is 0.01. In a Chapter scene the wheel takes 45 to 99,
// which is 0.55.
TEST_F(DropTest, BossSharesOverManySeededKills) {
  struct Expect {
    const char* scene;
    double body, wheel, general, none;
  };
  const Expect kinds[] = {{"Chapter_3_4", 0.45, 0.55, 0.0, 0.0},
                          {"Stage_2_1", 0.45, 0.44, 0.10, 0.01}};
  Machine boss = AssembleEnemy("BD_SVH_03_001", "WH_SVH_001", {}, kLevel);
  for (const Expect& e : kinds) {
    SCOPED_TRACE(e.scene);
    state->currentPlayScene = e.scene;
    // Seeded again for each kind of scene, so the result of one does not depend on how many
    // numbers the other drew.
    h->SeedRandom(77);
    const int kills = 3000;
    std::map<std::string, int> pieces;
    std::map<std::string, int> generals;
    std::map<int, int> nutCounts;
    for (int i = 0; i < kills; ++i) {
      Enemy(boss)->BossItemDrop();
      int nuts = 0;
      // Stays "none" when the kill left only nuts, so kills without a piece are counted like a
      // template of their own.
      std::string piece = "none";
      for (const Drop& d : Drops()) {
        if (d.name == "DropItem_NutBoss") {
          ++nuts;
          continue;
        }
        piece = d.name;
        if (d.name == "DropItem_General") ++generals[d.item->item.itemcode];
      }
      ++pieces[piece];
      ++nutCounts[nuts];
      ClearDrops();
    }
    const auto share = [&](const std::string& key) {
      return static_cast<double>(pieces[key]) / kills;
    };
    EXPECT_NEAR(share("DropItem_Body"), e.body, 0.03);
    EXPECT_NEAR(share("DropItem_Leg"), e.wheel, 0.03);
    EXPECT_NEAR(share("DropItem_General"), e.general, 0.015);
    EXPECT_NEAR(share("none"), e.none, 0.006);
    // A tolerance would let a rare general or an empty roll pass, so where the share is 0 the
    // counts must be exactly 0.
    if (e.general == 0.0) {
      EXPECT_EQ(pieces["DropItem_General"], 0);
      EXPECT_EQ(pieces["none"], 0);
    } else {
      // Uniform among "Mark", "Stella" and the brand's general.
      EXPECT_EQ(generals.size(), 3u);
      for (const char* g : {"Mark", "Stella", "Duke"})
        EXPECT_NEAR(static_cast<double>(generals[g]) / pieces["DropItem_General"], 1.0 / 3, 0.08)
            << g;
    }
    // 3 to 6 boss nuts, never 7.
    for (int n = 3; n <= 6; ++n) EXPECT_GT(nutCounts[n], 0) << n;
    EXPECT_EQ(nutCounts.size(), 4u);
  }
}

// Mark is given only when firstAdventureBoosKill is set and firstMarkPieceDrop is not. The
// scripted a = 0 and 2 parts would give the body piece, so the first case shows the gift replacing
// the roll and the other two show the plain roll, each with one flag changed.
TEST_F(DropTest, FirstDungeonBossGivesThirtyPartsOfMarkThenRollsNormally) {
  struct Case {
    bool adventureKill, markDropped;
    const char* code;  // with a = 0 a normal roll gives the body piece
    int parts;
  };
  const Case cases[] = {{true, false, "Mark", 30},
                        {true, true, "BD_KMD_03_001", 2},
                        {false, false, "BD_KMD_03_001", 2}};
  state->currentPlayScene = "Stage_1_1";
  Machine boss = AssembleEnemy("BD_KMD_03_001", "WH_KMD_002", {}, kLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    state->user.firstExample.firstAdventureBoosKill = c.adventureKill;
    state->user.firstExample.firstMarkPieceDrop = c.markDropped;
    Script({Raw(3, 3, 7), 0, 0, 0, 0, 0, 0, Raw(0, 0, 100), Raw(2, 1, 4)});
    Enemy(boss)->BossItemDrop();
    const std::vector<Drop> drops = Drops();
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[3].name, c.parts == 30 ? "DropItem_General" : "DropItem_Body");
    EXPECT_EQ(drops[3].item->item.itemcode, c.code);
    EXPECT_EQ(drops[3].item->item.parts, c.parts);
    EXPECT_TRUE(drops[3].item->isBossItem);
    // Giving the piece sets the flag, which is what keeps the gift from coming twice; a plain roll
    // leaves the flag as it was.
    EXPECT_EQ(state->user.firstExample.firstMarkPieceDrop, c.adventureKill || c.markDropped);
    ClearDrops();
  }
}

TEST_F(DropTest, NothingDropsInTutorialsOrWithoutADropRow) {
  Machine enemy = AssembleEnemy("BD_KMD_02_001", "WH_KMD_001", {"WP_KMD_001"}, kLevel);
  stage->isTutorialScene = true;
  Enemy(enemy)->DropItem();
  Enemy(enemy)->BossItemDrop();
  EXPECT_TRUE(Drops().empty());

  stage->isTutorialScene = false;
  // The level is changed on the finished enemy, so the machine itself is built with level 1 and
  // only the search for the drop row fails. The error is announced to the harness before the calls
  // that raise it.
  Enemy(enemy)->entityLevel = 9999;
  h->ExpectError("no DropItemInfo for enemy level 9999");
  Enemy(enemy)->DropItem();
  Enemy(enemy)->BossItemDrop();
  EXPECT_TRUE(Drops().empty());
}

// --- the templates ----------------------------------------------------------------------------

TEST_F(DropTest, EveryDropTemplateCarriesItsKindAndTheExplosionLoadsForBothSides) {
  std::map<std::string, EDropItemType> expected = {
      {"DropItem_Nut", EDropItemType::Nut},
      {"DropItem_NutBoss", EDropItemType::Nut},
      {"DropItem_Body", EDropItemType::BodyItem},
      {"DropItem_Leg", EDropItemType::WheelItem},
      {"DropItem_General", EDropItemType::General},
      {"DropItem_Upstone_KMD", EDropItemType::Upstone_KMD},
      {"DropItem_Upstone_IMT", EDropItemType::Upstone_IMT},
      {"DropItem_Upstone_288", EDropItemType::Upstone_288},
      {"DropItem_Upstone_SVH", EDropItemType::Upstone_SVH}};
  for (const char* brand : {"KMD", "IMT", "288", "SVH"})
    expected[std::string("DropItem_Weapon_") + brand] = EDropItemType::WeaponItem;
  for (const auto& [name, type] : expected) {
    SCOPED_TRACE(name);
    DropItem* drop = Place(name, {0, 0, 0});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->eDropItemType, type);
    EXPECT_FLOAT_EQ(drop->lifeTime, 20.0f);
    EXPECT_TRUE(drop->itemSprite && drop->itemGlow);
    EXPECT_FALSE(drop->anims.empty());
    EXPECT_EQ(drop->gameObject()->layer(), kx::LayerMask::NameToLayer("PickUp"));
  }
  for (const char* path :
       {"Prefabs\\Effect\\FX_Explosion", "Prefabs\\Effect\\Not_Used\\FX_Explosion"})
    EXPECT_TRUE(rss->GetRSSObject(path)) << path;
}

// --- collection -------------------------------------------------------------------------------

struct GainCase {
  const char* what;
  const char* scene;
  const char* drop;
  int amount;  // nut or upstone
  float getMoney;
  std::int64_t gold, kmd, imt, s288, svh;
  std::int32_t nutGet, stoneGet;
};

TEST_F(DropTest, CollectedAmountsGoIntoTheStageGainsAndCounters) {
  const GainCase cases[] = {
      {"a nut of 7 with getMoney 1.5 adds 10", "Chapter_1_1", "DropItem_Nut", 7, 1.5f, 10, 0, 0, 0,
       0, 10, 0},
      {"a stone of 5 in a Stage scene adds 10", "Stage_1_1", "DropItem_Upstone_KMD", 5, 1, 0, 10, 0,
       0, 0, 0, 10},
      {"a stone of 5 in a Chapter scene adds 5", "Chapter_1_1", "DropItem_Upstone_KMD", 5, 1, 0, 5,
       0, 0, 0, 0, 5},
      {"IMT stones", "Chapter_1_1", "DropItem_Upstone_IMT", 3, 1, 0, 0, 3, 0, 0, 0, 3},
      {"288 stones", "Chapter_1_1", "DropItem_Upstone_288", 3, 1, 0, 0, 0, 3, 0, 0, 3},
      {"SVH stones", "Chapter_1_1", "DropItem_Upstone_SVH", 3, 1, 0, 0, 0, 0, 3, 0, 3},
  };
  Machine player = Player();
  for (const GainCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Player and stage UI serve all the cases, so gains and counters start again from zero in
    // each.
    ui->playingGetItem = {};
    ui->questCount = {};
    state->currentPlayScene = c.scene;
    player.body->levelUpData.getMoney = c.getMoney;
    DropItem* drop = Place(c.drop, player.body->transform()->position());
    // Both amounts are set on purpose: the kind of the pick-up must choose one and leave the other
    // out of the gains.
    drop->nut = drop->upstone = c.amount;
    h->Step(2);
    EXPECT_TRUE(drop->isAction);
    EXPECT_EQ(ui->playingGetItem.gold, c.gold);
    EXPECT_EQ(ui->playingGetItem.brandValue_KMD, c.kmd);
    EXPECT_EQ(ui->playingGetItem.brandValue_IMT, c.imt);
    EXPECT_EQ(ui->playingGetItem.brandValue_288, c.s288);
    EXPECT_EQ(ui->playingGetItem.brandValue_SVH, c.svh);
    EXPECT_EQ(ui->questCount.nutGet, c.nutGet);
    EXPECT_EQ(ui->questCount.stoneGet, c.stoneGet);
    EXPECT_TRUE(ui->playingGetItem.getItemCode.empty());
    ClearDrops();
  }
}

// The gains are not reset between pieces, as the test is about how they add up. The body piece
// comes twice, 2 + 3 = 5 parts under one entry, and the list keeps the order of the first finds.
// Its second pick-up is no boss piece and so is not announced.
TEST_F(DropTest, CollectedPiecesListOnceAndOnlyBossPiecesAnnounce) {
  struct Piece {
    const char* drop;
    const char* code;
    int parts;
    bool boss;
  };
  const Piece pieces[] = {{"DropItem_Body", "BD_KMD_03_001", 2, true},
                          {"DropItem_Weapon_IMT", "WP_IMT_003", 1, false},
                          {"DropItem_Body", "BD_KMD_03_001", 3, false},
                          {"DropItem_General", "Mark", 30, true},
                          {"DropItem_Leg", "WH_KMD_002", 1, true},
                          // A weapon piece is never announced.
                          {"DropItem_Weapon_IMT", "WP_IMT_003", 2, true}};
  Machine player = Player();
  std::vector<std::string> announced;
  for (const Piece& p : pieces) {
    InvenItem info;
    info.itemcode = p.code;
    info.parts = p.parts;
    info.level = 4;
    DropItem* drop = Place(p.drop, player.body->transform()->position());
    drop->SetInvenItem(info);
    drop->isBossItem = p.boss;
    h->Step(2);
    // The pop-up holds the stage until its close button.
    GetBossItemPop* pop = ui->getBossItemPop.Get();
    if (pop->objGetBossPop->activeSelf()) {
      EXPECT_TRUE(ui->gamePause) << p.code;
      announced.push_back(p.code);
      // Closing the pop-up ends the pause it began; without this the stage would still be paused
      // when the next piece is placed.
      pop->ClosePop();
    }
    ClearDrops();
  }
  EXPECT_EQ(ui->playingGetItem.getItemCode,
            (std::vector<std::string>{"BD_KMD_03_001", "WP_IMT_003", "Mark", "WH_KMD_002"}));
  EXPECT_EQ(ui->playingGetItem.dicGetItemsCode["BD_KMD_03_001"], 5);
  EXPECT_EQ(ui->playingGetItem.dicGetItemsCode["WP_IMT_003"], 3);
  EXPECT_EQ(ui->playingGetItem.dicGetItemsCode["Mark"], 30);
  EXPECT_EQ(ui->playingGetItem.dicGetItemsCode["WH_KMD_002"], 1);
  EXPECT_EQ(announced, (std::vector<std::string>{"BD_KMD_03_001", "Mark", "WH_KMD_002"}));
  EXPECT_FALSE(ui->gamePause);  // the pop-up closed again
}

// The layers already keep an enemy's body from touching a pick-up, as the assertion makes sure.
// Two cases therefore put an enemy body and a plain collider on the player's layer, where the
// touch does happen and the pick-up itself must refuse it.
TEST_F(DropTest, OnlyThePlayersBodyCollects) {
  ASSERT_FALSE(kx::PhysicsSettings::LayersCollide(kx::LayerMask::NameToLayer("PickUp"),
                                                  kx::LayerMask::NameToLayer("EnemyBody")));
  struct Case {
    const char* what;
    const char* toucher;  // "player", "enemy" or "plain"
    const char* layer;    // "" keeps the toucher's own
    bool cleared;
    bool collects;
  };
  const Case cases[] = {
      {"the player's body", "player", "", false, true},
      {"the hidden player's body", "player", "Invisible", false, true},
      {"the player's body once the stage is cleared", "player", "", true, false},
      {"an enemy body", "enemy", "", false, false},
      {"an enemy body on the player's body layer", "enemy", "PlayerBody", false, false},
      {"a collider that is no machine body", "plain", "PlayerBody", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string who = c.toucher;
    Machine machine;
    GameObject* toucher = nullptr;
    if (who == "player") {
      machine = Player();
      toucher = machine.body->gameObject();
    } else if (who == "enemy") {
      machine = AssembleEnemy("BD_KMD_02_001", "WH_KMD_001", {}, kLevel);
      toucher = machine.body->gameObject();
    } else {
      toucher = GameObject::Create("Crate");
      toucher->AddComponent<kx::CircleCollider2D>()->radius = 0.5f;
      // Kinematic, so the crate takes part in contacts but does not fall away from the pick-up.
      toucher->AddComponent<kx::Rigidbody2D>()->bodyType = kx::RigidbodyType2D::Kinematic;
    }
    const int originalLayer = toucher->layer();
    if (c.layer[0] != '\0') toucher->SetLayer(kx::LayerMask::NameToLayer(c.layer));
    ui->objClear->SetActive(c.cleared);
    ui->playingGetItem = {};
    if (machine.body != nullptr) machine.body->levelUpData.getMoney = 1;
    DropItem* drop = Place("DropItem_Nut", toucher->transform()->position());
    drop->nut = 4;
    h->Step(3);
    EXPECT_EQ(drop->isAction, c.collects);
    EXPECT_EQ(ui->playingGetItem.gold, c.collects ? 4 : 0);
    toucher->SetLayer(originalLayer);
    ClearDrops();
    // A crate case has no machine and its root stays null, so the crate itself is destroyed. The
    // step that follows clears this case away before the next toucher is built.
    kx::Object::Destroy(machine.root != nullptr ? machine.root : toucher);
    h->Step(1);
  }
}

TEST_F(DropTest, ACollectedPickUpCountsOnceAndVanishesWhenItsTweenEnds) {
  Machine player = Player();
  state->currentPlayScene = "Stage_1_1";
  const Vector3 at = player.body->transform()->position();
  // Held by a Ref because the pick-up is destroyed during the test; the Ref then reads as empty,
  // where a plain pointer would dangle.
  const kx::Ref<DropItem> drop = Place("DropItem_Upstone_KMD", at);
  drop->upstone = 5;
  h->Step(2);
  ASSERT_TRUE(drop->isAction);
  EXPECT_EQ(ui->playingGetItem.brandValue_KMD, 10);
  // A second touch while the tween plays: doubled again as written, credited no more.
  drop->transform()->SetPosition(at + Vector3{5, 0, 0});
  h->Step(2);
  drop->transform()->SetPosition(at);
  h->Step(2);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->upstone, 20);
  EXPECT_EQ(ui->playingGetItem.brandValue_KMD, 10);
  EXPECT_EQ(ui->questCount.stoneGet, 10);
  // Gone once the collection tween (0.35 s) has ended, long before its life would end.
  EXPECT_TRUE(h->RunUntil([&] { return Gone(drop); }, 30));
  EXPECT_EQ(ui->playingGetItem.brandValue_KMD, 10);
}

// Over the last 3 seconds of its 20 the alpha is the life left divided by 3: at 17.5 s it is 2.5 /
// 3 = 0.8333 and at 19.5 s it is 0.5 / 3 = 0.1667. One step of 0.02 s changes it by 0.0067, which
// is the tolerance used.
TEST_F(DropTest, APickUpLeftAloneFadesOverItsLastThreeSecondsAndGoes) {
  const kx::Ref<DropItem> drop = Place("DropItem_Nut", {20, 20, 0});
  const kx::Color sprite = drop->itemSprite->color;
  const kx::Color glow = drop->itemGlow->color;
  ASSERT_FLOAT_EQ(sprite.a, 1.0f);
  ASSERT_FLOAT_EQ(glow.a, 1.0f);
  struct Mark {
    float seconds;
    float alpha;
  };
  const Mark marks[] = {{0.5f, 1.0f},  {16.9f, 1.0f},    {17.5f, 0.8333f},
                        {18.5f, 0.5f}, {19.5f, 0.1667f}, {19.9f, 0.0333f}};
  float done = 0;
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.seconds);
    // The marks are times since the start, so only the difference from the last mark is run.
    Seconds(m.seconds - done);
    done = m.seconds;
    ASSERT_TRUE(drop);
    // One step (0.02 s) of slack: the first step may come before or after the pick-up's first.
    EXPECT_NEAR(drop->itemSprite->color.a, m.alpha, 0.0067f + 1e-4f);
    EXPECT_FLOAT_EQ(drop->itemGlow->color.a, drop->itemSprite->color.a);
    EXPECT_FLOAT_EQ(drop->itemSprite->color.r, sprite.r);  // the colour itself kept
    EXPECT_FLOAT_EQ(drop->itemGlow->color.g, glow.g);
  }
  // Still there while its life lasts; destroyed one step after it has run out.
  int steps = 0;
  // About five steps remain after 19.9 s. The limit of 20 ends the loop if the life never runs
  // out, and the checks after it then fail.
  while (drop && drop->lifeTime >= 0 && steps < 20) {
    h->Step(1);
    ++steps;
  }
  ASSERT_TRUE(drop);
  EXPECT_GE(done + 0.02f * static_cast<float>(steps), 19.97f);
  EXPECT_FLOAT_EQ(drop->itemSprite->color.a, 0.0f);
  h->Step(1);
  EXPECT_FALSE(drop);
}

// Life counts down only while the pick-up is active in its hierarchy. The first 50 steps take 1
// second from the 20; the 30 seconds hidden are longer than the 19 left, so a life that ran on
// would have ended the pick-up.
TEST_F(DropTest, APickUpUnderAClosedSectorKeepsItsLife) {
  GameObject* sector = GameObject::Create("Sector");
  DropItem* drop = Place("DropItem_Nut", {0, 0, 0});
  drop->transform()->SetParent(sector->transform());
  h->Step(50);
  const float life = drop->lifeTime;
  EXPECT_NEAR(life, 19.0f, 0.03f);
  sector->SetActive(false);
  h->Step(1500);  // 30 s hidden
  sector->SetActive(true);
  EXPECT_FLOAT_EQ(drop->lifeTime, life);
}

}  // namespace

// The shipped shots: every projectile, muzzle, impact and tracer key a weapon row names is an
// entry of the weapon pool category, whose templates build into what the battle takes from them;
// the resources a flight creates by path exist.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "battle/bullet_trailer.h"
#include "battle/target_point.h"
#include "battle/weapon_projectile.h"
#include "engine/core/layer_mask.h"
#include "engine/io/resources.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody_2d.h"
#include "foundation/pools/basic_particle.h"
#include "foundation/pools/kx_object_category.h"
#include "foundation/pools/splash_image.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/template_loader.h"
#include "tests/support/harness.h"

namespace {

// Checks shipped weapon content against what the battle code needs from it. The fixture loads the
// resource tables and flattens the weapon pool category into a map from key to template; the tests
// then follow keys from player and enemy weapon rows to those templates and inspect their
// components. Two further tests cover the effects loaded by path and the collision matrix between
// shot layers and the rest.
class ProjectileContent : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::Resources::SetRoot({});
    // A fatal failure in SetUp keeps the test body from running on half-loaded tables.
    ASSERT_TRUE(rss.LoadAll());
    kx::Ref<kx::GameObject> category = TemplateLoader::Load("Prefabs/Pool/Pool_Weapon");
    ASSERT_TRUE(category);
    const KxObjectCategory* table = category->GetComponent<KxObjectCategory>();
    ASSERT_NE(table, nullptr);
    for (const ObjectInfo& entry : table->PoolTable) {
      // Checked before the map is written: a repeated key would silently replace the earlier
      // template and hide the duplicate.
      EXPECT_FALSE(pool.contains(entry.KeyName)) << "key listed twice: " << entry.KeyName;
      EXPECT_TRUE(entry.Prefab) << entry.KeyName << " has no template";
      EXPECT_GT(entry.Count, 0) << entry.KeyName;
      pool[entry.KeyName] = entry.Prefab;
    }
  }

  // Returns a borrowed pointer that the pool map keeps alive, or null for an unknown key, so
  // callers assert before using it.
  kx::GameObject* Entry(const std::string& key) {
    const auto it = pool.find(key);
    return it != pool.end() ? it->second.Get() : nullptr;
  }

  // Declared first, so it is constructed before the resource manager and the templates and
  // destroyed after them.
  kx::test::Harness h;
  ResourceManager rss;
  std::map<std::string, kx::Ref<kx::GameObject>> pool;
};

TEST_F(ProjectileContent, EveryKeyARowNamesIsAPoolEntryOfItsKind) {
  // Ties a weapon table to the owner and layer its projectiles must carry, so one loop checks both
  // sides.
  struct Side {
    const WeaponDataInfo& rows;
    EOwner owner;
    const char* layer;
  };
  const Side sides[] = {{rss.weaponDataInfo, EOwner::Player, "ProjectileP"},
                        {rss.enemyWeaponDataInfo, EOwner::AI, "ProjectileE"}};
  std::set<std::string> projectiles;
  for (const Side& side : sides) {
    for (const WeaponData& row : side.rows.weaponDataList) {
      // The weapon types that launch a projectile. The comparison below works both ways: a row of
      // these types must name a key, and a row of any other type must leave it empty.
      const bool fires = row.eWeaponType == EWeaponType::Pistol ||
                         row.eWeaponType == EWeaponType::MachineGun ||
                         row.eWeaponType == EWeaponType::Missile ||
                         row.eWeaponType == EWeaponType::GuidedMissile ||
                         row.eWeaponType == EWeaponType::HighAngleCannon;
      EXPECT_EQ(fires, !row.projectileKey.empty()) << row.itemCode;
      if (!row.projectileKey.empty()) {
        const kx::GameObject* t = Entry(row.projectileKey);
        // Fatal, because the checks that follow dereference the template.
        ASSERT_NE(t, nullptr) << row.itemCode << " fires " << row.projectileKey;
        const auto* shot = t->GetComponent<WeaponProjectile>();
        ASSERT_NE(shot, nullptr) << row.projectileKey;
        // A projectile's side is its template's: layer, owner and the parts a splash looks for.
        EXPECT_EQ(shot->eOwner, side.owner) << row.projectileKey;
        EXPECT_EQ(t->layer(), kx::LayerMask::NameToLayer(side.layer)) << row.projectileKey;
        // The two bodies swap with the side: for a player shot ownBody is PlayerBody and otherBody
        // is EnemyBody, so the mask must hold the second and not the first.
        const int ownBody =
            kx::LayerMask::NameToLayer(side.owner == EOwner::Player ? "PlayerBody" : "EnemyBody");
        const int otherBody =
            kx::LayerMask::NameToLayer(side.owner == EOwner::Player ? "EnemyBody" : "PlayerBody");
        EXPECT_TRUE(shot->targetMask.Contains(otherBody)) << row.projectileKey;
        EXPECT_FALSE(shot->targetMask.Contains(ownBody)) << row.projectileKey;
        EXPECT_TRUE(shot->obstacleMask.Contains(kx::LayerMask::NameToLayer("Obstacle")));
        const auto* body = t->GetComponent<kx::Rigidbody2D>();
        ASSERT_NE(body, nullptr) << row.projectileKey;
        // A dynamic body with no gravity is moved by the physics step without being pulled off its
        // path, and frozen rotation keeps contacts from spinning it.
        EXPECT_EQ(body->bodyType, kx::RigidbodyType2D::Dynamic) << row.projectileKey;
        EXPECT_EQ(body->gravityScale, 0.0f) << row.projectileKey;
        EXPECT_TRUE(body->freezeRotation) << row.projectileKey;
        EXPECT_NE(t->GetComponent<kx::Collider2D>(), nullptr) << row.projectileKey;
        projectiles.insert(row.projectileKey);
      }
      // Both effect keys are optional; a key that is given must lead to a template with a
      // BasicParticle.
      for (const std::string& effect : {row.muzzleEffectKey, row.impactEffectKey}) {
        if (effect.empty()) continue;
        const kx::GameObject* t = Entry(effect);
        ASSERT_NE(t, nullptr) << row.itemCode << " shows " << effect;
        EXPECT_NE(t->GetComponent<BasicParticle>(), nullptr) << effect;
      }
      if (!row.tracerKey.empty()) {
        const kx::GameObject* t = Entry(row.tracerKey);
        ASSERT_NE(t, nullptr) << row.itemCode << " traces " << row.tracerKey;
        const auto* tracer = t->GetComponent<BulletTrailer>();
        ASSERT_NE(tracer, nullptr) << row.tracerKey;
        // Having the component is not enough: its tr reference must also have been filled in when
        // the template was built.
        EXPECT_TRUE(tracer->tr) << row.tracerKey;
      }
    }
  }
  // Player and enemy rows never share a projectile.
  for (const WeaponData& row : rss.weaponDataInfo.weaponDataList)
    for (const WeaponData& enemy : rss.enemyWeaponDataInfo.weaponDataList)
      if (!row.projectileKey.empty()) {
        // The player key is known to be non-empty here, so an enemy row without a projectile can
        // never match it.
        EXPECT_NE(row.projectileKey, enemy.projectileKey);
      }
  // Guards against empty tables, with which the loops above would pass without checking anything.
  EXPECT_FALSE(projectiles.empty());
  // Looked up by a literal key, so it is checked whether or not a row names it.
  ASSERT_NE(Entry("BulletImpact_Anti"), nullptr);
  EXPECT_NE(Entry("BulletImpact_Anti")->GetComponent<BasicParticle>(), nullptr);
}

TEST_F(ProjectileContent, TheResourcesAFlightMakesExist) {
  for (const char* path :
       {"Prefabs\\Effect\\Use\\TargetPoint", "Prefabs\\Effect\\Use\\TargetPointP"}) {
    // The local reference holds the template while the marker pointer taken from it is in use.
    kx::Ref<kx::GameObject> t = rss.GetRSSObject(path);
    ASSERT_TRUE(t) << path;
    const TargetPoint* marker = t->GetComponent<TargetPoint>();
    ASSERT_NE(marker, nullptr) << path;
    EXPECT_TRUE(marker->lineRenderer) << path;
  }
  // The splash image has one template per path, and either must carry the component itself, not
  // merely load.
  for (const char* path :
       {"Prefabs\\Effect\\Use\\SplashImage", "Prefabs\\Effect\\Use\\SplashImageE"}) {
    kx::Ref<kx::GameObject> t = rss.GetRSSObject(path);
    ASSERT_TRUE(t) << path;
    EXPECT_NE(t->GetComponent<SplashImage>(), nullptr) << path;
  }
}

// Each side's shots touch the walls and the other side's parts and nothing else; shells arc over
// everything and burst only where they land.
TEST_F(ProjectileContent, ShotsTouchWallsAndTheOtherSidesPartsOnly) {
  // Done before the first collision query, so the answers come from freshly loaded settings.
  kx::PhysicsSettings::Reload();
  const std::set<std::string> playerSide = {"PlayerBody",  "PlayerWeapon", "Player",
                                            "PlayerWheel", "PlayerShield", "Drone"};
  const std::set<std::string> enemySide = {"EnemyBody", "EnemyWheel", "EnemyWeapon", "EnemyShield"};
  struct Case {
    const char* layer;
    std::set<std::string> touches;
  };
  // Each shot's expected set is the opposite side plus the walls: four enemy layers and Obstacle
  // make five names for ProjectileP, six player layers and Obstacle make seven for ProjectileE.
  std::set<std::string> enemyAndWalls = enemySide, playerAndWalls = playerSide;
  enemyAndWalls.insert("Obstacle");
  playerAndWalls.insert("Obstacle");
  // The high-angle layers expect an empty set, so even a collision with Obstacle fails the test.
  const Case cases[] = {{"ProjectileP", enemyAndWalls},
                        {"ProjectileE", playerAndWalls},
                        {"ProjectileP_HighAngle", {}},
                        {"ProjectileE_HighAngle", {}}};
  for (const Case& c : cases) {
    const int shot = kx::LayerMask::NameToLayer(c.layer);
    // A name that is not a layer gives a negative index, which must not reach the collision
    // lookup.
    ASSERT_GE(shot, 0) << c.layer;
    std::set<std::string> touched;
    for (int other = 0; other < kx::LayerMask::kLayerCount; ++other) {
      const std::string name = kx::LayerMask::LayerToName(other);
      // Unnamed slots are skipped, as there is no name to compare them by.
      if (!name.empty() && kx::PhysicsSettings::LayersCollide(shot, other)) touched.insert(name);
    }
    // The engine's own first layers (Default, UI, ...) hold no battle objects.
    for (const char* engineLayer : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI"})
      touched.erase(engineLayer);
    // Comparing whole sets catches both a missing contact and an extra one: ProjectileP touching
    // PlayerBody fails just as one passing through EnemyShield does.
    EXPECT_EQ(touched, c.touches) << c.layer;
  }
}

}  // namespace

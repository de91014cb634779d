// The stage map on a small map of its own: three sectors under one grid (A opens first, B lies
// behind a wall, C has no walls), warp, boss, portal, repair and treasure tiles, the world-map
// pages, and the shipped player machine stepping on and off tiles.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/boss_state_check.h"
#include "battle/enemy.h"
#include "battle/functional_tile.h"
#include "battle/game_grid.h"
#include "battle/grid_sector.h"
#include "battle/portal.h"
#include "battle/portal_data.h"
#include "battle/spawn_point.h"
#include "battle/stage_interface.h"
#include "battle/zone.h"
#include "battle/zone_data.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/layer_mask.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/io/clock.h"
#include "engine/nav/grid_graph.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/text_mesh.h"
#include "engine/text/format.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "stage_ui/box_item.h"
#include "stage_ui/treasure_open_pop.h"
#include "state/in_app_manager.h"
#include "tests/battle/machine_fixture.h"

namespace {

using battle_test::Machine;
using battle_test::MachineTest;

constexpr const char* kZoneKey = "Chapter_Test";

const char* UseState(EFunctionalTile kind) {
  switch (kind) {
    case EFunctionalTile::Warp:
      return "UsingObject_Warpgate_Active";
    case EFunctionalTile::Portal:
      return "UsingObject_Portal_Active";
    case EFunctionalTile::Healing:
      return "UsingObject_Repair_Active";
    case EFunctionalTile::BaseCamp:
      return "UsingObject_Camp_Active";
    case EFunctionalTile::Treasure:
      return "UsingObject_Treasure_Active";
    case EFunctionalTile::Boss:
      return "UsingObject_Boss_Active";
  }
  return "";
}

// Idle until "Active", then the kind's use animation (0.5 s), back to idle when "Active" goes.
std::shared_ptr<const kx::AnimatorController> TileController(EFunctionalTile kind) {
  const std::string use = UseState(kind);
  const nlohmann::json doc = {
      {"defaultState", "Idle"},
      {"parameters",
       {{{"name", "Active"}, {"type", "bool"}}, {{"name", "First"}, {"type", "bool"}}}},
      {"states",
       {{{"name", "Idle"}, {"length", 1.0}, {"loop", true}}, {{"name", use}, {"length", 0.5}}}},
      {"transitions",
       {{{"from", "Idle"}, {"to", use}, {"conditions", {{{"param", "Active"}, {"is", true}}}}},
        {{"from", use}, {"to", "Idle"}, {"conditions", {{{"param", "Active"}, {"is", false}}}}}}}};
  return kx::AnimatorController::FromJson(doc, "tile.json");
}

kx::GameObject* Child(kx::GameObject* parent, const std::string& name, kx::Vector2 at = {}) {
  kx::GameObject* obj = kx::GameObject::Create(name);
  obj->transform()->SetParent(parent != nullptr ? parent->transform() : nullptr);
  obj->transform()->SetPosition({at.x, at.y, 0});
  return obj;
}

kx::BoxCollider2D* Wall(kx::GameObject* sector, const std::string& name, kx::Vector2 at,
                        kx::Vector2 size) {
  kx::GameObject* wall = Child(sector, name, at);
  wall->SetLayer(kx::LayerMask::NameToLayer("Obstacle"));
  auto* box = wall->AddComponent<kx::BoxCollider2D>();
  box->size = size;
  return box;
}

/// Answers the stage interface's panels as a player would, one frame after they open, and counts
/// what it saw: "OpenHealAdsPop", "PortalViewWorldMap <n>", "TreasureOpen", "SelectPortal <n>",
/// "HealPlayer".
class PanelAnswers final : public kx::Component {
 public:
  /// Portal chosen on a world map opened by a portal tile (-1: closed without travel).
  int worldMapPortal = 2;
  /// The repair offer is answered as a subscriber (a repair) or by a video that pays nothing.
  bool healRepairs = true;
  std::map<std::string, int> seen;
  /// The treasure panel's shown rows as the last box showed them: each card's picture and count.
  std::vector<std::string> lastBoxItems;

  int Count(const std::string& what) const {
    const auto it = seen.find(what);
    return it != seen.end() ? it->second : 0;
  }

 protected:
  void Update() override {
    GameUI* ui = GameUI::instance.Get();
    if (ui == nullptr) return;
    if (Shown(ui->objWorldMap) && !mapOpen_) {
      seen["PortalViewWorldMap " + std::to_string(ui->nowPortalNum)] += 1;
      if (worldMapPortal >= 0) seen["SelectPortal " + std::to_string(worldMapPortal)] += 1;
      if (worldMapPortal >= 0) ui->SelectPortal(worldMapPortal);
      if (Shown(ui->objWorldMap)) ui->MiniMap();
    }
    mapOpen_ = Shown(ui->objWorldMap);
    if (Shown(ui->objHealAds)) {
      seen["OpenHealAdsPop"] += 1;
      if (InAppManager* iap = Core::IAP()) iap->warhornSubscribe = healRepairs;
      if (healRepairs) seen["HealPlayer"] += 1;
      ui->HealAdsView();
    }
    if (Shown(ui->objTreasureOpen)) {
      seen["TreasureOpen"] += 1;
      lastBoxItems.clear();
      if (const auto* pop = ui->objTreasureOpen->GetComponent<TreasureOpenPop>())
        for (const kx::Ref<kx::GameObject>& row : pop->objBoxItem)
          if (Shown(row))
            if (const BoxItem* card = row->GetComponent<BoxItem>())
              lastBoxItems.push_back(card->uiImage->sprite + " " + card->uiCount->text);
      ui->TreasureClose();
    }
  }

 private:
  static bool Shown(const kx::Ref<kx::GameObject>& obj) { return obj && obj->activeSelf(); }
  bool mapOpen_ = false;
};
KX_COMPONENT(PanelAnswers);

struct MapOptions {
  bool startSector = true;
  bool tutorial = false;
  /// Portal the world map chooses when a portal tile opens it (-1: none).
  int worldMapPortal = 2;
};

class MapTest : public MachineTest {
 protected:
  void SetUp() override { StartMap({}); }

  void StartMap(MapOptions options) {
    MachineTest::SetUp();
    core->isCoreReady = true;
    stage->isTutorialScene = options.tutorial;
    ui->uiGold = kx::GameObject::Create("Nut")->AddComponent<kx::Text>();
    for (auto field : {&GameUI::objHealAds, &GameUI::objMiniMap}) {
      ui->*field = kx::GameObject::Create("Panel");
      (ui->*field)->SetActive(false);
    }
    iap = kx::GameObject::Find("Boot")->AddComponent<InAppManager>();
    core->managerDic[std::type_index(typeid(InAppManager))] = iap;
    answers = kx::GameObject::Create("Player's answers")->AddComponent<PanelAnswers>();
    answers->worldMapPortal = options.worldMapPortal;
    AddBox("TestBox", 100, [](TreasureItems& box) {
      box.nutValue = 100;
      box.brandValue_KMD = 5;
      box.boxItems.push_back(Item("BD_KMD_03_001", 3));
    });
    MakeTreasurePop(3);
    player = AssemblePlayer("BD_KMD_03_001", "WH_KMD_001", {});
    PutWheel(kOffTiles);

    kx::GameObject* navObject = kx::GameObject::Create("Nav");
    nav = navObject->AddComponent<kx::NavGrid>();
    nav->center = {20, 0};
    nav->size = {70, 20};
    nav->nodeSize = 0.5f;
    nav->obstacleLayers.value = kx::LayerMask::GetMask({"Obstacle"});
    nav->scanOnStart = false;

    // Built switched off, so that the grid and its sectors wake with everything below them.
    kx::GameObject* gridObject = kx::GameObject::Create("Grid");
    gridObject->SetActive(false);
    sectorA = Sector(gridObject, "SectorA", options.startSector);
    Wall(sectorA->gameObject(), "WallsA", {0, 6}, {12, 1});
    warpA = Tile(sectorA->gameObject(), "WarpA", EFunctionalTile::Warp, {0, 0});
    heal = Tile(sectorA->gameObject(), "Repair", EFunctionalTile::Healing, {-4, 0});
    heal->textMesh = Child(heal->gameObject(), "Label")->AddComponent<kx::TextMesh>();
    heal->healParticle = Effect(heal->gameObject(), "HealFx");
    treasure = Tile(sectorA->gameObject(), "Treasure", EFunctionalTile::Treasure, {4, 0});
    treasure->boxKey = "TestBox";
    treasure->treasureParticle = Effect(treasure->gameObject(), "BoxFx");
    portalA = Tile(sectorA->gameObject(), "PortalA", EFunctionalTile::Portal, {-4, -4});
    portalA->portalNumber = 1;
    portalA->isActive = true;
    bossGate = Tile(sectorA->gameObject(), "BossGate", EFunctionalTile::Boss, {4, -4});
    bossGate->zoneCheck = true;
    bossGate->zoneNumber = 3;

    sectorB = Sector(gridObject, "SectorB", false);
    // Between the gates: a warp that swept the wheel across would stop at it.
    Wall(sectorB->gameObject(), "Barrier", {15, 0}, {0.5f, 12});
    wallsB = Wall(sectorB->gameObject(), "WallsB", {20, 6}, {12, 1});
    warpB = Tile(sectorB->gameObject(), "WarpB", EFunctionalTile::Warp, {20, 0});
    bossRoom = Tile(sectorB->gameObject(), "BossRoom", EFunctionalTile::Warp, {20, -4});

    sectorC = Sector(gridObject, "SectorC", false);
    portalC = Tile(sectorC->gameObject(), "PortalC", EFunctionalTile::Portal, {40, 0});
    portalC->portalNumber = 2;

    warpA->otherTile = warpB;
    warpB->otherTile = warpA;
    warpA->zoneCheck = warpB->zoneCheck = true;
    warpA->zoneNumber = warpB->zoneNumber = 2;  // two gates into one zone
    bossGate->bossOtherTile = bossRoom;

    // The world map: this stage's zone page and portal page, and another zone's page.
    kx::GameObject* zoneObject = kx::GameObject::Create("ZoneData");
    zoneObject->SetTag("ZoneData");
    zoneData = zoneObject->AddComponent<ZoneData>();
    zoneData->key = kZoneKey;
    zoneData->objTreasure.emplace_back(treasure->gameObject());
    for (int number : {1, 2, 3}) {
      Child(zoneObject, "Zone" + std::to_string(number))->AddComponent<Zone>()->number = number;
    }
    kx::GameObject* worldMap = kx::GameObject::Create("WorldMap");
    worldMap->SetActive(false);  // as the interface keeps it until a portal or its button opens it
    ui->objWorldMap = worldMap;
    pageHere = Child(worldMap, "PageHere")->AddComponent<PortalData>();
    pageHere->key = kZoneKey;
    pageOther = Child(worldMap, "PageOther")->AddComponent<PortalData>();
    pageOther->key = "Chapter_Other";
    for (int number : {1, 2})
      Child(pageHere->gameObject(), "Button" + std::to_string(number))
          ->AddComponent<Portal>()
          ->number = number;

    grid = gridObject->AddComponent<GameGrid>();
    gridObject->SetActive(true);
    h->Step(2);
  }

  GridSector* Sector(kx::GameObject* gridObject, const std::string& name, bool start) {
    GridSector* sector = Child(gridObject, name)->AddComponent<GridSector>();
    sector->isStartSector = start;
    return sector;
  }

  FunctionalTile* Tile(kx::GameObject* sector, const std::string& name, EFunctionalTile kind,
                       kx::Vector2 at) {
    kx::GameObject* obj = Child(sector, name, at);
    obj->SetLayer(kx::LayerMask::NameToLayer("Tile"));
    auto* trigger = obj->AddComponent<kx::BoxCollider2D>();
    trigger->size = {1, 1};
    trigger->isTrigger = true;
    obj->AddComponent<kx::Animator>()->SetController(TileController(kind));
    auto* tile = obj->AddComponent<FunctionalTile>();
    tile->eFunctional = kind;
    return tile;
  }

  // An effect of 0.2 s particles, switched off until played.
  static kx::ParticleSystem* Effect(kx::GameObject* tile, const std::string& name) {
    kx::GameObject* obj = Child(tile, name);
    auto* fx = obj->AddComponent<kx::ParticleSystem>();
    fx->main.playOnAwake = false;
    fx->main.loop = false;
    fx->main.duration = 0.1f;
    fx->main.startLifetimeMultiplier = 0.2f;
    obj->SetActive(false);
    return fx;
  }

  static TreasureBoxItem Item(const std::string& code, int parts) {
    TreasureBoxItem item;
    item.itemcode = code;
    item.parts = parts;
    return item;
  }

  template <class Fill>
  void AddBox(const std::string& key, int appearPercent, Fill fill) {
    auto box = std::make_unique<TreasureItems>();
    box->treasureBoxKey = key;
    box->appearPercent = appearPercent;
    fill(*box);
    rss->treasureBoxInfo.dicBoxDataList[key] = box.get();
    boxes.push_back(std::move(box));
  }

  void MakeTreasurePop(int rows) {
    kx::GameObject* panel = kx::GameObject::Create("TreasureOpen");
    panel->AddComponent<kx::RectTransform>()->sizeDelta = {600, 220};
    pop = panel->AddComponent<TreasureOpenPop>();
    kx::GameObject* contents = Child(panel, "Contents");
    contents->AddComponent<kx::RectTransform>();
    pop->contentsLayout = contents->AddComponent<kx::GridLayoutGroup>();
    for (int i = 0; i < rows; ++i) {
      kx::GameObject* row = Child(contents, "Row" + std::to_string(i));
      auto* card = row->AddComponent<BoxItem>();
      card->uiImage = Child(row, "Icon")->AddComponent<kx::Image>();
      card->uiCount = Child(row, "Count")->AddComponent<kx::Text>();
      row->SetActive(false);
      pop->objBoxItem.emplace_back(row);
    }
    panel->SetActive(false);
    ui->objTreasureOpen = panel;
  }

  void PutWheel(kx::Vector2 at) { player.wheel->steeringRd2D->SetPosition(at); }
  kx::Vector2 WheelAt() const { return player.wheel->steeringRd2D->position(); }
  void StepOn(const FunctionalTile* tile) {
    const kx::Vector3 p = tile->transform()->position();
    PutWheel({p.x, p.y});
  }
  Player* ThePlayer() const { return player.root->GetComponent<Player>(); }
  bool HasRecord(const std::string& name) const { return state->dicStageDatas.contains(name); }
  int RecordsNamed(const std::string& name) const {
    int n = 0;
    for (const StageData& d : state->user.stageDatas)
      if (StateManager::StageRecordName(d) == name) ++n;
    return n;
  }
  bool ZoneShown(int number) const {
    for (const kx::Ref<Zone>& zone : zoneData->zones)
      if (zone && zone->number == number) return zone->gameObject()->activeSelf();
    return false;
  }
  float RowsWidth() const {
    return dynamic_cast<kx::RectTransform*>(pop->contentsLayout->transform())->sizeDelta.x;
  }

  static constexpr kx::Vector2 kOffTiles{-8, -8};

 public:  // the tables of cases name the tiles
  /// A use animation plays 0.5 s, an effect 0.2 s; this leaves room for the frames between.
  static constexpr float kUseSeconds = 1.0f;

  Machine player;
  kx::NavGrid* nav = nullptr;
  GameGrid* grid = nullptr;
  GridSector* sectorA = nullptr;
  GridSector* sectorB = nullptr;
  GridSector* sectorC = nullptr;
  kx::BoxCollider2D* wallsB = nullptr;
  FunctionalTile* warpA = nullptr;
  FunctionalTile* warpB = nullptr;
  FunctionalTile* heal = nullptr;
  FunctionalTile* treasure = nullptr;
  FunctionalTile* portalA = nullptr;
  FunctionalTile* portalC = nullptr;
  FunctionalTile* bossGate = nullptr;
  FunctionalTile* bossRoom = nullptr;
  ZoneData* zoneData = nullptr;
  PortalData* pageHere = nullptr;
  PortalData* pageOther = nullptr;
  TreasureOpenPop* pop = nullptr;
  InAppManager* iap = nullptr;
  PanelAnswers* answers = nullptr;
  std::vector<std::unique_ptr<TreasureItems>> boxes;
};

// A map built with other options than the default.
class MapVariant : public MapTest {
 protected:
  void SetUp() override {}
};

}  // namespace

TEST_F(MapTest, TheMapSetUpShowsThisZonesPageAndCountsTheBoxes) {
  EXPECT_TRUE(ui->tilesReady);
  EXPECT_TRUE(h->HasLine("Func_Tile & Portal & Zone Init Complete"));
  EXPECT_EQ(ui->nowZoneData.Get(), zoneData);
  EXPECT_EQ(ui->ZoneKey(), kZoneKey);
  EXPECT_EQ(ui->nowPortalData.Get(), pageHere);
  EXPECT_FALSE(pageOther->gameObject()->activeSelf());
  EXPECT_EQ(ui->tiles.size(), 8u);  // the closed sectors' tiles too
  EXPECT_EQ(ui->totalTreasureCount, 1);
  // A portal found from the start is recorded; the world map shows its button.
  EXPECT_TRUE(HasRecord("Chapter_Test_1_1"));
  EXPECT_TRUE(portalA->anim->GetBool("First"));
  answers->worldMapPortal = -1;
  ui->PortalViewWorldMap(1);
  ASSERT_EQ(pageHere->portals.size(), 2u);
  EXPECT_TRUE(pageHere->portals[0]->gameObject()->activeSelf());
  EXPECT_FALSE(pageHere->portals[1]->gameObject()->activeSelf());
  // No zone reached yet.
  for (int number : {1, 2, 3}) EXPECT_FALSE(ZoneShown(number)) << number;
}

TEST_F(MapTest, OneSectorIsOpenAndOpeningOneRebuildsThePathGraphOverItsWalls) {
  EXPECT_EQ(grid->currentSector.Get(), sectorA);
  EXPECT_TRUE(sectorA->gameObject()->activeSelf());
  EXPECT_FALSE(sectorB->gameObject()->activeSelf());
  EXPECT_FALSE(sectorC->gameObject()->activeSelf());
  EXPECT_EQ(GameGrid::GetCurrentSector(), sectorA->gameObject());
  // The map collider is the last wall below the sector.
  EXPECT_EQ(sectorB->mapCollider.Get(), wallsB);

  const kx::GridGraph* graph = nav->graph();
  ASSERT_NE(graph, nullptr);
  const int wallNodeB = graph->NodeAt({20, 6});
  const int wallNodeA = graph->NodeAt({0, 6});
  EXPECT_FALSE(graph->IsWalkable(wallNodeA));
  EXPECT_TRUE(graph->IsWalkable(wallNodeB));

  grid->OpenSector("SectorB");
  EXPECT_EQ(grid->prevSector.Get(), sectorA);
  EXPECT_EQ(grid->currentSector.Get(), sectorB);
  EXPECT_FALSE(sectorA->gameObject()->activeSelf());
  EXPECT_TRUE(grid->isActiveZone("SectorB"));
  EXPECT_FALSE(nav->graph()->IsWalkable(wallNodeB));

  // An unknown name re-opens the open sector.
  grid->OpenSector("NoSuchSector");
  EXPECT_EQ(grid->currentSector.Get(), sectorB);
  EXPECT_TRUE(sectorB->gameObject()->activeSelf());

  // A sector without walls keeps the graph as it is, with a line saying so.
  grid->OpenSector("SectorC");
  EXPECT_EQ(sectorC->mapCollider.Get(), nullptr);
  EXPECT_TRUE(h->HasLine("GameGrid: sector SectorC has no map collider, graph kept"));
  EXPECT_FALSE(nav->graph()->IsWalkable(wallNodeB));
}

TEST_F(MapVariant, AMapWithoutAStartSectorOpensItsFirst) {
  StartMap({.startSector = false});
  EXPECT_EQ(grid->currentSector.Get(), sectorA);
  EXPECT_TRUE(sectorA->gameObject()->activeSelf());
  EXPECT_FALSE(sectorB->gameObject()->activeSelf());
  EXPECT_TRUE(h->HasLine("GameGrid: no start sector, SectorA opened"));
  EXPECT_TRUE(ui->tilesReady);
}

// Gates record their zone (never in a tutorial), show its image and teleport onto the paired
// tile in its sector, past the wall between them.
struct GateCase {
  friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.label; }
  const char* label;
  bool tutorial;
  bool boss;
  const char* record;
  int zone;
};

class Gates : public MapVariant, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, TeleportOntoThePairedTileAndRecordTheZoneOnce) {
  const GateCase& c = GetParam();
  StartMap({.tutorial = c.tutorial});
  FunctionalTile* gate = c.boss ? bossGate : warpA;
  FunctionalTile* arrival = c.boss ? bossRoom : warpB;
  StepOn(gate);
  Seconds(kUseSeconds);
  const kx::Vector3 target = arrival->transform()->position();
  EXPECT_NEAR(WheelAt().x, target.x, 0.01f);
  EXPECT_NEAR(WheelAt().y, target.y, 0.01f);
  EXPECT_EQ(grid->currentSector.Get(), sectorB);
  EXPECT_TRUE(ThePlayer()->portalCheck);
  EXPECT_EQ(HasRecord(c.record), !c.tutorial);
  EXPECT_TRUE(ZoneShown(c.zone));

  // The arrival tile ignores the machine standing on it: no bounce back.
  Seconds(2.0f);
  EXPECT_NEAR(WheelAt().x, target.x, 0.01f);
  EXPECT_EQ(grid->currentSector.Get(), sectorB);
  EXPECT_FALSE(arrival->enterCheck);

  // Stepping off frees the machine for the next tile.
  PutWheel({22, 2});
  Seconds(0.1f);
  EXPECT_FALSE(ThePlayer()->portalCheck);

  // A later run shows the recorded zone from the start.
  zoneData->ActiveTotalZoneImage();
  EXPECT_EQ(ZoneShown(c.zone), !c.tutorial);
}

INSTANTIATE_TEST_SUITE_P(
    MapTest, Gates,
    ::testing::Values(GateCase{"warp", false, false, "Chapter_Test_0_2", 2},
                      GateCase{"warpInTutorial", true, false, "Chapter_Test_0_2", 2},
                      GateCase{"bossGate", false, true, "Chapter_Test_2_3", 3},
                      GateCase{"bossGateInTutorial", true, true, "Chapter_Test_2_3", 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapTest, TwoGatesIntoOneZoneRecordItOnce) {
  StepOn(warpA);
  Seconds(kUseSeconds);
  PutWheel({22, 2});
  Seconds(0.1f);
  StepOn(warpB);
  Seconds(kUseSeconds);
  EXPECT_EQ(grid->currentSector.Get(), sectorA);
  EXPECT_NEAR(WheelAt().x, 0.0f, 0.01f);
  EXPECT_EQ(RecordsNamed("Chapter_Test_0_2"), 1);
}

// However the wheel leaves its arrival tile (driven, hidden, dashing), the tiles take it again.
struct LeaveCase {
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.label; }
  const char* label;
  const char* layer;
  bool driveOff;
};

class LeavingTheArrivalTile : public MapTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheArrivalTile, ClearsPortalCheck) {
  const LeaveCase& c = GetParam();
  StepOn(warpA);
  Seconds(kUseSeconds);
  ASSERT_TRUE(ThePlayer()->portalCheck);
  kx::GameObject* wheelObject = player.wheel->gameObject();
  wheelObject->SetLayer(kx::LayerMask::NameToLayer(c.layer));
  if (c.driveOff) PutWheel({22, 2});
  Seconds(0.1f);
  EXPECT_FALSE(ThePlayer()->portalCheck);

  // Back on the usual layer, off the tile: the arrival tile now takes the machine home.
  PutWheel({22, 2});
  wheelObject->SetLayer(kx::LayerMask::NameToLayer("Player"));
  Seconds(0.1f);
  StepOn(warpB);
  Seconds(kUseSeconds);
  EXPECT_EQ(grid->currentSector.Get(), sectorA);
}

INSTANTIATE_TEST_SUITE_P(MapTest, LeavingTheArrivalTile,
                         ::testing::Values(LeaveCase{"driven", "Player", true},
                                           LeaveCase{"hidden", "Invisible", true},
                                           LeaveCase{"dashing", "Passing", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Leaving before the use animation ends uses nothing; stepping on again uses the tile once.
struct ReEnterCase {
  friend void PrintTo(const ReEnterCase& c, std::ostream* os) { *os << c.label; }
  const char* label;
  FunctionalTile* MapTest::*tile;
  const char* call;
};

class LeavingMidAnimation : public MapTest, public ::testing::WithParamInterface<ReEnterCase> {};

TEST_P(LeavingMidAnimation, ThenReEnteringUsesTheTileOnce) {
  const ReEnterCase& c = GetParam();
  const FunctionalTile* tile = this->*c.tile;
  answers->worldMapPortal = -1;  // the world map closes without travel
  StepOn(tile);
  Seconds(0.3f);
  PutWheel(kOffTiles);
  Seconds(1.0f);
  EXPECT_EQ(answers->Count(c.call), 0);

  StepOn(tile);
  Seconds(0.2f);
  PutWheel(kOffTiles);
  Seconds(0.1f);
  StepOn(tile);
  Seconds(2.0f);
  EXPECT_EQ(answers->Count(c.call), 1);
}

INSTANTIATE_TEST_SUITE_P(
    MapTest, LeavingMidAnimation,
    ::testing::Values(ReEnterCase{"repair", &MapTest::heal, "OpenHealAdsPop"},
                      ReEnterCase{"portal", &MapTest::portalA, "PortalViewWorldMap 1"},
                      ReEnterCase{"treasure", &MapTest::treasure, "TreasureOpen"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapTest, APortalOpensTheWorldMapAndTravelsToTheChosenPortal) {
  StepOn(portalA);
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("PortalViewWorldMap 1"), 1);
  EXPECT_EQ(answers->Count("SelectPortal 2"), 1);
  EXPECT_EQ(grid->currentSector.Get(), sectorC);
  EXPECT_NEAR(WheelAt().x, 40.0f, 0.01f);
  EXPECT_TRUE(ThePlayer()->portalCheck);
  EXPECT_FALSE(ui->gamePause);
  // No walls in sector C: the graph is kept, and said so.
  EXPECT_TRUE(h->HasLine("GameGrid: sector SectorC has no map collider, graph kept"));
}

// The repair tile's label counts the cool-down down on the unscaled engine clock.
struct LabelCase {
  double secondsSinceRepair;
  const char* label;
};

TEST_F(MapTest, TheRepairLabelCountsDownToReady) {
  const LabelCase cases[] = {{0.48, "00:59"}, {29.48, "00:30"}, {59.96, "00:00"}, {60.0, "Ready"}};
  for (const LabelCase& c : cases) {
    heal->SetStageRewardTime(kx::Time::unscaledTimeAsDouble() - c.secondsSinceRepair);
    h->Step(1);  // one physics step, 0.02 s later
    EXPECT_EQ(heal->textMesh->text, c.label) << c.secondsSinceRepair;
  }
  EXPECT_FALSE(heal->healCheck);
}

TEST_F(MapTest, ARepairCoolsDownOnEngineTimeThroughPausesAndClockChanges) {
  kx::Clock::SetNow(kx::DateTime(2026, 12, 27, 12, 0, 0, 0, kx::DateTimeKind::Utc));
  StageInterface::SwitchToRedFrame();
  StepOn(heal);
  Seconds(0.6f);
  EXPECT_EQ(answers->Count("HealPlayer"), 1);
  EXPECT_TRUE(heal->healParticle->gameObject()->activeSelf());  // the repair effect plays
  EXPECT_FALSE(heal->healCheck);
  Seconds(0.3f);
  EXPECT_FALSE(heal->healParticle->gameObject()->activeSelf());
  ASSERT_TRUE(heal->healCheck);
  // The low-health frame gives way to the normal one.
  EXPECT_FALSE(ui->frameChange);
  EXPECT_TRUE(ui->objFrameBlack->activeSelf());
  EXPECT_FALSE(ui->objFrameRed->activeSelf());
  const double repairedAt = heal->healTime;

  // Stepping off and on while it cools down repairs nothing.
  PutWheel(kOffTiles);
  Seconds(0.1f);
  StepOn(heal);
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("OpenHealAdsPop"), 1);

  // 20 s paused, and the device clock set back an hour: the cool-down goes on regardless.
  stage->GamePause();
  kx::Clock::Advance(kx::TimeSpan::FromHours(-1));
  h->Step(1000);
  stage->GameResume();
  ASSERT_TRUE(h->RunUntil(
      [&] { return kx::Time::unscaledTimeAsDouble() - repairedAt >= 29.5 + 0.01; }, 2000));
  EXPECT_EQ(heal->textMesh->text, "00:30");
  ASSERT_TRUE(h->RunUntil([&] { return !heal->healCheck; }, 2000));
  EXPECT_NEAR(kx::Time::unscaledTimeAsDouble() - repairedAt, 60.0, 0.05);
  EXPECT_EQ(heal->textMesh->text, "Ready");
  EXPECT_EQ(answers->Count("OpenHealAdsPop"), 1);

  // Ready: the machine stands on the tile but must step off and on for the next repair.
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("OpenHealAdsPop"), 1);
  PutWheel(kOffTiles);
  Seconds(0.1f);
  StepOn(heal);
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("HealPlayer"), 2);
  kx::Clock::UseRealTime();
}

TEST_F(MapTest, ARepairRefusedStartsNoCoolDown) {
  answers->healRepairs = false;  // a video closed before it pays out
  StepOn(heal);
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("OpenHealAdsPop"), 1);
  EXPECT_FALSE(heal->healCheck);
  EXPECT_FALSE(ui->adsHealCheck);  // taken by the tile
  PutWheel(kOffTiles);
  Seconds(0.1f);
  StepOn(heal);
  Seconds(kUseSeconds);
  EXPECT_EQ(answers->Count("OpenHealAdsPop"), 2);
}

// Box openings: the rows shown, their layout width, and what joins the stage's gains.
struct BoxCase {
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.label; }
  const char* label;
  /// Each shown card's picture and count, in row order.
  std::vector<std::string> rowCards;
  float width;
  std::int64_t gold;
  std::int64_t cash;
  std::int64_t kmd;
  std::int64_t imt;
  std::vector<std::pair<std::string, std::int64_t>> items;
  const char* logLine;
};

class BoxOpening : public MapTest, public ::testing::WithParamInterface<BoxCase> {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    AddBox("NutsStonesBody", 100, [](TreasureItems& box) {
      box.nutValue = 100;
      box.brandValue_KMD = 5;
      box.boxItems.push_back(Item("BD_KMD_03_001", 3));
    });
    AddBox("OddPrefix", 100, [](TreasureItems& box) {
      box.boxItems.push_back(Item("XX_KMD_001", 2));
      box.boxItems.push_back(Item("TO_WP_001", 1));
    });
    AddBox("ToolTwice", 100, [](TreasureItems& box) {
      box.boxItems.push_back(Item("TO_WP_001", 2));
      box.boxItems.push_back(Item("TO_WP_001", 3));
    });
    AddBox("MoreThanRows", 100, [](TreasureItems& box) {
      box.nutValue = 10;
      box.startValue = 4;
      box.brandValue_KMD = 1;
      box.brandValue_IMT = 2;
    });
  }
};

TEST_P(BoxOpening, FillsTheRowsAndGrantsTheBox) {
  const BoxCase& c = GetParam();
  treasure->boxKey = c.label;
  const std::int64_t nutsBefore = state->user.gold;
  StepOn(treasure);
  Seconds(kUseSeconds);
  ASSERT_EQ(answers->Count("TreasureOpen"), 1);
  EXPECT_EQ(ui->nowTreasureCount, 1);
  EXPECT_EQ(ui->questCount.treasureGet, 1);
  EXPECT_EQ(answers->lastBoxItems, c.rowCards);
  EXPECT_FLOAT_EQ(RowsWidth(), c.width);
  EXPECT_EQ(ui->playingGetItem.gold, c.gold);
  EXPECT_EQ(ui->questCount.nutGet, c.gold);
  if (c.gold > 0) {
    EXPECT_EQ(ui->uiGold->text, kx::Format("{0:#,###}", c.gold + nutsBefore));
  }
  EXPECT_EQ(ui->playingGetItem.cash, c.cash);
  EXPECT_EQ(ui->playingGetItem.brandValue_KMD, c.kmd);
  EXPECT_EQ(ui->playingGetItem.brandValue_IMT, c.imt);
  EXPECT_EQ(ui->questCount.stoneGet, c.kmd + c.imt);
  std::vector<std::pair<std::string, std::int64_t>> items;
  for (const std::string& code : ui->playingGetItem.getItemCode)
    items.emplace_back(code, ui->playingGetItem.dicGetItemsCode[code]);
  EXPECT_EQ(items, c.items);
  EXPECT_FALSE(treasure->gameObject()->activeSelf());
  if (c.logLine[0] != '\0') {
    EXPECT_TRUE(h->HasLine(c.logLine)) << c.logLine;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MapTest, BoxOpening,
    ::testing::Values(
        BoxCase{
            "NutsStonesBody",
            {"ItemImage/RewardItem/IT_Nut_001 x100", "ItemImage/RewardItem/IT_GreenStone_001 x5",
             "ItemImage/Body/BD_KMD/BD_KMD_03_001 x3"},
            450,
            100,
            0,
            5,
            0,
            {{"BD_KMD_03_001", 3}},
            ""},
        BoxCase{"OddPrefix",
                {"ItemImage/ToolItem/TO_01_1 x1"},
                150,
                0,
                0,
                0,
                0,
                {{"TO_WP_001", 1}},
                ""},
        BoxCase{"ToolTwice",
                {"ItemImage/ToolItem/TO_01_1 x2", "ItemImage/ToolItem/TO_01_1 x3"},
                300,
                0,
                0,
                0,
                0,
                {{"TO_WP_001", 5}},
                ""},
        BoxCase{"MoreThanRows",
                {"ItemImage/RewardItem/IT_Nut_001 x10", "ItemImage/RewardItem/IT_StarCandy_001 x4",
                 "ItemImage/RewardItem/IT_GreenStone_001 x1"},
                450,
                10,
                4,
                1,
                2,
                {},
                "FunctionalTile Treasure: box \"MoreThanRows\" holds 4 entries for 3 rows: all "
                "granted, 3 shown"},
        BoxCase{"NoSuchBox",
                {},
                0,
                0,
                0,
                0,
                0,
                {},
                "FunctionalTile Treasure: no treasure box row \"NoSuchBox\", the box is empty"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MapTest, TheTreasureRollHidesABoxDrawnAboveItsChance) {
  AddBox("Rare", 30, [](TreasureItems&) {});
  treasure->boxKey = "Rare";
  // Raw draws map onto [0, 100) in order; 30 keeps the box, 31 hides it.
  struct RollCase {
    int draw;
    bool shown;
  };
  for (const RollCase& c : {RollCase{0, true}, RollCase{30, true}, RollCase{31, false}}) {
    treasure->gameObject()->SetActive(true);
    kx::Random::SetRawSourceForTest([&] {
      return static_cast<std::uint32_t>((static_cast<std::uint64_t>(c.draw) << 32) / 100 + 1);
    });
    treasure->TreasureActiveCheck();
    EXPECT_EQ(treasure->gameObject()->activeSelf(), c.shown) << c.draw;
  }
  kx::Random::SetRawSourceForTest({});
}

// Boss rooms open once their boss is gone, at once when an earlier run killed it.
TEST_F(MapTest, ABossRoomOpensWhenItsBossIsGone) {
  kx::GameObject* pointObject = Child(sectorB->gameObject(), "BossPoint", {20, 3});
  pointObject->SetActive(false);
  auto* point = pointObject->AddComponent<SpawnPoint>();
  point->isActive = true;
  point->spawnerInfos.resize(1);
  auto* check = pointObject->AddComponent<BossStateCheck>();
  check->zoneNumber = 5;
  kx::GameObject* door = Child(sectorB->gameObject(), "Door");
  check->objCheckObstacle.emplace_back(door);
  check->bossImage = Child(sectorB->gameObject(), "BossImage");
  check->bossImage->SetActive(false);
  check->portal = portalC;
  grid->OpenSector("SectorB");
  pointObject->SetActive(true);
  Seconds(0.1f);
  EXPECT_FALSE(check->isReady);
  EXPECT_TRUE(door->activeSelf());

  // A living boss: the point's living check keeps its slot linked.
  kx::GameObject* boss = kx::GameObject::Create("Boss");
  boss->AddComponent<Enemy>()->isLive = true;
  point->spawnerInfos[0].isFirst = false;
  point->spawnerInfos[0].isLinked = true;
  point->spawnerInfos[0].objLinkedObject = boss;
  Seconds(0.1f);
  EXPECT_TRUE(check->isReady);
  EXPECT_TRUE(door->activeSelf());
  EXPECT_FALSE(HasRecord("Chapter_Test_4_5"));

  point->spawnerInfos[0].isLinked = false;
  point->spawnerInfos[0].objLinkedObject = nullptr;
  Seconds(0.1f);
  EXPECT_TRUE(check->saveCheck);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_TRUE(check->bossImage->activeSelf());
  EXPECT_TRUE(HasRecord("Chapter_Test_4_5"));
  EXPECT_TRUE(HasRecord("Chapter_Test_1_2"));  // the portal found with the kill

  // A later run: the kill is on record, the room opens as soon as the map is ready.
  kx::GameObject* laterObject = Child(sectorB->gameObject(), "LaterPoint");
  laterObject->SetActive(false);
  laterObject->AddComponent<SpawnPoint>()->spawnerInfos.resize(1);
  auto* later = laterObject->AddComponent<BossStateCheck>();
  later->zoneNumber = 5;
  kx::GameObject* laterDoor = Child(sectorB->gameObject(), "LaterDoor");
  later->objCheckObstacle.emplace_back(laterDoor);
  laterObject->SetActive(true);
  Seconds(0.1f);
  EXPECT_TRUE(later->saveCheck);
  EXPECT_FALSE(laterDoor->activeSelf());
}

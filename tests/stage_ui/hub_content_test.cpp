// The hub in the shipped stage scenes, read from their documents: every stage scene carries
// exactly one hub and one zone-data object whose key is the scene's name (the stage records are
// keyed by zone and reloaded by scene name), and every chapter and dungeon scene has its row in
// the stage-select table (the option panel and the stage quests read it).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/io/resources.h"
#include "foundation/tables/resource_manager.h"
#include "tests/support/harness.h"

namespace {

constexpr const char* kHubTemplate = "Prefabs/UI/Stage/GameUI";

struct Found {
  int hubs = 0;
  std::vector<std::string> zoneKeys;
};

/// Walks a scene's objects: the hub is its template placed in the scene, the zone data a
/// component of type "ZoneData".
void Walk(const nlohmann::json& objects, Found& found) {
  for (const nlohmann::json& obj : objects) {
    if (obj.value("prefab", "") == kHubTemplate) found.hubs += 1;
    for (const nlohmann::json& c : obj.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "ZoneData") found.zoneKeys.push_back(c.value("key", ""));
    if (obj.contains("children")) Walk(obj["children"], found);
  }
}

std::vector<std::string> StageSceneNames() {
  static const std::regex stage(R"((Chapter_\d+_\d+|Stage_\d+_\d+|Tutorial_\d+)\.json)");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kx::Resources::Root() / "scenes")) {
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, stage)) names.push_back(file.substr(0, file.size() - 5));
  }
  return names;
}

}  // namespace

TEST(HubContent, EveryStageSceneHasOneHubAndAZoneKeyedByItsName) {
  const std::vector<std::string> scenes = StageSceneNames();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::optional<std::string> text = kx::Resources::ReadText("scenes/" + scene + ".json");
    ASSERT_TRUE(text);
    Found found;
    Walk(nlohmann::json::parse(*text).at("objects"), found);
    EXPECT_EQ(found.hubs, 1);
    EXPECT_EQ(found.zoneKeys, std::vector<std::string>{scene});
  }
}

TEST(HubContent, EveryChapterAndDungeonSceneHasAStageSelectRow) {
  kx::test::Harness harness;
  ResourceManager& tables = *kx::GameObject::Create("Tables")->AddComponent<ResourceManager>();
  ASSERT_TRUE(tables.LoadAll());
  int checked = 0;
  for (const std::string& scene : StageSceneNames()) {
    if (scene.rfind("Tutorial_", 0) == 0) continue;
    EXPECT_TRUE(tables.stageSelectInfo.dicStageSelectData.contains(scene)) << scene;
    ++checked;
  }
  EXPECT_EQ(checked, 100 + 15);  // ten chapters of ten, three dungeon pages of five
}

// The shipped lobby scene and its templates as content: page keys unique and equal to their
// class (or a placeholder page under the key of the class to come), every tab bound to a page that
// exists and every cover to its warning, every sprite and sound the lobby names present, and
// every step operation, page, control and dialogue the tutorial overlay names there.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "engine/ui/persistent_call.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

/// Calls `visit(object, path)` for every object of the tree, paths as the scene writes them.
void Walk(const json& object, const std::string& path,
          const std::function<void(const json&, const std::string&)>& visit) {
  visit(object, path);
  if (!object.contains("children")) return;
  for (const json& child : object["children"]) {
    std::string at = path;
    if (child.contains("into")) at += "/" + child["into"].get<std::string>();
    Walk(child, at + "/" + child.value("name", std::string("GameObject")), visit);
  }
}

void CollectStrings(const json& value, const std::string& key, std::vector<std::string>* out) {
  if (value.is_object()) {
    for (const auto& [k, member] : value.items()) {
      if (k == key && member.is_string())
        out->push_back(member.get<std::string>());
      else
        CollectStrings(member, key, out);
    }
  } else if (value.is_array()) {
    for (const json& item : value) CollectStrings(item, key, out);
  }
}

const std::set<std::string> kPageClasses = {
    "MainLobby",   "ChapterPage",     "AdventurePage", "ShopPage",   "ToolsPage",
    "PostPage",    "CollectionsPage", "OptionPage",    "QuestPage",  "EventPage",
    "WeaponsPage", "BodiesPage",      "WheelsPage",    "GeneralPage"};

class LobbyContent : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = ReadJson(root / "scenes" / "Lobby.json");
    ASSERT_FALSE(scene.is_discarded());
    for (const json& top : scene["objects"])
      Walk(top, top.value("name", std::string()),
           [this](const json& o, const std::string& path) { objects[path] = &o; });
  }

  const json* Component(const std::string& path, const std::string& type) {
    const auto it = objects.find(path);
    if (it == objects.end() || !it->second->contains("components")) return nullptr;
    for (const json& c : (*it->second)["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  /// The calls bound to the button at `path` by the instance's overrides.
  json Calls(const std::string& path) {
    const json& o = *objects.at(path);
    for (const json& over : o.value("overrides", json::array()))
      if (over["type"] == "Button" && over["path"] == "") return over["onClick"];
    return json::array();
  }

  kx::test::Harness h;
  const fs::path root = kx::Resources::Root();
  json scene;
  std::map<std::string, const json*> objects;
};

TEST_F(LobbyContent, EveryPageKeyIsUniqueAndEqualToItsClass) {
  std::set<std::string> keys;
  for (const auto& [path, object] : objects) {
    for (const json& c : object->value("components", json::array())) {
      const std::string type = c["type"];
      if (type != "LobbyPage" && kPageClasses.count(type) == 0) continue;
      SCOPED_TRACE(path);
      ASSERT_TRUE(c.contains("key"));
      const std::string key = c["key"];
      EXPECT_TRUE(keys.insert(key).second) << "two pages under " << key;
      EXPECT_EQ(kPageClasses.count(key), 1u);
      EXPECT_TRUE(type == key || type == "LobbyPage") << type << " under the key " << key;
      EXPECT_EQ(path, "Lobby/Pages/" + key);
    }
  }
  EXPECT_EQ(keys, kPageClasses);
}

TEST_F(LobbyContent, TabsOpenTheirPagesAndCoversTheirWarnings) {
  const json* lobby = Component("Lobby", "LobbyUI");
  ASSERT_NE(lobby, nullptr);
  const char* const tabs[] = {"Weapon", "Body", "Wheel", "Tool",     "General",
                              "Shop",   "Post", "Event", "Adventure"};
  const std::map<std::string, int> warnings = {{"Weapon", 0}, {"Body", 1},    {"Wheel", 2},
                                               {"Tool", 3},   {"General", 4}, {"Shop", 5},
                                               {"Post", 6},   {"Event", 7},   {"Adventure", 8}};
  for (const char* name : tabs) {
    SCOPED_TRACE(name);
    const std::string tab = std::string("Lobby/LeftSideBar/") + name + "Tap";
    const std::string cover = std::string("Lobby/LeftSideBar/None") + name + "Tap";
    EXPECT_EQ((*lobby)[std::string("obj") + name + "Tap"]["ref"], tab);
    EXPECT_EQ((*lobby)[std::string("objNone") + name + "Tap"]["ref"], cover);
    const json open = Calls(tab);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["method"], "LobbyUI.OpenPage");
    EXPECT_EQ(kPageClasses.count(open[0]["argument"].get<std::string>()), 1u);
    const json warn = Calls(cover);
    ASSERT_EQ(warn.size(), 1u);
    EXPECT_EQ(warn[0]["method"], "LobbyUI.OpenWarningPop");
    EXPECT_EQ(warn[0]["argument"], warnings.at(name));
  }
  // Every page but the main one has a way back to it.
  for (const std::string& key : kPageClasses) {
    if (key == "MainLobby") continue;
    const json& page = *objects.at("Lobby/Pages/" + key);
    bool back = false;
    for (const json& over : page.value("overrides", json::array()))
      if (over.value("path", "") == "Back" && over.value("type", "") == "Button") {
        // The quests page leaves through its own handler, which opens the main page; a call
        // without an argument has no "argument" key.
        const json& call = over.at("onClick").at(0);
        back = call.value("argument", json()) == "MainLobby" ||
               (key == "QuestPage" && call.value("method", "") == "QuestPage.SyncMainLobby");
      }
    EXPECT_TRUE(back) << key;
  }
}

TEST_F(LobbyContent, EverySpriteAndSoundTheLobbyNamesExists) {
  std::vector<std::string> sprites;
  CollectStrings(scene, "sprite", &sprites);
  const json* lobby = Component("Lobby", "LobbyUI");
  ASSERT_NE(lobby, nullptr);
  sprites.push_back((*lobby)["ui_Upgrade"]);
  sprites.push_back((*lobby)["ui_Making"]);
  for (const auto& entry : fs::recursive_directory_iterator(root / "prefabs" / "UI" / "Lobby"))
    if (entry.is_regular_file()) CollectStrings(ReadJson(entry.path()), "sprite", &sprites);
  ASSERT_FALSE(sprites.empty());
  for (const std::string& sprite : sprites)
    EXPECT_TRUE(fs::is_regular_file(root / "images" / (sprite + ".png"))) << sprite;

  const json mixer = ReadJson(root / "sounds" / "SoundMixer" / "InGame.json");
  std::set<std::string> groups;
  for (const json& g : mixer["groups"]) groups.insert(g["name"].get<std::string>());
  const json& bgm = (*lobby)["lobbyBGM"];
  EXPECT_TRUE(fs::is_regular_file(root / "sounds" / "BGM" /
                                  (bgm["audioClip"].get<std::string>() + ".wav")));
  EXPECT_EQ(groups.count(bgm["mixer"]), 1u);
  ASSERT_FALSE((*lobby)["exPackList"].empty());
  std::set<std::string> packs;
  for (const json& pack : (*lobby)["exPackList"]) {
    const std::string clip = pack["audioClip"];
    packs.insert(clip);
    EXPECT_TRUE(fs::is_regular_file(root / "sounds" / "SoundEFX" / (clip + ".wav"))) << clip;
    EXPECT_EQ(groups.count(pack["mixer"]), 1u) << clip;
  }
  // The effects other lobby parts play by name are among the packs.
  for (const char* used : {"Coin_1", "Boss_gate", "Equip_6"}) EXPECT_EQ(packs.count(used), 1u);
  EXPECT_EQ(packs.count((*lobby)["levelGage_ExKey"]), 1u);
}

TEST_F(LobbyContent, EveryBodyHasItsPreviewBody) {
  const json* lobby = Component("Lobby", "LobbyUI");
  ASSERT_NE(lobby, nullptr);
  const std::string folder = (*lobby)["bodyPath"];
  const json table = ReadJson(root / "tables" / "body_data_info.json");
  ASSERT_FALSE(table["bodyDataList"].empty());
  for (const json& row : table["bodyDataList"]) {
    const std::string code = row["itemCode"];
    EXPECT_TRUE(fs::is_regular_file(root / "prefabs" / (folder + code + ".json"))) << code;
  }
}

// The tutorial overlay names only what the lobby has: its highlights call registered steps of
// the routine (page steps with a page of the scene), its fields point at objects of the scene,
// the controls its chains drive are there, and every dialogue it and the progress check play is
// in the dialogue script.
TEST_F(LobbyContent, TheTutorialNamesOnlyStepsPagesControlsAndDialoguesTheContentHas) {
  const std::string overlay = "Lobby/TutorialPanel";
  const json* routine = Component(overlay, "TutorialRoutine");
  ASSERT_NE(routine, nullptr);
  std::vector<std::string> refs;
  CollectStrings(*routine, "ref", &refs);
  for (const std::string& ref : refs) EXPECT_EQ(objects.count(ref), 1u) << ref;

  int highlights = 0;
  for (const auto& [path, object] : objects) {
    if (!path.starts_with(overlay + "/")) continue;
    const json* button = Component(path, "Button");
    if (button == nullptr) continue;
    SCOPED_TRACE(path);
    ++highlights;
    const json calls = button->value("onClick", json::array());
    ASSERT_EQ(calls.size(), 1u);
    const json& call = calls[0];
    EXPECT_EQ(call["target"]["ref"], overlay);
    const std::string method = call["method"];
    ASSERT_TRUE(method.starts_with("TutorialRoutine."));
    // A second registration is refused, so a refusal here means the step exists.
    EXPECT_FALSE(kx::UiMethods::Register("TutorialRoutine", method.substr(method.find('.') + 1),
                                         [](kx::Component&, const json&) {}))
        << method << " is no step";
    if (method == "TutorialRoutine.PageBtn") {
      EXPECT_EQ(kPageClasses.count(call.value("argument", "")), 1u) << call.dump();
    }
  }
  EXPECT_GT(highlights, 30);

  // What the chains drive by name.
  const std::string pages = "Lobby/Pages/";
  for (const std::string& control :
       {pages + "ChapterPage/Content/Panels/Normal/Chapter_1/Stages/Stage_1",
        pages + "WeaponsPage/Content/Preview/Equip/Btns/EquipSlot_B2",
        pages + "GeneralPage/Content/EquipFrame/Panel/RightBtn",
        std::string("Lobby/Popups/MakingPop"), std::string("Lobby/Popups/StatusPop")})
    EXPECT_EQ(objects.count(control), 1u) << control;
  const json* shop = Component(pages + "ShopPage", "ShopPage");
  ASSERT_NE(shop, nullptr);
  EXPECT_GE(shop->value("gachaToggleList", json::array()).size(), 2u) << "the toggle step";

  std::set<std::string> script;
  const json dialogue = ReadJson(root / "dialogue" / "dialogue_asset.json");
  for (const json& row : dialogue["speech_Lists"]["speech_List"])
    if (!row.value("key", "").empty()) script.insert(row["key"].get<std::string>());
  for (const char* key :
       {"Lobby_Tuto1",   "Lobby_Tuto2",   "Weapon_Tuto1",  "Weapon_Tuto2", "Weapon_Tuto3",
        "Weapon_Tuto4",  "Weapon_Tuto5",  "Body_Tuto1",    "Body_Tuto2",   "Body_Tuto3",
        "Body_Tuto4",    "Body_Tuto5",    "Body_Tuto6",    "Shop_Tuto1",   "Shop_Tuto2",
        "Shop_Tuto3",    "Shop_Tuto4",    "Shop_Tuto5",    "Shop_Tuto6",   "Dungeon_Tuto1",
        "Dungeon_Tuto2", "General_Tuto1", "General_Tuto2", "General_Tuto3"})
    EXPECT_EQ(script.count(key), 1u) << key;
}

}  // namespace

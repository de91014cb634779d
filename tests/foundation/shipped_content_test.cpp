// Every scene and template document shipped under data/ builds (which resolves every reference
// in it), and every template the stat tables name exists, save the known-missing ones listed in
// tests/data/known_missing_templates.txt.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/document_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/resources.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Walks the folder with all its subfolders, in whatever order the file system gives. A root that
// does not exist throws, which GoogleTest reports as a failure of the calling test.
std::vector<fs::path> JsonFilesUnder(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry);
  return files;
}

// "Prefabs/Mecha/Body/Body_KMD_01" for data/prefabs/Prefabs/Mecha/Body/Body_KMD_01.json.
std::string TemplatePathOf(const fs::path& file, const fs::path& root) {
  return fs::relative(file, root).replace_extension().generic_string();
}

// Walks the document depth first. A string under "objPrefab" is taken as a template name; under
// other keys, or if "objPrefab" holds something else, the walk goes on into the value. Plain
// values end it, and the set merges names that are used more than once.
void CollectNamedTemplates(const nlohmann::json& value, std::set<std::string>* out) {
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (key == "objPrefab" && member.is_string())
        out->insert(kx::DocumentBuilder::NormaliseTemplatePath(member.get<std::string>()));
      else
        CollectNamedTemplates(member, out);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) CollectNamedTemplates(item, out);
  }
}

// Lines are kept exactly as written, so an entry must match the normalised form of the path. If
// the file cannot be opened the set is empty, and a missing template then fails as unknown.
std::set<std::string> KnownMissingTemplates() {
  std::set<std::string> known;
  std::ifstream in(fs::path(KXM_TEST_DATA_DIR) / "known_missing_templates.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') known.insert(line);
  return known;
}

class ShippedContent : public ::testing::Test {
 protected:
  // Members are built in order of declaration, so the harness is up before Root() is asked for the
  // content folder.
  kx::test::Harness h;
  const fs::path root = kx::Resources::Root();
};

TEST_F(ShippedContent, EverySceneBuilds) {
  const std::vector<fs::path> scenes = JsonFilesUnder(root / "scenes");
  // Without this check an empty folder would pass, as the loop would have nothing to build.
  ASSERT_FALSE(scenes.empty());
  for (const fs::path& file : scenes) {
    std::string error;
    // Scenes are asked for by bare file name, so any subfolder is dropped here; templates below
    // keep theirs.
    EXPECT_NE(kx::DocumentBuilder::BuildScene(file.stem().string(), &error), nullptr) << error;
  }
}

TEST_F(ShippedContent, EveryTemplateBuilds) {
  const std::vector<fs::path> templates = JsonFilesUnder(root / "prefabs");
  ASSERT_FALSE(templates.empty());
  for (const fs::path& file : templates) {
    std::string error;
    const std::string path = TemplatePathOf(file, root / "prefabs");
    EXPECT_NE(kx::DocumentBuilder::BuildTemplate(path, &error), nullptr) << path << ": " << error;
  }
}

TEST_F(ShippedContent, EveryTemplateTheTablesNameExistsOrIsKnownMissing) {
  std::set<std::string> named;
  for (const fs::path& file : JsonFilesUnder(root / "tables")) {
    std::ifstream in(file);
    // With exceptions turned off, malformed JSON comes back as a discarded value, and the next
    // check can name the file.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded()) << file;
    CollectNamedTemplates(table, &named);
  }
  ASSERT_FALSE(named.empty());
  const std::set<std::string> known = KnownMissingTemplates();
  for (const std::string& path : named) {
    const bool exists = fs::is_regular_file(root / "prefabs" / (path + ".json"));
    // The list is held to both ways: a listed template that now exists fails too, so the list has
    // to shrink as templates are made.
    if (known.count(path) != 0) {
      EXPECT_FALSE(exists) << path << " has landed: remove it from known_missing_templates.txt";
    } else {
      EXPECT_TRUE(exists) << "the tables name the template " << path << " but nobody made it";
    }
  }
  // Catches entries whose last mention in the tables has gone, which the loop above never visits.
  for (const std::string& path : known)
    EXPECT_EQ(named.count(path), 1u) << path << " is listed as missing but no table names it";
}

}  // namespace

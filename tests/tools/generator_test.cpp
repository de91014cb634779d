// The committed content is the generators' output: running one again gives the same bytes, so
// nobody edits a table or an image by hand and loses the change at the next run.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs each named generator script into a scratch folder and compares every file it writes, as raw
// bytes, with the file at the same relative path under data. The suite is parameterized by script
// name, so one test body serves the whole list and a failure points at one script. The comparison
// starts from the fresh output, and a path with no counterpart in data reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Generator : public ::testing::TestWithParam<const char*> {};

TEST_P(Generator, ReproducesTheCommittedFilesByteForByte) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string script = GetParam();
  const std::filesystem::path source =
      std::filesystem::path(KXM_TEST_DATA_DIR).parent_path().parent_path();
  // The process id keeps test processes running at the same time out of each other's output.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("kxm_" + script + "_" + std::to_string(::getpid()));
  // Files left by an earlier run under the same name would otherwise be compared as if the script
  // had just written them.
  std::filesystem::remove_all(out);
  const std::string command = "python3 \"" + (source / "tools" / (script + ".py")).string() +
                              "\" --out \"" + out.string() + "\" > /dev/null";
  // Must be fatal: after a failed script the folder may not exist, and the directory iterator
  // below would throw.
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const auto relative = std::filesystem::relative(entry.path(), out);
    EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(source / "data" / relative))
        << relative << " differs from the generator's output; run tools/" << script << ".py";
  }
  // Without this count, a script that wrote nothing would pass with no comparison made.
  EXPECT_GT(files, 0);
  std::filesystem::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Tools, Generator,
                         ::testing::Values("gen_content", "gen_images", "gen_parts", "gen_hud",
                                           "gen_skills", "gen_enemies", "gen_projectiles",
                                           "gen_stage", "gen_stages", "gen_stage_ui", "gen_story",
                                           "stage_panels", "gen_lobby", "gen_lobby_images"));

}  // namespace

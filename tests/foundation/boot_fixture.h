#pragma once
// Shared set-up of the start-up tests: a fresh harness per test, the boot switches and the
// loading links reset, and helpers to boot from "Start" and to edit a copy of the content.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/io/resources.h"
#include "foundation/core.h"
#include "foundation/game_engine.h"
#include "foundation/helper.h"
#include "foundation/loading_links.h"
#include "state/back_end_manager.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace boot_test {

/// Position of the first line equal to `line`, or -1.
inline int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameEngine::SetOverrides({});
    LoadingLinks::Install(nullptr);
    Helper::SetNetworkReachable(true);
    harness = std::make_unique<kx::test::Harness>();
  }
  void TearDown() override {
    harness.reset();
    BackEndManager::SetServicesFactory({});
    content.reset();
    GameEngine::SetOverrides({});
    LoadingLinks::Install(nullptr);
  }

  /// Loads "Start" and steps until start-up has loaded "Title" and set the language.
  bool BootToTitle(int maxFrames = 600) {
    if (!harness->LoadScene("Start")) return false;
    return RunToTitle(maxFrames);
  }
  bool RunToTitle(int maxFrames = 600) {
    return harness->RunUntil(
        [] { return kx::SceneManager::IsLoaded("Title") && kx::Debug::HasLine("Call Title"); },
        maxFrames);
  }

  /// A copy of the real content that the test may edit (documents, tables).
  kx::test::ScratchContent& EditableContent() {
    const std::filesystem::path real = kx::Resources::Root();
    content = std::make_unique<kx::test::ScratchContent>();
    std::filesystem::copy(real, content->root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return *content;
  }
  /// The text of a real content file (read before EditableContent switches the root).
  static std::string RealText(const std::string& relative) {
    return kx::Resources::ReadText(relative).value_or("");
  }

  std::unique_ptr<kx::test::ScratchContent> content;
  std::unique_ptr<kx::test::Harness> harness;
};

}  // namespace boot_test

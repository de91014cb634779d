/*
 * Runs a headless engine for a test and judges the error log when the test ends. The constructor
 * sets up process-wide state (data folder, settings, recent log lines, error watcher) before it
 * creates the engine, and the destructor takes the engine down before it gives that state back.
 * Error lines gather through the watcher during the run and are compared with the declared parts
 * only in the destructor, so the order of declaring and logging does not matter.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/io/app_paths.h"
#include "engine/io/settings.h"
#include "engine/render/render_system.h"
#include "shop/shop_links.h"

namespace kx::test {

namespace {

// Process id and counter keep parallel and successive harnesses apart: process 4711 gets
// kxm-test-4711-0, then kxm-test-4711-1. Leftovers under a reused id are removed first, ignoring
// errors, while a failed creation throws.
std::filesystem::path FreshFolder() {
  static std::atomic<int> counter{0};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("kxm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

Harness::Harness(HarnessOptions options) : failOnUndeclaredErrors_(options.failOnUndeclaredErrors) {
  if (options.dataFolder.empty()) {
    dataFolder_ = FreshFolder();
    ownsDataFolder_ = true;
  } else {
    dataFolder_ = options.dataFolder;
  }
  AppPaths::SetDataFolder(dataFolder_);
  Settings::Reload();
  // The game's page links, as the app installs them.
  InstallShopLinks();
  Debug::ClearRecent();
  // Installed before the engine exists, so errors during its start count. The lambda holds `this`,
  // so the destructor must take it out again.
  previousWatcher_ =
      Debug::SetErrorWatcher([this](std::string_view line) { errorLines_.emplace_back(line); });
  EngineOptions engineOptions;
  engineOptions.headless = true;
  engineOptions.frameSeconds = options.frameSeconds;
  engineOptions.randomSeed = options.randomSeed;
  engine_ = std::make_unique<Engine>(engineOptions);
  // Tests read the draw lists of frames that draw nothing.
  if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) render->SetKeepDrawLists(true);
}

Harness::~Harness() {
  // Goes first, while the watcher still listens, so errors logged during shutdown are judged too.
  engine_.reset();
  Debug::SetErrorWatcher(std::move(previousWatcher_));
  if (failOnUndeclaredErrors_) {
    for (const std::string& line : errorLines_) {
      const bool declared = std::any_of(
          expectedErrors_.begin(), expectedErrors_.end(),
          [&](const std::string& part) { return line.find(part) != std::string::npos; });
      if (!declared) ADD_FAILURE() << "error log line not declared with ExpectError: " << line;
    }
    for (const std::string& part : expectedErrors_) {
      const bool seen = std::any_of(
          errorLines_.begin(), errorLines_.end(),
          [&](const std::string& line) { return line.find(part) != std::string::npos; });
      if (!seen) ADD_FAILURE() << "expected error log line never came: " << part;
    }
  }
  Settings::Reload();
  AppPaths::SetDataFolder({});
  // A folder given by the test is kept, so that a later harness can start from its files.
  if (ownsDataFolder_) {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
  }
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->Step();
    ++frames_;
  }
}

bool Harness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Catches a condition met by the very last frame; with `maxFrames` 0 it is the only check.
  return done();
}

void Harness::SeedRandom(std::uint32_t seed) {
  Random::InitState(seed);
}

bool Harness::LoadScene(std::string name, LoadSceneMode mode) {
  return SceneManager::LoadScene(std::move(name), mode);
}

GameObject* Harness::Find(std::string_view path) const {
  return SceneManager::FindByPath(path);
}

std::vector<std::string> Harness::LogLines() const {
  return Debug::RecentLines();
}

bool Harness::HasLine(std::string_view line) const {
  return Debug::HasLine(line);
}

void Harness::ExpectError(std::string part) {
  expectedErrors_.push_back(std::move(part));
}

}  // namespace kx::test

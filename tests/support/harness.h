#pragma once
// The headless test harness: an engine without video or audio, stepped frame by frame at a fixed
// frame time, with a seeded random source, a fresh data folder and the log ring cleared.
//
//   kx::test::Harness h;
//   ASSERT_TRUE(h.LoadScene("Start"));
//   h.Step(10);
//   ASSERT_TRUE(h.RunUntil([] { return kx::SceneManager::IsLoaded("Title"); }, 600));
//   EXPECT_TRUE(h.HasLine("CoreInit()"));
//
// An error log line fails the test unless declared first: `h.ExpectError("cannot be read");`.
//
// Other modules add their own test helpers in their own files, on top of engine() and the
// engine's systems (scripted input, the clock of engine/io): nothing here needs to change.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"

namespace kx {
class GameObject;
}

namespace kx::test {

struct HarnessOptions {
  /// Unscaled seconds per frame.
  double frameSeconds = 1.0 / 60.0;
  std::uint32_t randomSeed = 12345;
  /// Empty: a fresh temporary folder, removed with the harness.
  std::filesystem::path dataFolder;
  /// Fails the test (at the harness's end) on every error log line (Debug::LogError) it did not
  /// declare with ExpectError. Warnings and plain lines never fail it.
  bool failOnUndeclaredErrors = true;
};

class Harness final {
 public:
  explicit Harness(HarnessOptions options = {});
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  ~Harness();

  Engine& engine() { return *engine_; }

  /// Runs `frames` frames.
  void Step(int frames = 1);
  /// Steps until `done` is true (checked before each frame) or `maxFrames` have run; returns
  /// whether it became true.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  /// Frames stepped through this harness.
  std::int64_t frames() const { return frames_; }
  void SetFrameSeconds(double seconds) { engine_->SetFrameSeconds(seconds); }
  void SeedRandom(std::uint32_t seed);

  /// Loads a scene now (between frames); false when the document is missing or broken.
  bool LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
  /// The object at `path` in any loaded scene or the kept scene, inactive ones included.
  GameObject* Find(std::string_view path) const;

  /// The debug log lines since the harness started, oldest first.
  std::vector<std::string> LogLines() const;
  bool HasLine(std::string_view line) const;
  /// Declares that error lines containing `part` are expected: any number of them may come, and
  /// at least one must have come by the harness's end. Declaring after the fact is fine.
  void ExpectError(std::string part);
  /// The error lines written since the harness started, declared or not.
  const std::vector<std::string>& ErrorLines() const { return errorLines_; }

  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  std::filesystem::path dataFolder_;
  bool ownsDataFolder_ = false;
  std::unique_ptr<Engine> engine_;
  std::int64_t frames_ = 0;
  bool failOnUndeclaredErrors_ = true;
  std::vector<std::string> errorLines_;
  std::vector<std::string> expectedErrors_;
  Debug::ErrorWatcher previousWatcher_;
};

}  // namespace kx::test

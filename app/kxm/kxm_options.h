#pragma once
// The command line of kxm. To add an option: a field here and one row in the table of
// kxm_options.cpp (name, value name, help line, how it sets the field).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct KxmOptions {
  bool help = false;
  bool headless = false;
  /// Frames to run before exiting; unset: until the game quits.
  std::optional<std::int64_t> frames;
  /// The first scene; "Start" boots the game, another name opens that scene directly.
  std::string scene = "Start";
  std::filesystem::path dataDir;
  // Overrides of the boot object's build switches (data/scenes/Init.json); unset: as there.
  std::optional<bool> linkDataBase;
  std::optional<bool> isDev;
  std::optional<bool> usingLog;
  std::optional<bool> tutorialStart;
  std::optional<int> targetFrameRate;
  /// The device reports no network connection (the title goes no further).
  bool offline = false;
  /// Write the last frame (--frames N, 1 without it) to this PNG file, then exit.
  std::filesystem::path screenshot;
  /// Scripted touches and keys (engine/input/input_script.h); empty: none.
  std::filesystem::path inputScript;
  /// Seed of kx::Random; unset: one drawn from the device.
  std::optional<std::uint32_t> seed;
  /// A stand-in player steers the machine of the stage opened with --scene.
  bool bot = false;
};

class KxmCommandLine final {
 public:
  /// Parses argv[1..]; on a bad command line returns nullopt and sets `error`.
  static std::optional<KxmOptions> Parse(const std::vector<std::string>& args, std::string* error);
  /// The --help text.
  static std::string Usage();
};

#pragma once
// Debug log: plain lines to standard error, the recent ones kept for tests and the dev overlay.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class Debug final {
 public:
  enum class Level { Debug, Info, Warning, Error };

  /// Writes one line (no trailing newline needed) and keeps it in the ring of recent lines.
  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);
  /// A line for a developer tracing a fault (whole server replies, which hold the player's
  /// data): written and kept only while debug lines are on, which they are not by default
  /// (KXM_DEBUG_LOG=1 in the environment turns them on at start).
  static void LogDebug(std::string_view line);
  static void SetDebugLines(bool on);
  static bool DebugLinesOn();
  /// Writes at `level` (the above by their level).
  static void Log(Level level, std::string_view line);

  /// The most recent lines, oldest first (at most Capacity()).
  static std::vector<std::string> RecentLines();
  /// Empties the ring (tests call this between cases).
  static void ClearRecent();
  /// True when a recent line equals `line` exactly.
  static bool HasLine(std::string_view line);
  /// Turns echoing to standard error on or off; the ring is kept either way.
  static void SetEcho(bool on);
  static std::size_t Capacity();
  /// Called with every error line as it is written (the test harness fails a test on errors it
  /// did not expect); an empty function removes it. Returns the one it replaces.
  using ErrorWatcher = std::function<void(std::string_view line)>;
  static ErrorWatcher SetErrorWatcher(ErrorWatcher watcher);

 private:
  static void Write(Level level, std::string_view line);
};

}  // namespace kx

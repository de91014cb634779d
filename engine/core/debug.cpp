#include "engine/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

namespace kx {
namespace {

// Enough for a whole boot plus a stage start; tests look at the tail only.
constexpr std::size_t kRingCapacity = 4096;

struct LogState {
  std::deque<std::string> ring;
  bool echo = true;
  Debug::ErrorWatcher errorWatcher;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Debug::Log(std::string_view line) {
  Write(Level::Info, line);
}
void Debug::LogWarning(std::string_view line) {
  Write(Level::Warning, line);
}
void Debug::LogError(std::string_view line) {
  Write(Level::Error, line);
}

void Debug::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (s.echo) {
    const char* prefix = level == Level::Error     ? "error: "
                         : level == Level::Warning ? "warning: "
                                                   : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  s.ring.emplace_back(line);
  if (s.ring.size() > kRingCapacity) s.ring.pop_front();
  if (level == Level::Error && s.errorWatcher) s.errorWatcher(line);
}

std::vector<std::string> Debug::RecentLines() {
  const auto& ring = State().ring;
  return {ring.begin(), ring.end()};
}

void Debug::ClearRecent() {
  State().ring.clear();
}

bool Debug::HasLine(std::string_view line) {
  const auto& ring = State().ring;
  return std::find(ring.begin(), ring.end(), line) != ring.end();
}

void Debug::SetEcho(bool on) {
  State().echo = on;
}
std::size_t Debug::Capacity() {
  return kRingCapacity;
}

Debug::ErrorWatcher Debug::SetErrorWatcher(ErrorWatcher watcher) {
  return std::exchange(State().errorWatcher, std::move(watcher));
}

}  // namespace kx

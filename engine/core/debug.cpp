/*
 * Passes each log line through Write, which drops unwanted debug lines, echoes to standard error,
 * stores the text in a bounded ring and then tells the error watcher. The switches, the ring and
 * the watcher share one state object, created on first use.
 */
#include "engine/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <utility>

namespace kx {
namespace {

// Enough for a whole boot plus a stage start; tests look at the tail only.
constexpr std::size_t kRingCapacity = 4096;

struct LogState {
  std::deque<std::string> ring;
  bool echo = true;
  // Off unless the environment asks for them (KXM_DEBUG_LOG=1).
  bool debugLines = [] {
    // Read once, when the state is created; later changes go through SetDebugLines. Only the exact
    // text "1" counts, so "true" leaves debug lines off.
    const char* env = std::getenv("KXM_DEBUG_LOG");
    return env != nullptr && std::string_view(env) == "1";
  }();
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

void Debug::LogDebug(std::string_view line) {
  Write(Level::Debug, line);
}
void Debug::Log(Level level, std::string_view line) {
  Write(level, line);
}
void Debug::SetDebugLines(bool on) {
  State().debugLines = on;
}
bool Debug::DebugLinesOn() {
  return State().debugLines;
}

void Debug::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (level == Level::Debug && !s.debugLines) return;
  if (s.echo) {
    const char* prefix = level == Level::Error     ? "error: "
                         : level == Level::Warning ? "warning: "
                         : level == Level::Debug   ? "debug: "
                                                   : "";
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  // Stored without the prefix, so HasLine must be given the text as it was logged, not as it was
  // echoed.
  s.ring.emplace_back(line);
  if (s.ring.size() > kRingCapacity) s.ring.pop_front();
  // Runs last, so the watcher already finds the line in the ring, and runs with echo off too.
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
  // Handing back the old watcher lets a caller put it back afterwards.
  return std::exchange(State().errorWatcher, std::move(watcher));
}

}  // namespace kx

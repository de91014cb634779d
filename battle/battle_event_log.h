#pragma once
// The battle's event log: spawns, hits, kills, drops, skills and the stage's end, in the order
// they happened, with the fixed step they came in. Whoever watches the battle appends (the stage
// run's monitor does); tests and the stage run read it. It lives for the process and is cleared
// when a run starts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BattleEvent {
  /// The fixed step of the run the event came in (the first step is 1).
  std::int64_t step = 0;
  /// "spawn", "hit", "kill", "drop", "skill" or "end".
  std::string kind;
  /// What it was about: an object (pool key or name, and where), a skill key, an outcome; hits
  /// add the damage.
  std::string what;
};

class BattleEventLog final {
 public:
  static void Append(std::int64_t step, std::string kind, std::string what);
  static const std::vector<BattleEvent>& Events();
  /// Events of `kind` so far.
  static int Count(std::string_view kind);
  static void Clear();
};

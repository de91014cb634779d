#pragma once
// A deterministic stage run: watches a stage from its start to its end flow (clear, fail or
// time-over), counts the fixed steps, writes what happened into the BattleEventLog (spawns, hits,
// kills, drops, skills, the end) and sums up the final state in a hash. The same seed and the
// same input give the same hash. `kxm --bot` and the whole-stage tests put one into the stage.
//
// Events are seen from the outside, once per fixed step: a spawn is an enemy that came alive, a
// hit a part that lost hit points, a kill an enemy that stopped living, a drop a pick-up that
// came out. The stage interface records the rest as they happen (Record): a skill fired and each
// end the battle reported; the first end is the run's outcome. Objects are named by their pool
// key (or name) and position.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/ref.h"

enum class StageOutcome { None, Clear, Fail, TimeOver };

class StageRunMonitor final : public kx::Component {
 public:
  /// Fixed steps since the monitor came (the run's clock).
  std::int64_t fixedSteps = 0;
  /// The end flow the stage interface ran first; None while the stage runs.
  StageOutcome outcome = StageOutcome::None;

  bool Ended() const { return outcome != StageOutcome::None; }
  /// "clear", "fail", "time-over", or "frames" while the stage has not ended.
  static std::string OutcomeName(StageOutcome outcome);
  /// The final state as text: every active machine part (name, position to 0.01, hit points to
  /// 0.01), the run counters, the gains, the experience and the per-slot damage sums.
  static std::string StateText();
  /// 64-bit FNV-1a of StateText.
  static std::uint64_t StateHash();
  /// Appends an event to the BattleEventLog stamped with the running monitor's step (0 while
  /// no monitor runs).
  static void Record(std::string kind, std::string what);
  /// "Stage run: <outcome>, <n> fixed steps, hash <16 hex digits>".
  std::string ResultLine() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void WatchMachines();
  void WatchInterface();

  /// Per watched component: the enemy was alive, the part's hit points, the pick-up was out.
  std::unordered_map<const void*, bool> alive_;
  std::unordered_map<const void*, float> hitPoints_;
  std::unordered_map<const void*, bool> dropOut_;
  /// Events of the log looked at for the end.
  std::size_t eventsSeen_ = 0;

  static kx::Ref<StageRunMonitor> running_;
};

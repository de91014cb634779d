/*
 * Keeps one process-wide list that grows by appending, so its order is the order of the calls.
 */
#include "battle/battle_event_log.h"

#include <algorithm>

namespace {

std::vector<BattleEvent>& Store() {
  static std::vector<BattleEvent> events;
  return events;
}

}  // namespace

void BattleEventLog::Append(std::int64_t step, std::string kind, std::string what) {
  Store().push_back({step, std::move(kind), std::move(what)});
}

const std::vector<BattleEvent>& BattleEventLog::Events() {
  // This is the live list, not a copy: a later Append or Clear invalidates iterators and element
  // references.
  return Store();
}

int BattleEventLog::Count(std::string_view kind) {
  return static_cast<int>(std::count_if(Store().begin(), Store().end(),
                                        [kind](const BattleEvent& e) { return e.kind == kind; }));
}

void BattleEventLog::Clear() {
  Store().clear();
}

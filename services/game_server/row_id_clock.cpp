#include "services/game_server/row_id_clock.h"

#include <algorithm>

namespace kx::svc {

namespace {
std::int64_t ToMs(SystemTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
}  // namespace

void RowIdClock::NotBefore(const std::string& issued) {
  if (auto t = ParseUtcText(issued)) lastMs_ = std::max(lastMs_, ToMs(*t));
}

std::string RowIdClock::Next() {
  lastMs_ = std::max(ToMs(now_()), lastMs_ + 1);
  return FormatUtcText(SystemTime(std::chrono::milliseconds(lastMs_)));
}

}  // namespace kx::svc

/*
 * Makes row ids from milliseconds of UTC time that only move forward: the newest stored id first
 * raises lastMs_, then the new id takes the later of the present time and lastMs_ + 1.
 */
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

std::string RowIdClock::Next(Database& db, std::string_view newestSql) {
  Statement* s = db.Prepare(newestSql);
  if (!s) return {};
  const Statement::Step step = s->Next();
  if (step == Statement::Step::Row && !s->IsNull(0)) NotBefore(s->Text(0));
  s->Reset();
  if (step == Statement::Step::Error) return {};
  // With lastMs_ at 5000 and a clock set back to 4990, this gives 5001.
  lastMs_ = std::max(ToMs(now_()), lastMs_ + 1);
  return FormatUtcText(SystemTime(std::chrono::milliseconds(lastMs_)));
}

std::string RowIdClock::NewestInDate(std::string_view sqlTable) {
  return "SELECT max(inDate) FROM \"" + std::string(sqlTable) + "\"";
}

}  // namespace kx::svc

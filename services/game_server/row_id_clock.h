#pragma once
// Hands out row ids ("inDate"): date-like UTC texts, unique and strictly increasing even when
// many rows are made within one millisecond or the clock steps back.

#include <cstdint>
#include <functional>
#include <string>

#include "services/game_server/time_text.h"

namespace kx::svc {

class RowIdClock final {
 public:
  explicit RowIdClock(std::function<SystemTime()> now) : now_(std::move(now)) {}
  RowIdClock(const RowIdClock&) = delete;
  RowIdClock& operator=(const RowIdClock&) = delete;

  /// Never hand out an id at or before `issued` (the newest id already stored).
  void NotBefore(const std::string& issued);
  std::string Next();

 private:
  std::function<SystemTime()> now_;
  std::int64_t lastMs_ = 0;
};

}  // namespace kx::svc

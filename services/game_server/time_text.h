#pragma once
// UTC times as the server writes them: "2026-12-27T14:00:00.123Z" (fixed width, so the text
// order is the time order).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kx::svc {

using SystemTime = std::chrono::system_clock::time_point;

std::string FormatUtcText(SystemTime t);
/// The device's clock (kx::Clock) as a system time: the stand-ins' default clock, so that a test
/// that pins or advances kx::Clock moves the server's time with it.
SystemTime DeviceClockNow();
/// Parses the text FormatUtcText writes (also without the milliseconds); nullopt otherwise.
std::optional<SystemTime> ParseUtcText(std::string_view text);

}  // namespace kx::svc

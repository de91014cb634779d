#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kx {

/// Writes `bytes` to `path` through a temporary file in the same folder (flush, fsync, rename).
/// On any failure the old file is left untouched, the temporary file removed, and false returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

/// Test hook: when set, the next write fails after writing this many bytes (then resets).
void FailNextAtomicWriteAfter(std::int64_t bytes);

}  // namespace kx

#pragma once
// Whole-file writes that never leave a half-written file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kx {

/// Writes `bytes` to `path` through a temporary file in the same folder (flush, fsync, rename).
/// On any failure the old file is left untouched, the temporary file removed, and false returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

/// How many writes have failed in this run (a failed write is told to the player once).
std::uint64_t FailedAtomicWriteCount();

/// True for a name WriteFileAtomically gives its temporary files: "." + the file's name +
/// ".tmp" + the six letters or digits mkstemp puts in place of "XXXXXX".
bool IsAtomicWriteTemporaryName(std::string_view name);
/// Removes the temporary files an interrupted write left in `folder` (regular files of that
/// exact name pattern only, not in sub-folders); the number removed, each logged. Call it when
/// no write is under way (at start-up).
std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

/// Test hook: when set, the next write fails after writing this many bytes (then resets).
void FailNextAtomicWriteAfter(std::int64_t bytes);

}  // namespace kx

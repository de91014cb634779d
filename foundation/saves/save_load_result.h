#pragma once
// What a load of a save file gives the caller: the record, or why there is none.

#include <filesystem>
#include <optional>
#include <string>

enum class ESaveLoadStatus {
  Loaded,   // the file was read
  Created,  // there was no file: the default record, also written as a new file
  Damaged,  // the file could not be read, was not a valid stream, did not decrypt or parse
};

template <class T>
struct SaveLoadResult {
  ESaveLoadStatus status = ESaveLoadStatus::Damaged;
  /// Present for Loaded and Created; absent for Damaged (the caller keeps what it holds).
  std::optional<T> record;
  /// Why the file was damaged, or why a new default file could not be written.
  std::string error;
  /// Where a damaged file was moved (empty when it could not be moved).
  std::filesystem::path movedTo;

  bool ok() const { return record.has_value(); }
};

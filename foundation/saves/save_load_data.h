#pragma once
// The three local save files: the player record and the options as AES-encrypted JSON inside an
// MS-NRBF byte array, the time record as an MS-NRBF class object. Main thread only; every call
// opens and closes its file itself.
//
// Saves never truncate the old file first: they write a temporary file beside it and rename it
// over, so a crash or a full disk mid-save leaves the previous save intact. A file that exists
// but cannot be used is logged, moved aside to "<name>.damaged-<UTC stamp>" (never overwritten;
// "-2", "-3", ... when that name is taken) and reported as Damaged with no record.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/option_data.h"
#include "foundation/records/time_record.h"
#include "foundation/records/user_data.h"
#include "foundation/saves/save_load_result.h"

class SaveLoadData final {
 public:
  static constexpr std::string_view optionFile = "/kxm_opdata.bin";
  static constexpr std::string_view dataFile = "/kxm_udata.bin";
  static constexpr std::string_view timeFile = "/kxm_tdata.bin";
  /// The library the time file names for its "TimeRecord" class. Stored files depend on it: never
  /// change it.
  static constexpr std::string_view timeRecordLibrary =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  /// The data folder followed directly by the file name (the names begin with "/").
  static std::filesystem::path PathOf(std::string_view fileName);

  /// Moves a damaged file out of the way to "<path>.damaged-<UTC stamp>" under a name not taken
  /// yet; the new path, or empty when it could not be moved.
  static std::filesystem::path MoveAside(const std::filesystem::path& path);

  /// True when the player file does not exist.
  static bool isFirstRun();

  /// Each save writes the whole file atomically; false (logged) when it could not, in which case
  /// the previous file is unchanged.
  static bool SaveUserData(const UserData& data);
  /// As SaveUserData; on success `written` views the stored bytes (valid until the next save of
  /// the player file), so that a copy can be written without reading the file back.
  static bool SaveUserData(const UserData& data, std::span<const std::uint8_t>& written);
  static bool SaveOptionData(const OptionData& data);
  static bool SaveTimeRecord(const TimeRecord& data);

  /// Loaded: the record read. Created: no file existed; a default record, which was also
  /// written as a new file (`error` says so if that write failed). Damaged: see above.
  static SaveLoadResult<UserData> LoadUserData();
  static SaveLoadResult<OptionData> LoadOptionData();
  static SaveLoadResult<TimeRecord> LoadTimeRecord();

  /// The stored bytes of a player or option file for a JSON text, with the key and IV in force
  /// (SaveConfig). Nullopt with `error` when the text cannot be encrypted.
  static std::optional<std::vector<std::uint8_t>> EncodeEncryptedFile(std::string_view json,
                                                                      std::string* error = nullptr);
  /// The JSON text inside a player or option file's bytes; nullopt with `error` otherwise.
  static std::optional<std::string> DecodeEncryptedFile(const std::vector<std::uint8_t>& bytes,
                                                        std::string* error = nullptr);
  /// The time file's bytes for a record (always succeeds for a valid record).
  static std::vector<std::uint8_t> EncodeTimeRecord(const TimeRecord& data);
  /// The record in a time file's bytes, members by name: a missing member keeps its default and
  /// a flag byte other than 0 or 1 reads as true (each logged). Nullopt with `error` when the
  /// stream or a member's value cannot be read, or the root is not a "TimeRecord".
  static std::optional<TimeRecord> DecodeTimeRecord(const std::vector<std::uint8_t>& bytes,
                                                    std::string* error = nullptr);
};

/*
 * Stores game records in local files and reads them back, reporting each load as loaded, created
 * or damaged. The player and option records pass through JSON text, AES encryption and an NRBF
 * byte array on their way to disk, and through the same steps in reverse when read. The time
 * record skips JSON and encryption and is written as an NRBF class object driven by two member
 * tables. One shared load routine handles missing and unreadable files for all three, with the
 * decoder, default and save function passed in.
 */
#include "foundation/saves/save_load_data.h"

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "engine/io/atomic_file.h"
#include "engine/io/clock.h"
#include "engine/io/json.h"
#include "engine/io/nrbf_reader.h"
#include "engine/io/nrbf_writer.h"
#include "foundation/saves/room_rapping.h"
#include "foundation/saves/save_config.h"

namespace {

namespace fs = std::filesystem;

// Far above any real save; keeps a stray huge file from being read into memory.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// Only a view: the string must stay alive while the span is used, which is why callers keep the
// key and IV in named locals.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Gives the file's bytes, or nullopt with the reason in `error`. A directory or other special file
// is refused before anything is opened.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  // The size is tested before the read, so an oversized file costs no memory. `ec` is looked at
  // first because the size means nothing when the query failed.
  if (ec || size > kMaxFileSize) {
    error = ec ? "cannot read its size" : "file too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return std::nullopt;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

fs::path SaveLoadData::MoveAside(const fs::path& path) {
  const std::string base =
      path.string() + ".damaged-" + kx::Clock::UtcNow().ToString("yyyyMMdd'T'HHmmss'Z'");
  std::error_code ec;
  // The first try has no suffix, later ones run from "-2" to "-1000". Only a taken name moves on
  // to the next number; a failed rename ends the search with an empty path.
  for (int n = 1; n <= 1000; ++n) {
    const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // symlink_status looks at a link itself, so even a link to nothing counts as a taken name and
    // is not replaced by the rename.
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    fs::rename(path, candidate, ec);
    return ec ? fs::path() : candidate;
  }
  return {};
}

namespace {

template <class T>
using Decoder = std::function<std::optional<T>(const std::vector<std::uint8_t>&, std::string*)>;

// The load path common to the three files. `save` is called only when no file exists, and `decode`
// must fill its error text when it returns nullopt, because that text ends up in the result and
// the log.
template <class T>
SaveLoadResult<T> Load(std::string_view fileName, const Decoder<T>& decode,
                       const std::function<T()>& makeDefault,
                       const std::function<bool(const T&)>& save) {
  SaveLoadResult<T> result;
  const fs::path path = SaveLoadData::PathOf(fileName);
  std::error_code ec;
  // The link itself is examined, not its target: a link to nothing counts as an existing file and
  // ends as Damaged, instead of being taken for a first start.
  const fs::file_status status = fs::symlink_status(path, ec);
  // A failed lookup is not proof that the file is absent. Treating it as absent would write a
  // default record over a save that may still be there, so the load stops here and leaves the file
  // where it is.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    result.status = ESaveLoadStatus::Damaged;
    result.error = "cannot look up the file: " + ec.message();
    kx::Debug::LogError("SaveLoadData: cannot load " + path.string() + ": " + result.error);
    return result;
  }
  if (!fs::exists(status)) {
    result.status = ESaveLoadStatus::Created;
    result.record = makeDefault();
    // A failed write does not change the status: the caller still gets Created and a usable
    // default record, and only `error` tells of the failure.
    if (!save(*result.record)) result.error = "could not write a new file";
    return result;
  }

  kx::Debug::Log(path.string());
  std::string error;
  // Failures to read and failures to decode both fall through to the damaged branch below, with
  // the reason in `error`.
  if (auto bytes = ReadWholeFile(path, error)) {
    if (auto record = decode(*bytes, &error)) {
      result.status = ESaveLoadStatus::Loaded;
      result.record = std::move(record);
      return result;
    }
  }
  result.status = ESaveLoadStatus::Damaged;
  result.error = error;
  // Once the file is moved, its path is free, so the next load finds nothing there and creates a
  // default record. If the move fails, the file stays and the next load meets it again.
  result.movedTo = SaveLoadData::MoveAside(path);
  kx::Debug::LogError("SaveLoadData: cannot load " + path.string() + ": " + error +
                      (result.movedTo.empty() ? "; could not move it aside"
                                              : "; moved aside to " + result.movedTo.string()));
  return result;
}

// Runs decryption, parsing and conversion in turn and stops at the first failure, whose error text
// is passed up unchanged.
template <class T>
std::optional<T> DecodeJsonRecord(const std::vector<std::uint8_t>& bytes, std::string* error) {
  const auto text = SaveLoadData::DecodeEncryptedFile(bytes, error);
  if (!text) return std::nullopt;
  const auto json = kx::Json::Parse(*text, error);
  if (!json) return std::nullopt;
  // Text such as "[]" is valid JSON but has no members to fill a record from, so it is refused
  // before from_json sees it.
  if (!json->is_object()) {
    if (error) *error = "the text is not a JSON object";
    return std::nullopt;
  }
  T record;
  from_json(*json, record);
  return record;
}

// The file in one buffer: the array record's prefix, the cipher text in place, MessageEnd.
bool EncodeInto(std::string_view json, std::vector<std::uint8_t>& file, std::string* error) {
  const std::string key = SaveConfig::KeyText();
  const std::string iv = SaveConfig::IVText();
  // The prefix needs the cipher length before encryption has run. PKCS#7 adds 1 to 16 bytes, so a
  // text that already fills its blocks gains a whole one: 100 bytes give (6 + 1) * 16 = 112, and
  // so do 96.
  const std::size_t cipherSize = (json.size() / 16 + 1) * 16;
  // The array length is passed on as a signed 32-bit number, so a larger size would not survive
  // the cast below.
  if (cipherSize > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "record text too long";
    return false;
  }
  file.clear();
  file.reserve(cipherSize + 28);
  kx::NrbfWriter::AppendByteArrayPrefix(file, static_cast<std::int32_t>(cipherSize));
  // Empty JSON text fails here, as does a key or IV of the wrong length. `file` then already holds
  // the prefix, so its content must not be used after a false return.
  if (!RoomRapping::EncryptStringToBytes(json, Bytes(key), Bytes(iv), file, error)) return false;
  kx::NrbfWriter::AppendMessageEnd(file);
  return true;
}

template <class T>
bool SaveJsonRecord(std::string_view fileName, const T& data,
                    std::span<const std::uint8_t>* written = nullptr) {
  // Saves come often and with records of about the same size: the text and file buffers are
  // kept between saves (main thread only) so a save does not fault in fresh pages every time.
  static std::string text;
  // Each record type has its own pair of buffers, since statics in a template belong to one
  // instantiation. Saving the options therefore leaves a span over the last player save intact.
  static std::vector<std::uint8_t> file;
  text.clear();
  AppendJsonText(text, data);
  std::string error;
  const fs::path path = SaveLoadData::PathOf(fileName);
  // Encoding is finished before the disk is touched, so a failure here leaves the stored file as
  // it was.
  if (!EncodeInto(text, file, &error)) {
    kx::Debug::LogError("SaveLoadData: cannot save " + path.string() + ": " + error);
    return false;
  }
  if (!kx::WriteFileAtomically(path, file)) return false;
  // The span is set only after the write succeeded, and it views the static buffer, which the next
  // save of the same record type overwrites.
  if (written != nullptr) *written = file;
  return true;
}

// The time file's members, in stored order.
using Stamp = kx::DateTime TimeRecord::*;
using Flag = bool TimeRecord::*;
// This table drives both encoding and decoding. The strings are the names stored in the file:
// after renaming one, older files would lack that member and it would fall back to its default.
// The count is part of the type, so a new entry needs a higher count; a count that is too high
// leaves entries with a null name.
constexpr std::array<std::pair<const char*, Stamp>, 10> kStamps = {{
    {"canUtcTime", &TimeRecord::canUtcTime},
    {"tokenUtcTime", &TimeRecord::tokenUtcTime},
    {"attendanceTime", &TimeRecord::attendanceTime},
    {"stoneAdsTime", &TimeRecord::stoneAdsTime},
    {"canAdsTime", &TimeRecord::canAdsTime},
    {"needPackTime", &TimeRecord::needPackTime},
    {"hurryPackTime", &TimeRecord::hurryPackTime},
    {"warhornTime", &TimeRecord::warhornTime},
    {"dayQuestTime", &TimeRecord::dayQuestTime},
    {"weekQuestTime", &TimeRecord::weekQuestTime},
}};
// Flags are written after all the date-times. The same rules on names and count apply as for the
// table above.
constexpr std::array<std::pair<const char*, Flag>, 11> kFlags = {{
    {"questSync", &TimeRecord::questSync},
    {"tokenSync", &TimeRecord::tokenSync},
    {"reviewPopCheck1", &TimeRecord::reviewPopCheck1},
    {"reviewPopCheck2", &TimeRecord::reviewPopCheck2},
    {"reviewPopCheck3", &TimeRecord::reviewPopCheck3},
    {"reviewPopCheck4", &TimeRecord::reviewPopCheck4},
    {"reviewPopCheck5", &TimeRecord::reviewPopCheck5},
    {"reviewPopCheck6", &TimeRecord::reviewPopCheck6},
    {"reviewPopCheck7", &TimeRecord::reviewPopCheck7},
    {"reviewPopCheck8", &TimeRecord::reviewPopCheck8},
    {"reviewPopCheck9", &TimeRecord::reviewPopCheck9},
}};

}  // namespace

// The strings are joined directly because a path join with the "/" operator would take a name that
// begins with "/" as absolute and drop the data folder.
std::filesystem::path SaveLoadData::PathOf(std::string_view fileName) {
  return fs::path(kx::AppPaths::DataFolder().string() + std::string(fileName));
}

// LoadUserData writes a new player file when there is none, so this has to be asked before that
// load to notice a first run.
bool SaveLoadData::isFirstRun() {
  std::error_code ec;
  return !fs::exists(PathOf(dataFile), ec);
}

// Works in a fresh buffer that is handed to the caller, so it does not disturb the buffers kept
// for saves.
std::optional<std::vector<std::uint8_t>> SaveLoadData::EncodeEncryptedFile(std::string_view json,
                                                                           std::string* error) {
  std::vector<std::uint8_t> file;
  if (!EncodeInto(json, file, error)) return std::nullopt;
  return file;
}

std::optional<std::string> SaveLoadData::DecodeEncryptedFile(const std::vector<std::uint8_t>& bytes,
                                                             std::string* error) {
  // The byte array is unwrapped first; only its content is cipher text.
  const auto cipher = kx::NrbfReader::ReadByteArray(bytes, error);
  if (!cipher) return std::nullopt;
  const std::string key = SaveConfig::KeyText();
  const std::string iv = SaveConfig::IVText();
  return RoomRapping::DecryptStringFromBytes(*cipher, Bytes(key), Bytes(iv), error);
}

std::vector<std::uint8_t> SaveLoadData::EncodeTimeRecord(const TimeRecord& data) {
  kx::NrbfClassRecord record;
  record.libraryName = std::string(timeRecordLibrary);
  record.className = "TimeRecord";
  // Members are pushed in table order, each value read from `data` through its member pointer and
  // stored as a raw number, with flags as 1 or 0.
  for (const auto& [name, stamp] : kStamps)
    record.members.push_back({name, kx::NrbfPrimitiveType::DateTime, (data.*stamp).ToBinaryRaw()});
  for (const auto& [name, flag] : kFlags)
    record.members.push_back({name, kx::NrbfPrimitiveType::Boolean, (data.*flag) ? 1u : 0u});
  // Only fixed-size primitives with valid flags: the writer cannot refuse this record.
  return *kx::NrbfWriter::WriteClassRecord(record);
}

std::optional<TimeRecord> SaveLoadData::DecodeTimeRecord(const std::vector<std::uint8_t>& bytes,
                                                         std::string* error) {
  auto fail = [error](std::string why) -> std::optional<TimeRecord> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const auto record = kx::NrbfReader::ReadClassRecord(bytes, error);
  if (!record) return std::nullopt;
  if (record->className != "TimeRecord")
    return fail("the root object is a " + record->className + ", not a TimeRecord");
  // Members by name: another writer may leave one out (it keeps its default, logged) or write
  // a flag byte other than 0 or 1 (true, logged). A member there but of the wrong type or past
  // the last date cannot be read: the file is damaged.
  TimeRecord out;
  auto missing = [](const char* name) {
    kx::Debug::LogWarning(std::string("SaveLoadData: time file member ") + name +
                          " is missing; it keeps its default");
  };
  for (const auto& [name, stamp] : kStamps) {
    // The lookup goes by name, so the order of members in the file does not matter, and members
    // not listed in the tables are ignored.
    const kx::NrbfMember* m = record->Find(name);
    if (!m) {
      missing(name);
      continue;
    }
    if (m->type != kx::NrbfPrimitiveType::DateTime)
      return fail(std::string("member ") + name + " is not a date-time");
    const auto value = kx::DateTime::FromBinaryRaw(m->raw);
    if (!value) return fail(std::string("member ") + name + " is past the last date");
    out.*stamp = *value;
  }
  for (const auto& [name, flag] : kFlags) {
    const kx::NrbfMember* m = record->Find(name);
    if (!m) {
      missing(name);
      continue;
    }
    if (m->type != kx::NrbfPrimitiveType::Boolean)
      return fail(std::string("member ") + name + " is not a flag");
    if (m->raw > 1)
      kx::Debug::LogWarning(std::string("SaveLoadData: time file flag ") + name + " holds " +
                            std::to_string(m->raw) + "; read as true");
    out.*flag = m->raw != 0;
  }
  // The record is built in a local, so a failure at a late member returns nothing rather than a
  // half-filled record.
  return out;
}

bool SaveLoadData::SaveUserData(const UserData& data) {
  return SaveJsonRecord(dataFile, data);
}

bool SaveLoadData::SaveUserData(const UserData& data, std::span<const std::uint8_t>& written) {
  return SaveJsonRecord(dataFile, data, &written);
}

bool SaveLoadData::SaveOptionData(const OptionData& data) {
  return SaveJsonRecord(optionFile, data);
}

// The time record is encoded straight to NRBF, so the key and IV texts play no part in this file.
bool SaveLoadData::SaveTimeRecord(const TimeRecord& data) {
  return kx::WriteFileAtomically(PathOf(timeFile), EncodeTimeRecord(data));
}

// The lambda picks the one-argument overload of SaveUserData; the bare name would be ambiguous
// here, while SaveOptionData and SaveTimeRecord have one form each and can be passed directly.
SaveLoadResult<UserData> SaveLoadData::LoadUserData() {
  return Load<UserData>(
      dataFile, DecodeJsonRecord<UserData>, [] { return UserData(); },
      [](const UserData& data) { return SaveUserData(data); });
}

SaveLoadResult<OptionData> SaveLoadData::LoadOptionData() {
  return Load<OptionData>(
      optionFile, DecodeJsonRecord<OptionData>, [] { return OptionData(); }, SaveOptionData);
}

SaveLoadResult<TimeRecord> SaveLoadData::LoadTimeRecord() {
  return Load<TimeRecord>(
      timeFile, DecodeTimeRecord, [] { return TimeRecord(); }, SaveTimeRecord);
}

#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug.h"

namespace kx {
namespace {

std::int64_t g_failAfter = -1;
std::uint64_t g_failures = 0;
// Set after a folder refused a temporary file, until a write succeeds again: a folder that
// cannot be written is logged once, not at every save point.
bool g_unwritableLogged = false;

// The temporary file beside a target: "." + name + kTemporarySuffix + mkstemp's six characters.
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kRandomPart = 6;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void FailNextAtomicWriteAfter(std::int64_t bytes) {
  g_failAfter = bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(folder, ec);

  // Appended: g++ 12 -O3 warns falsely (-Wrestrict) on `"." + path.filename().string()`.
  std::string tmpl =
      (folder /
       std::string(".").append(path.filename().string()).append(kTemporarySuffix).append("XXXXXX"))
          .string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    const int error = errno;
    ++g_failures;
    if (!g_unwritableLogged)
      Debug::LogError("write failed: cannot create a temporary file beside " + path.string() +
                      ": " + std::strerror(error) + " (further such failures are not logged)");
    g_unwritableLogged = true;
    return false;
  }
  ::fchmod(fd, 0600);  // save files and tokens are the user's alone

  bool ok;
  const std::int64_t failAfter = g_failAfter;
  g_failAfter = -1;
  if (failAfter >= 0 && static_cast<std::size_t>(failAfter) < bytes.size()) {
    WriteAll(fd, bytes.data(), static_cast<std::size_t>(failAfter));
    ok = false;  // simulated crash or full disk mid-write
  } else {
    ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  }
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) {
    ++g_failures;
    ::unlink(tmpl.c_str());
    Debug::LogError("write failed: " + path.string());
    return false;
  }
  g_unwritableLogged = false;
  // Make the rename itself durable.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::uint64_t FailedAtomicWriteCount() {
  return g_failures;
}

bool IsAtomicWriteTemporaryName(std::string_view name) {
  // At least one character of the target's name between the dot and the suffix.
  if (name.size() < 2 + kTemporarySuffix.size() + kRandomPart || name.front() != '.') return false;
  const std::string_view random = name.substr(name.size() - kRandomPart);
  const std::string_view rest = name.substr(0, name.size() - kRandomPart);
  if (!rest.ends_with(kTemporarySuffix)) return false;
  for (const char c : random) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::size_t removed = 0;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    if (!IsAtomicWriteTemporaryName(entry.filename().string())) continue;
    std::error_code statEc;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, statEc))) continue;
    if (std::filesystem::remove(entry, statEc)) {
      ++removed;
      Debug::Log("removed a temporary file left by an interrupted write: " + entry.string());
    }
  }
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                          text.size()));
}

}  // namespace kx

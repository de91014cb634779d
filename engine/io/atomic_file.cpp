#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/core/debug.h"

namespace kx {
namespace {

std::int64_t g_failAfter = -1;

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
      (folder / std::string(".").append(path.filename().string()).append(".tmpXXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    Debug::LogError("write failed: cannot create a temporary file beside " + path.string());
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
    ::unlink(tmpl.c_str());
    Debug::LogError("write failed: " + path.string());
    return false;
  }
  // Make the rename itself durable.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                          text.size()));
}

}  // namespace kx

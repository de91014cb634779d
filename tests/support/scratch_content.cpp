/*
 * Swaps the process-wide resource root for a fresh temporary folder and puts the former root back
 * on destruction. Since each object remembers the root it found, nested ones must go in reverse
 * order of creation.
 */
#include "tests/support/scratch_content.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include "engine/io/resources.h"

namespace kx::test {

ScratchContent::ScratchContent() : previous_(Resources::Root()) {
  static std::atomic<int> counter{0};
  // The process id separates test binaries running at once, the counter separates objects within
  // one process.
  root_ = std::filesystem::temp_directory_path() /
          ("kxm-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  std::filesystem::create_directories(root_ / "project");
  // Layer names and the layer-collision table are content too; keep the real ones.
  for (const char* name : {"layers.json", "physics.json"})
    std::filesystem::copy_file(previous_ / "project" / name, root_ / "project" / name, ec);
  Resources::SetRoot(root_);
}

ScratchContent::~ScratchContent() {
  // Comes before the removal, so the root doesn't point at a deleted folder.
  Resources::SetRoot(previous_);
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void ScratchContent::Write(std::string_view relative, std::string_view text) const {
  const std::filesystem::path file = root_ / std::filesystem::path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace kx::test

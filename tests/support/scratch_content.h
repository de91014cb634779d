#pragma once
// A throw-away content root for tests that need their own scene or template documents:
//
//   kx::test::ScratchContent content;
//   content.Write("scenes/Tiny.json", R"({ "objects": [ { "name": "A" } ] })");
//   ASSERT_TRUE(harness.LoadScene("Tiny"));
//
// While it lives, kx::Resources reads from the scratch folder; the layer names and the layer
// collision table of the real content stay in force. The previous root comes back when it goes.

#include <filesystem>
#include <string_view>

namespace kx::test {

class ScratchContent final {
 public:
  ScratchContent();
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;
  ~ScratchContent();

  /// Writes `text` to `relative` (folders made as needed).
  void Write(std::string_view relative, std::string_view text) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace kx::test

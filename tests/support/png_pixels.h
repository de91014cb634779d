#pragma once
// Reads a screenshot back for tests: the PNG's pixels by screen point, origin bottom-left.
//
//   kx::test::PngPixels shot(path);
//   ASSERT_TRUE(shot.loaded());
//   EXPECT_EQ(shot.At(240, 135), (std::array<int, 3>{255, 0, 0}));

#include <array>
#include <filesystem>

struct SDL_Surface;

namespace kx::test {

class PngPixels final {
 public:
  explicit PngPixels(const std::filesystem::path& path);
  PngPixels(const PngPixels&) = delete;
  PngPixels& operator=(const PngPixels&) = delete;
  ~PngPixels();

  bool loaded() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  /// Red, green and blue (0..255) of the pixel at (x, yUp); black outside the image.
  std::array<int, 3> At(int x, int yUp) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace kx::test

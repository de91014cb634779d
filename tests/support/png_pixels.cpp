/*
 * Decodes a PNG once into a surface of four-byte RGBA pixels and answers point lookups from it. A
 * failed load or conversion leaves the surface null, which the readers treat as an empty image.
 */
#include "tests/support/png_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

namespace kx::test {

PngPixels::PngPixels(const std::filesystem::path& path) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) return;
  surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
}

PngPixels::~PngPixels() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int PngPixels::width() const {
  return surface_ != nullptr ? surface_->w : 0;
}

int PngPixels::height() const {
  return surface_ != nullptr ? surface_->h : 0;
}

std::array<int, 3> PngPixels::At(int x, int yUp) const {
  if (surface_ == nullptr || x < 0 || yUp < 0 || x >= surface_->w || yUp >= surface_->h)
    return {0, 0, 0};
  // Rows are stored top first, so yUp is flipped: with h = 270, yUp = 0 reads row 269.
  const auto* p = static_cast<const Uint8*>(surface_->pixels) +
                  (surface_->h - 1 - yUp) * surface_->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

}  // namespace kx::test

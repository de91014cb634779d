#pragma once
// Renderer: draws a frame's DrawList with SDL2, into a window or into memory (headless).
//
// Backends: Headless draws into a software surface of a fixed size with no video device at all
// (the default for tests, benchmarks and `--headless`); Window opens a resizable SDL window
// (1280 x 720 by default, the 16:9 of the interface's 1920 x 1080 reference) with a hardware
// renderer, falling back to software. Both draw the same way and both can write the frame to
// PNG, so a headless screenshot shows what a window shows.
//
// Per frame: Render(list, camera) (or Clear + Draw per camera), then WritePng/ReadPixel if
// wanted, then Present. Images come from images/ by path (PNG); an image that is missing is
// drawn as the item's flat shape in its colour, and logged once.
//
// How components drive it: the engine owns the Renderer and the frame's DrawList; after
// LateUpdate and the tweens, components add their items (SpriteRenderer, Image, Text), the
// engine calls Render with the main camera's Camera2D (screen size from OutputSize()), then
// Present. `kxm --screenshot FILE --frames N` calls WritePng after frame N.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/camera_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_types.h"
#include "engine/render/text_renderer.h"

namespace kx {

class Renderer final {
 public:
  enum class Backend { Headless, Window };
  static constexpr int kDefaultWidth = 1280;  // pixels: a phone held landscape, 16:9
  static constexpr int kDefaultHeight = 720;

  /// A renderer drawing into memory, `width` x `height` pixels (each at least 1). Null, with one
  /// error line, when SDL cannot make it.
  static std::unique_ptr<Renderer> CreateHeadless(int width = kDefaultWidth,
                                                  int height = kDefaultHeight);
  /// A resizable window. Null, with one error line, when there is no video device.
  static std::unique_ptr<Renderer> CreateWindow(const std::string& title, int width = kDefaultWidth,
                                                int height = kDefaultHeight);

  class Key {
    friend class Renderer;
    explicit Key() = default;
  };
  /// Made only by the Create functions; takes ownership of all three (window and surface may
  /// be null).
  Renderer(Key, SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  Backend backend() const { return window_ != nullptr ? Backend::Window : Backend::Headless; }
  /// The drawable size in pixels now (a window's follows its resizing).
  RenderPoint OutputSize() const;
  SDL_Window* window() const { return window_; }

  /// Clears the whole frame to `color`.
  void Clear(RenderColor color);
  /// Draws `list` in sort order, World items through `camera`, into the camera's rectangle.
  void Draw(const DrawList& list, const Camera2D& camera);
  /// Clear(camera.backgroundColor) then Draw.
  void Render(const DrawList& list, const Camera2D& camera);
  /// Shows the frame (window) and ends it (both: unused text textures are let go).
  void Present();

  /// Writes the current frame as PNG; false (and one error line) when it cannot.
  bool WritePng(const std::string& path);
  /// The colour of the frame at a screen point (pixels, origin bottom-left).
  RenderColor ReadPixel(int x, int y);

  /// Pixel size of an image below images/, nullopt when it is missing.
  std::optional<RenderPoint> ImageSize(std::string_view image);
  TextRenderer& text() { return *text_; }

 private:
  SDL_Texture* Image(std::string_view image);
  // The image's shape in white (its alpha kept), for the hit flash; made on first use.
  SDL_Texture* Silhouette(std::string_view image);
  void DrawSprite(const SpriteDraw& item, SDL_FPoint center, float scale);
  void DrawRect(const RectDraw& item, SDL_FPoint center, float scale);
  void DrawText(const TextDraw& item, SDL_FPoint center, float scale);

  SDL_Window* window_ = nullptr;    // owned; null when headless
  SDL_Surface* surface_ = nullptr;  // owned; the headless target
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
  std::map<std::string, SDL_Texture*, std::less<>> images_;  // null = missing (logged once)
  std::map<std::string, SDL_Texture*, std::less<>> silhouettes_;
};

}  // namespace kx

#pragma once
// RenderSystem: the engine's rendering, one per Engine (Render phase, after every update and
// tween). Each frame it asks the loaded scenes' live Drawables (drawable.h), builds one world
// draw list per enabled Camera (camera.h, by depth) and one overlay list for the interface,
// and draws them: world lists through their cameras, the overlay on top.
//
// Backends: in a window run (the engine not headless) it opens the game window at start (a
// 16:9 landscape phone, resizable) and draws and shows every frame; WindowEventPump reads the
// window's events. Headless (tests, --headless) it draws pixels only for a frame that a
// screenshot asks for, or every frame after SetDrawHeadless(true), and builds the lists only for
// such a frame or while SetKeepDrawLists(true) asks for them (the test harness does, so that
// worldDraws / overlayDraws can be read); the headless renderer is made on first use.
//
// Sorting layers are SortingLayers' (data/project/sorting_layers.json), read on first use.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"

namespace kx {

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  /// Last in the Render phase: every other system's frame work is done.
  int priority() const override { return 1000; }
  void Render() override;

  /// The running engine's render system, or null without an engine.
  static RenderSystem* Current();
  /// The screen in pixels: the window's drawable size, else the headless size (1280 x 720
  /// unless set); the default size without an engine.
  static RenderPoint ScreenSize();

  /// True when this is a window run and the window is open.
  bool hasWindow() const {
    return renderer_ != nullptr && renderer_->backend() == Renderer::Backend::Window;
  }
  /// The renderer drawing the frames: the window's, or the headless one once it was needed.
  Renderer* renderer() const { return renderer_.get(); }

  /// The size headless frames are drawn at (each at least 1 pixel); headless, Screen follows it.
  void SetHeadlessSize(int width, int height);
  /// Headless: draw pixels every frame (for tests reading them), not only for screenshots.
  void SetDrawHeadless(bool on) { drawHeadless_ = on; }
  /// Headless: build the draw lists every frame even when nothing is drawn (for readers of
  /// worldDraws / overlayDraws). Off, a headless frame that draws nothing skips the walk.
  void SetKeepDrawLists(bool on) { keepLists_ = on; }
  /// Frames whose lists were built (tests and tools).
  std::uint64_t builtFrameCount() const { return builtFrames_; }
  /// Writes frame `frame` (Time::frameCount) to `path` as PNG once it is drawn.
  void RequestScreenshot(std::string path, std::int64_t frame);
  /// Nullopt until the requested screenshot was taken; then whether the file was written.
  std::optional<bool> screenshotResult() const { return screenshotResult_; }

  /// The lists of the last frame: one per camera drawn (in drawing order), and the overlay.
  std::size_t drawnCameraCount() const { return drawnCameras_; }
  const DrawList& worldDraws(std::size_t camera) const { return *worldLists_.at(camera); }
  const DrawList& overlayDraws() const { return overlay_; }

 private:
  void BuildAndDraw(bool draw);
  void LoadSortingLayers();

  std::unique_ptr<Renderer> renderer_;
  RenderPoint headlessSize_{static_cast<float>(Renderer::kDefaultWidth),
                            static_cast<float>(Renderer::kDefaultHeight)};
  bool windowRun_ = false;
  bool drawHeadless_ = false;
  bool keepLists_ = false;
  std::uint64_t builtFrames_ = 0;
  std::vector<std::unique_ptr<DrawList>> worldLists_;
  std::size_t drawnCameras_ = 0;
  DrawList overlay_;
  std::string screenshotPath_;
  std::int64_t screenshotFrame_ = -1;
  std::optional<bool> screenshotResult_;
};

}  // namespace kx

/*
 * Draws a list of sprites, rectangles and text through SDL2, into a window or a memory surface.
 * Draw sets the camera's viewport, then takes the items in draw order, converts each centre from
 * y-up screen space to SDL's y-down viewport space, sets its clip and passes it to the drawing
 * method for its type. Shapes and partial fills are built as outlines in a unit frame centred on
 * zero and become triangles, while whole images go through SDL's copy. Textures are loaded on
 * first use and stay cached until the renderer is destroyed. Pixels have to be read back after
 * drawing and before Present.
 */
#include "engine/render/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

constexpr int kCircleSegments = 48;  // smooth enough for a stand-in circle at phone sizes

SDL_Color ToSdl(RenderColor c) {
  return {RenderColor::Byte(c.r), RenderColor::Byte(c.g), RenderColor::Byte(c.b),
          RenderColor::Byte(c.a)};
}

// A convex outline in the item's own frame: x and y in [-0.5, 0.5] of its size, y up.
using Outline = std::vector<SDL_FPoint>;

Outline Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Where a ray from `from` (inside the item's frame) at `degrees` leaves the frame.
SDL_FPoint Exit(SDL_FPoint from, double degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  const double dx = std::cos(r);
  const double dy = std::sin(r);
  // The ray leaves through whichever wall it meets first, hence the smaller t. An axis with almost
  // no movement is skipped to avoid dividing by about zero; the direction has length 1, so the
  // other axis still gives a finite t. From (-0.5, -0.5) at 0 degrees only x counts: t = 1 and the
  // exit is (0.5, -0.5).
  double t = std::numeric_limits<double>::infinity();
  if (std::fabs(dx) > 1e-9) t = std::min(t, ((dx > 0 ? 0.5 : -0.5) - from.x) / dx);
  if (std::fabs(dy) > 1e-9) t = std::min(t, ((dy > 0 ? 0.5 : -0.5) - from.y) / dy);
  return {static_cast<float>(from.x + t * dx), static_cast<float>(from.y + t * dy)};
}

// A radial fill as a fan around `centre` (its first point): the frame's edge is sampled at the
// sweep's ends and at every corner of the frame inside the sweep, so each edge between samples
// is straight.
Outline RadialFan(SDL_FPoint centre, double start, double sweep) {
  // The pivot must stay the first point, because DrawOutline builds its triangles from point 0.
  // That also keeps sweeps beyond 180 degrees right, although their outline is not convex.
  Outline fan{centre, Exit(centre, start)};
  std::vector<std::pair<double, SDL_FPoint>> corners;  // by how far into the sweep
  for (const SDL_FPoint corner : Box(-0.5f, -0.5f, 0.5f, 0.5f)) {
    const double dx = corner.x - centre.x;
    const double dy = corner.y - centre.y;
    // A pivot lying on a corner has no angle to that corner, and the fan already contains the
    // point.
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) continue;
    const double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    // The double fmod brings the difference into [0, 360) whatever its sign. For a clockwise half
    // turn from -90, the corner at 135 gives -90 - 135 = -225, which becomes 135 and lies inside
    // the sweep; the corner at 45 gives 225 and lies outside.
    const double into =
        std::fmod(std::fmod((sweep < 0 ? start - angle : angle - start), 360.0) + 360.0, 360.0);
    // The margins drop corners that coincide with either end of the sweep, since Exit supplies
    // those points.
    if (into > 1e-6 && into < std::fabs(sweep) - 1e-6) corners.push_back({into, corner});
  }
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& corner : corners) fan.push_back(corner.second);
  fan.push_back(Exit(centre, start + sweep));
  return fan;
}

// The fan of a radial fill: about a corner (Radial90), an edge's middle (Radial180) or the
// centre (Radial360). Each origin's turn covers the angles [low, low + span] (counter-clockwise
// degrees); clockwise fills start at its high end.
Outline RadialFill(FillMethod method, int origin, bool clockwise, float amount) {
  // Origins outside 0..3 take the nearest valid one, which keeps the table lookups below in
  // bounds.
  const int o = std::clamp(origin, 0, 3);
  SDL_FPoint centre{0.0f, 0.0f};
  double low = 0.0;
  double span = 360.0;
  if (method == FillMethod::Radial90) {
    static constexpr SDL_FPoint kCorner[] = {
        {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    // Each range points into the frame from its corner: the lower-left covers 0 to 90, the
    // upper-left -90 to 0.
    static constexpr double kLow[] = {0.0, -90.0, 180.0, 90.0};
    centre = kCorner[o];
    low = kLow[o];
    span = 90.0;
  } else if (method == FillMethod::Radial180) {
    static constexpr SDL_FPoint kEdge[] = {
        {0.0f, -0.5f}, {-0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}};
    static constexpr double kLow[] = {0.0, -90.0, 180.0, 90.0};
    centre = kEdge[o];
    low = kLow[o];
    span = 180.0;
  } else {
    // A whole turn starts at the origin's side: bottom, right, top, left.
    static constexpr double kStart[] = {-90.0, 0.0, 90.0, 180.0};
    low = kStart[o];
    return RadialFan(centre, low, span * amount * (clockwise ? -1.0 : 1.0));
  }
  // With a span of 90 from 0 and an amount of 0.25, the counter-clockwise fill covers 0 to 22.5
  // and the clockwise one 90 down to 67.5.
  return clockwise ? RadialFan(centre, low + span, -span * amount)
                   : RadialFan(centre, low, span * amount);
}

}  // namespace

Renderer::Renderer(Key, SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer)
    : window_(window), surface_(surface), renderer_(renderer) {
  // Untextured geometry takes its blend mode from the renderer, so without this the alpha of flat
  // shapes would be ignored. Textures carry their own mode, set when they are loaded.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  text_ = std::make_unique<TextRenderer>(renderer_);
}

// The order matters: the text renderer was given renderer_, so it goes first, and cached textures
// must go before the SDL renderer, which frees its remaining textures itself. The surface is the
// headless renderer's target and has to outlive it.
Renderer::~Renderer() {
  text_.reset();
  for (auto* cache : {&images_, &silhouettes_}) {
    for (auto& [path, texture] : *cache) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
    }
  }
  SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    // Balances the SDL_InitSubSystem in CreateWindow; a headless renderer never took that
    // reference.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  // No SDL_Init(VIDEO): a software renderer on a plain surface needs no video device.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                        32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Debug::LogError(std::string("Renderer: cannot make a frame surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    Debug::LogError(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
    // No Renderer owns the surface yet, so this failure path has to free it.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<Renderer>(Key{}, nullptr, surface, renderer);
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title, int width, int height) {
  // SDL counts subsystem references, so each failure after this point must give this one back
  // before returning null.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::LogError(std::string("Renderer: no video device: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, width), std::max(1, height), SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    Debug::LogError(std::string("Renderer: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The second attempt drops both acceleration and vsync, so Present may not wait for the display
  // with this renderer.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    Debug::LogError(std::string("Renderer: cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<Renderer>(Key{}, window, nullptr, renderer);
}

RenderPoint Renderer::OutputSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Returns a cached texture, or null for an image that cannot be used. Failures are cached as well,
// which limits the warning to one per key and avoids going to the disk on each frame; a file added
// later is therefore not noticed by this renderer.
SDL_Texture* Renderer::Image(std::string_view image) {
  std::string key(image);
  // Both slash styles share one cache entry: "ui\bar" and "ui/bar" are the same key.
  std::replace(key.begin(), key.end(), '\\', '/');
  if (const auto it = images_.find(key); it != images_.end()) return it->second;
  // ".png" is added only to names without an extension: "ui/bar" loads images/ui/bar.png, but
  // "bar.v2" counts as having one and loads images/bar.v2.
  const bool hasExtension = std::filesystem::path(key).has_extension();
  const std::string relative = "images/" + key + (hasExtension ? "" : ".png");
  SDL_Texture* texture = nullptr;
  const auto file = Resources::Resolve(relative);
  if (file && Resources::Exists(relative)) {
    if (SDL_Surface* surface = IMG_Load(file->string().c_str())) {
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      // The texture holds its own copy of the pixels, so the surface can go at once.
      SDL_FreeSurface(surface);
    }
    if (texture == nullptr) {
      Debug::LogWarning("Image unreadable: " + relative + ": " + IMG_GetError());
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
  } else {
    Debug::LogWarning("Image not found: " + relative + " (drawn as a flat shape)");
  }
  images_.emplace(std::move(key), texture);
  return texture;
}

// Decodes the file again, because the pixels are needed in memory to be whitened. Failures are
// silent and cached as null; DrawSprite asks for a silhouette only after Image has delivered a
// texture for the same name.
SDL_Texture* Renderer::Silhouette(std::string_view image) {
  std::string key(image);
  std::replace(key.begin(), key.end(), '\\', '/');
  if (const auto it = silhouettes_.find(key); it != silhouettes_.end()) return it->second;
  SDL_Texture* silhouette = nullptr;
  const std::string relative =
      "images/" + key + (std::filesystem::path(key).has_extension() ? "" : ".png");
  const auto file = Resources::Resolve(relative);
  SDL_Surface* loaded =
      file && Resources::Exists(relative) ? IMG_Load(file->string().c_str()) : nullptr;
  // RGBA32 fixes the byte order in memory as r, g, b, a on any platform, which the byte offsets in
  // the loop below rely on.
  SDL_Surface* rgba =
      loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rgba != nullptr) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, since a surface row may be longer than width * 4 bytes.
      auto* row = static_cast<Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      // The fourth byte, alpha, is left alone: it is what gives the white shape its outline.
      for (int x = 0; x < rgba->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(rgba);
    silhouette = SDL_CreateTextureFromSurface(renderer_, rgba);
    if (silhouette != nullptr) SDL_SetTextureBlendMode(silhouette, SDL_BLENDMODE_BLEND);
  }
  if (rgba != nullptr) SDL_FreeSurface(rgba);
  if (loaded != nullptr) SDL_FreeSurface(loaded);
  silhouettes_.emplace(std::move(key), silhouette);
  return silhouette;
}

// Goes through Image, so asking for a size also loads and caches the texture, and a missing file
// logs its warning here. An empty name is answered without a lookup.
std::optional<RenderPoint> Renderer::ImageSize(std::string_view image) {
  SDL_Texture* texture = image.empty() ? nullptr : Image(image);
  if (texture == nullptr) return std::nullopt;
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return RenderPoint{static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::Clear(RenderColor color) {
  SDL_RenderSetViewport(renderer_, nullptr);
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

// Clear covers the whole frame, not just the camera's rectangle, so a second Render in the same
// frame would wipe the first camera's picture. Further cameras should use Draw.
void Renderer::Render(const DrawList& list, const Camera2D& camera) {
  Clear(camera.backgroundColor);
  Draw(list, camera);
}

void Renderer::Draw(const DrawList& list, const Camera2D& camera) {
  const RenderPoint output = OutputSize();
  const RenderRect view = camera.PixelRect();
  // SDL's viewport is top-left based; ours is bottom-left based.
  const SDL_Rect viewport{static_cast<int>(std::lround(view.x)),
                          static_cast<int>(std::lround(output.y - view.y - view.height)),
                          static_cast<int>(std::lround(view.width)),
                          static_cast<int>(std::lround(view.height))};
  SDL_RenderSetViewport(renderer_, &viewport);
  const float ppu = camera.PixelsPerUnit();
  for (const std::size_t index : list.DrawOrder()) {
    std::visit(
        [&](const auto& item) {
          // Screen items are already in pixels and keep a scale of 1. World items have their
          // centre projected by the camera and their sizes multiplied by pixels per unit.
          RenderPoint screen = item.center;
          float scale = 1.0f;
          if (item.space == DrawSpace::World) {
            screen = camera.WorldToScreenPoint(item.center);
            scale = ppu;
          }
          // SDL adds the viewport's offset itself, so the centre is measured from the viewport's
          // top-left corner. With a view at y 100 and height 400, a screen y of 150 becomes 350
          // down from the top.
          const SDL_FPoint center{screen.x - view.x, view.y + view.height - screen.y};
          // The clip is read as screen pixels in either space; unlike the centre, it is not passed
          // through the camera.
          if (item.clip) {
            // Clip rectangles are relative to the viewport, top-left based.
            const RenderRect& c = *item.clip;
            const int x0 = static_cast<int>(std::lround(c.x - view.x));
            const int y0 = static_cast<int>(std::lround(view.y + view.height - c.y - c.height));
            const SDL_Rect clip{x0, y0, std::max(0, static_cast<int>(std::lround(c.width))),
                                std::max(0, static_cast<int>(std::lround(c.height)))};
            // The return leaves only the visitor, so just this item is skipped and the loop goes
            // on.
            if (clip.w == 0 || clip.h == 0) return;  // SDL reads an empty clip as none
            SDL_RenderSetClipRect(renderer_, &clip);
          } else {
            // The clip is renderer state and would otherwise carry over from the previous item.
            SDL_RenderSetClipRect(renderer_, nullptr);
          }
          using T = std::decay_t<decltype(item)>;
          // An item type that matches none of these tests still compiles and draws nothing, so a
          // new type needs its own line here.
          if constexpr (std::is_same_v<T, SpriteDraw>) DrawSprite(item, center, scale);
          if constexpr (std::is_same_v<T, RectDraw>) DrawRect(item, center, scale);
          if constexpr (std::is_same_v<T, TextDraw>) DrawText(item, center, scale);
        },
        list.items()[index]);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
}

namespace {

// Triangulates a convex outline (a fan from its first point) into renderer vertices. `uv`
// maps the item's frame to texture coordinates.
void DrawOutline(SDL_Renderer* renderer, SDL_Texture* texture, const Outline& outline,
                 SDL_FPoint center, float width, float height, float rotation, SDL_Color color,
                 bool flipX, bool flipY) {
  // Fewer than three points make no triangle, and the unsigned size() - 2 below would wrap around.
  if (outline.size() < 3) return;
  const double r = rotation * std::numbers::pi / 180.0;
  const auto c = static_cast<float>(std::cos(r));
  const auto s = static_cast<float>(std::sin(r));
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(outline.size());
  for (const SDL_FPoint& p : outline) {
    // Scaling comes before rotation, so a wide item turns without shearing. At 90 degrees the
    // point (0.5, 0) of a 100-wide item moves to 50 pixels above the centre.
    const float lx = p.x * width;
    const float ly = p.y * height;
    SDL_Vertex v{};
    // Rotate counter-clockwise in y-up space, then flip y into the renderer's y-down space.
    v.position = {center.x + lx * c - ly * s, center.y - (lx * s + ly * c)};
    v.color = color;
    // Texture coordinates follow the position in the frame, so a partial fill uncovers its part of
    // the picture instead of squeezing the whole into it. Flips mirror only the picture; the
    // filled side stays where it was.
    const float u = p.x + 0.5f;
    const float t = 0.5f - p.y;
    v.tex_coord = {flipX ? 1.0f - u : u, flipY ? 1.0f - t : t};
    vertices.push_back(v);
  }
  std::vector<int> indices;
  indices.reserve((outline.size() - 2) * 3);
  // A box gives the triangles (0, 1, 2) and (0, 2, 3); n points give n - 2 triangles.
  for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

// A whole textured rectangle goes through the renderer's copy, which clips exactly: the
// software renderer's triangles shear the texture along their diagonal once a big quad runs
// far past the screen (a zoomed-in background).
void CopyQuad(SDL_Renderer* renderer, SDL_Texture* texture, SDL_FPoint center, float width,
              float height, float rotation, SDL_Color color, bool flipX, bool flipY) {
  // A negative size mirrors the picture, as it does in DrawOutline, but the copy needs a positive
  // rectangle. Combined with a flip already set, the two cancel out.
  if (width < 0.0f) {
    width = -width;
    flipX = !flipX;
  }
  if (height < 0.0f) {
    height = -height;
    flipY = !flipY;
  }
  const SDL_FRect dst{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
  int flip = SDL_FLIP_NONE;
  if (flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (flipY) flip |= SDL_FLIP_VERTICAL;
  // The tint is state of the shared, cached texture, so it is set for this copy and put back to
  // neutral afterwards.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // The copy turns clockwise on the screen; our rotation turns counter-clockwise in y-up space.
  SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -static_cast<double>(rotation), nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

}  // namespace

// Chooses an outline, then draws it flat when there is no texture, or textured with an optional
// white pass for the flash. The outline is used by flat shapes and filled sprites; an unfilled
// textured sprite is drawn by CopyQuad.
void Renderer::DrawSprite(const SpriteDraw& item, SDL_FPoint center, float scale) {
  SDL_Texture* texture = item.image.empty() ? nullptr : Image(item.image);
  const float width = item.size.x * scale;
  const float height = item.size.y * scale;
  Outline outline;
  if (texture == nullptr && item.fallback == FlatShape::Circle) {
    for (int i = 0; i < kCircleSegments; ++i) {
      const double a = 2.0 * std::numbers::pi * i / kCircleSegments;
      outline.push_back(
          {static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a))});
    }
  } else if (!item.filled) {
    outline = Box(-0.5f, -0.5f, 0.5f, 0.5f);
  } else {
    // A NaN would survive the clamp, so amounts that are not finite count as 0 and nothing is
    // drawn.
    const float amount =
        std::isfinite(item.fillAmount) ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return;
    switch (item.fillMethod) {
      case FillMethod::Horizontal:
        // Origin 1 fills from the right and other values from the left: an amount of 0.25 covers x
        // from 0.25 to 0.5, or from -0.5 to -0.25.
        outline = item.fillOrigin == 1 ? Box(0.5f - amount, -0.5f, 0.5f, 0.5f)
                                       : Box(-0.5f, -0.5f, -0.5f + amount, 0.5f);
        break;
      case FillMethod::Vertical:
        // Here origin 1 fills from the top downwards and other values from the bottom up.
        outline = item.fillOrigin == 1 ? Box(-0.5f, 0.5f - amount, 0.5f, 0.5f)
                                       : Box(-0.5f, -0.5f, 0.5f, -0.5f + amount);
        break;
      case FillMethod::Radial90:
      case FillMethod::Radial180:
      case FillMethod::Radial360:
        // A full radial fill is the whole frame whatever its origin or direction, so no fan is
        // needed.
        outline = amount >= 1.0f
                      ? Box(-0.5f, -0.5f, 0.5f, 0.5f)
                      : RadialFill(item.fillMethod, item.fillOrigin, item.fillClockwise, amount);
        break;
    }
  }
  const float flash =
      std::isfinite(item.flashAmount) ? std::clamp(item.flashAmount, 0.0f, 1.0f) : 0.0f;
  if (texture == nullptr) {
    // A flat shape flashes by moving its colour toward white.
    RenderColor c = item.color;
    // At a flash of 0.5 a channel of 0.2 becomes 0.2 + 0.8 * 0.5 = 0.6. Alpha is not touched.
    c.r += (1.0f - c.r) * flash;
    c.g += (1.0f - c.g) * flash;
    c.b += (1.0f - c.b) * flash;
    DrawOutline(renderer_, nullptr, outline, center, width, height, item.rotation, ToSdl(c),
                item.flipX, item.flipY);
    return;
  }
  // Both passes use the same geometry, so the white shape lies exactly over the sprite, including
  // a partly filled one.
  const auto draw = [&](SDL_Texture* tex, SDL_Color color) {
    if (item.filled)
      DrawOutline(renderer_, tex, outline, center, width, height, item.rotation, color, item.flipX,
                  item.flipY);
    else
      CopyQuad(renderer_, tex, center, width, height, item.rotation, color, item.flipX, item.flipY);
  };
  draw(texture, ToSdl(item.color));
  if (flash > 0.0f) {
    // The white shape over the sprite at the flash's strength: a blend toward white.
    if (SDL_Texture* white = Silhouette(item.image)) {
      // Scaling by the item's alpha lets a faded sprite flash more faintly: alpha 0.5 at flash 0.5
      // overlays at 0.25. On an opaque sprite a flash of 0.5 turns a channel of 0.4 into 0.7.
      const RenderColor over{1.0f, 1.0f, 1.0f, item.color.a * flash};
      draw(white, ToSdl(over));
    }
  }
}

void Renderer::DrawRect(const RectDraw& item, SDL_FPoint center, float scale) {
  DrawOutline(renderer_, nullptr, Box(-0.5f, -0.5f, 0.5f, 0.5f), center, item.size.x * scale,
              item.size.y * scale, item.rotation, ToSdl(item.color), false, false);
}

// Font size and caret width take the same scale as the box, so world text grows with the camera's
// zoom.
void Renderer::DrawText(const TextDraw& item, SDL_FPoint center, float scale) {
  const float w = item.size.x * scale;
  const float h = item.size.y * scale;
  const SDL_FRect box{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  text_->Draw(item, box, item.fontSize * scale, item.caretWidth * scale);
}

void Renderer::Present() {
  // Headless frames have nothing to show. In a window, SDL treats the back buffer as invalid after
  // presenting, which is why readback comes first.
  if (window_ != nullptr) SDL_RenderPresent(renderer_);
  text_->EndFrame();
}

bool Renderer::WritePng(const std::string& path) {
  const RenderPoint size = OutputSize();
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_RGBA32);
  if (frame == nullptr) {
    Debug::LogError(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  // SDL reads relative to the current viewport, so a leftover camera rectangle would crop the
  // picture.
  SDL_RenderSetViewport(renderer_, nullptr);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels,
                                 frame->pitch) == 0;
  // Saving is tried only when the read succeeded; the frame surface is freed on either outcome.
  if (ok) ok = IMG_SavePNG(frame, path.c_str()) == 0;
  if (!ok) Debug::LogError("Screenshot: cannot write " + path + ": " + SDL_GetError());
  SDL_FreeSurface(frame);
  return ok;
}

RenderColor Renderer::ReadPixel(int x, int y) {
  const RenderPoint size = OutputSize();
  // Rows count from the top in SDL: in a frame 720 high, y = 0 reads row 719.
  const SDL_Rect pixel{x, static_cast<int>(size.y) - 1 - y, 1, 1};
  // Starting from zero means that a point for which SDL writes no pixel reads as transparent
  // black, the same as a failed read.
  std::array<Uint8, 4> rgba{};
  SDL_RenderSetViewport(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, &pixel, SDL_PIXELFORMAT_RGBA32, rgba.data(), 4) != 0) {
    return {0, 0, 0, 0};
  }
  return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

}  // namespace kx

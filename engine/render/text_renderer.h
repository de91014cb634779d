#pragma once
// TextRenderer: labels drawn with SDL_ttf in a Korean-capable font (NanumGothic by default).
// Owned by Renderer; lays out rich-text runs in lines (wrapping at spaces when asked), aligns
// them in their rectangle and keeps the rendered runs as textures while they are in use.
// When the font cannot be opened, one line is logged and text draws nothing (the rest of the
// frame is unaffected).

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_types.h"
#include "engine/render/rich_text.h"

namespace kx {

class TextRenderer final {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

  /// `renderer` is not owned and outlives this object.
  explicit TextRenderer(SDL_Renderer* renderer);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  /// Uses another font file from now on (cached fonts and text are dropped).
  void SetFontPath(std::string path);
  const std::string& fontPath() const { return fontPath_; }
  /// True when the font opens.
  bool available();

  /// Draws `item` into `box` (renderer pixels: top-left origin, y down) at `pixelSize`, with a
  /// caret `caretWidth` pixels wide after the last character when that is above 0.
  void Draw(const TextDraw& item, SDL_FRect box, float pixelSize, float caretWidth = 0.0f);
  /// Size in pixels of the laid-out text (width of the widest line, height of all lines);
  /// `wrapWidth` <= 0 = no wrapping. (0, 0) without a font.
  RenderPoint Measure(std::string_view text, float pixelSize, bool richText, float wrapWidth);
  /// Ends a frame: drops the textures of text not drawn for a while.
  void EndFrame();

 private:
  struct Piece {
    std::string text;
    RenderColor color;
    int width = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
  };
  struct Cached {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  TTF_Font* Font(int pixelSize);
  std::vector<Line> Layout(TTF_Font* font, const std::vector<TextRun>& runs, float wrapWidth);
  const Cached* Texture(int pixelSize, TTF_Font* font, const std::string& text);
  void DropAll();

  SDL_Renderer* renderer_;
  std::string fontPath_ = kDefaultFont;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, Cached> textures_;
  std::uint64_t frame_ = 0;
};

}  // namespace kx

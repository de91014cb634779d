/*
 * Draws labels in three steps: the text is parsed into coloured runs, Layout breaks these into
 * lines of measured pieces, and Draw places each piece as a cached texture. Measure uses the same
 * layout, so its sizes agree with what Draw places. Fonts are cached by pixel size and textures by
 * size and text, both until DropAll; EndFrame also ages textures out, so it has to run once per
 * frame for the unused ones to go.
 */
#include "engine/render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/debug.h"

namespace kx {

namespace {

constexpr int kMaxPixelSize = 512;          // larger labels are drawn at this size
constexpr std::uint64_t kKeepFrames = 120;  // frames a text texture lives unused (2 s)

int PixelSize(float size) {
  // lround has no usable result for NaN or infinity, so these become 1. Sizes round to the nearest
  // pixel: 12.5 gives 13, 0.2 gives 1 and 900 gives 512.
  if (!std::isfinite(size)) return 1;
  return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  TTF_Init();  // counted: each TTF_Init is matched by the TTF_Quit below
}

TextRenderer::~TextRenderer() {
  // Fonts must be closed before TTF_Quit, and textures destroyed while the SDL renderer still
  // exists.
  DropAll();
  TTF_Quit();
}

void TextRenderer::DropAll() {
  for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
  textures_.clear();
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
}

void TextRenderer::SetFontPath(std::string path) {
  DropAll();
  fontPath_ = std::move(path);
  warned_ = false;
}

bool TextRenderer::available() {
  return Font(16) != nullptr;
}

TTF_Font* TextRenderer::Font(int pixelSize) {
  // A failed open is cached as null too, so the file is tried once per size until SetFontPath
  // empties the cache.
  if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  std::error_code ec;
  if (std::filesystem::is_regular_file(fontPath_, ec)) {
    font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  }
  if (font == nullptr && !warned_) {
    warned_ = true;
    Debug::LogWarning("Font not found: " + fontPath_ + " (text is not drawn)");
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

// Splits the runs into words and blanks and fills lines greedily. Adjacent runs without a blank
// between them form one word, so a colour change in mid-word is no place to wrap. The result has
// at least one line, even for no runs, and blanks at the end of a line are in neither its pieces
// nor its width.
std::vector<TextRenderer::Line> TextRenderer::Layout(TTF_Font* font,
                                                     const std::vector<TextRun>& runs,
                                                     float wrapWidth) {
  auto measure = [font](Piece& p) {
    int w = 0;
    int h = 0;
    if (!p.text.empty() && TTF_SizeUTF8(font, p.text.c_str(), &w, &h) == 0) p.width = w;
  };
  std::vector<Line> lines(1);
  std::vector<Piece> spaces;  // blanks before the word being built
  std::vector<Piece> word;    // one word, possibly in several colours
  auto commitWord = [&] {
    if (word.empty()) return;
    int spaceWidth = 0;
    int wordWidth = 0;
    for (Piece& p : spaces) measure(p), spaceWidth += p.width;
    for (Piece& p : word) measure(p), wordWidth += p.width;
    // A word that overflows moves to a new line without its blanks: at 100 wide, 70 + 5 + 30 is
    // 105, so the new line starts at 30. A word on an empty line stays there even when it is too
    // wide, since a break would gain nothing.
    if (wrapWidth > 0.0f && !lines.back().pieces.empty() &&
        static_cast<float>(lines.back().width + spaceWidth + wordWidth) > wrapWidth) {
      lines.emplace_back();
      spaces.clear();
      spaceWidth = 0;
    }
    Line& line = lines.back();
    for (Piece& p : spaces) line.pieces.push_back(std::move(p));
    for (Piece& p : word) line.pieces.push_back(std::move(p));
    line.width += spaceWidth + wordWidth;
    spaces.clear();
    word.clear();
  };
  auto append = [](std::vector<Piece>& into, char c, RenderColor color, bool& fresh) {
    if (fresh || into.empty()) into.push_back({"", color, 0});
    into.back().text.push_back(c);
    fresh = false;
  };
  for (const TextRun& run : runs) {
    bool freshWord = true;  // a new run starts new pieces (its colour differs)
    bool freshSpace = true;
    // Going byte by byte keeps UTF-8 characters whole, because no byte of a multi-byte character
    // equals a space or a newline.
    for (const char c : run.text) {
      if (c == '\n') {
        commitWord();
        spaces.clear();
        lines.emplace_back();
        freshWord = freshSpace = true;
      } else if (c == ' ') {
        commitWord();
        append(spaces, c, run.color, freshSpace);
        freshWord = true;
      } else {
        append(word, c, run.color, freshWord);
        freshSpace = true;
      }
    }
  }
  commitWord();
  return lines;
}

// The key leaves out colour, so equal text in several colours shares one texture. The pointer
// stays good until EndFrame or DropAll erases the entry, as map nodes do not move.
const TextRenderer::Cached* TextRenderer::Texture(int pixelSize, TTF_Font* font,
                                                  const std::string& text) {
  auto key = std::make_pair(pixelSize, text);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  // Rendered in white; the piece's colour is applied as a colour modulation when drawn.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  Cached cached;
  cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  cached.width = surface->w;
  cached.height = surface->h;
  cached.lastFrame = frame_;
  SDL_FreeSurface(surface);
  if (cached.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  return &textures_.emplace(std::move(key), cached).first->second;
}

void TextRenderer::Draw(const TextDraw& item, SDL_FRect box, float pixelSize, float caretWidth) {
  const bool caret = caretWidth > 0.0f;
  const int size = PixelSize(pixelSize);
  TTF_Font* font = Font(size);
  if (font == nullptr || (item.text.empty() && !caret)) return;
  const auto runs = RichText::Parse(item.text, item.color, item.richText);
  const auto lines = Layout(font, runs, item.wrap ? box.w : 0.0f);
  const int lineSkip = TTF_FontLineSkip(font);
  const float total = static_cast<float>(lineSkip) * static_cast<float>(lines.size());

  // The anchor counts row by row: 5 gives column 2 and row 1, right and middle.
  const int anchor = static_cast<int>(item.alignment);
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  float y = box.y;
  if (row == 1) y = box.y + (box.h - total) * 0.5f;
  if (row == 2) y = box.y + box.h - total;

  float x = box.x;
  for (const Line& line : lines) {
    x = box.x;
    if (column == 1) x = box.x + (box.w - static_cast<float>(line.width)) * 0.5f;
    if (column == 2) x = box.x + box.w - static_cast<float>(line.width);
    for (const Piece& piece : line.pieces) {
      const bool blank = piece.text.find_first_not_of(' ') == std::string::npos;
      if (!blank && piece.color.a > 0.0f) {
        if (const Cached* t = Texture(size, font, piece.text)) {
          // Set before each copy, because the last piece to use this shared texture may have left
          // another colour on it.
          SDL_SetTextureColorMod(t->texture, RenderColor::Byte(piece.color.r),
                                 RenderColor::Byte(piece.color.g),
                                 RenderColor::Byte(piece.color.b));
          SDL_SetTextureAlphaMod(t->texture, RenderColor::Byte(piece.color.a));
          const SDL_FRect dest{std::round(x), std::round(y), static_cast<float>(t->width),
                               static_cast<float>(t->height)};
          SDL_RenderCopyF(renderer_, t->texture, nullptr, &dest);
        }
      }
      // Blank, transparent and failed pieces advance too, so what follows keeps its place.
      x += static_cast<float>(piece.width);
    }
    y += static_cast<float>(lineSkip);
  }
  if (caret) {
    // After the last line's last character, past the blanks typed last (the layout drops
    // them); `y` has moved one line past it.
    std::size_t blanks = 0;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      const std::size_t kept = run->text.find_last_not_of(' ');
      // For "ab  " kept is 1 and the size 4, which adds 4 - 1 - 1 = 2 blanks. A run of blanks
      // alone adds its whole size and the walk goes on to the run before it.
      blanks += kept == std::string::npos ? run->text.size() : run->text.size() - kept - 1;
      if (kept != std::string::npos) break;
    }
    int blankWidth = 0;
    int unused = 0;
    if (blanks > 0) TTF_SizeUTF8(font, std::string(blanks, ' ').c_str(), &blankWidth, &unused);
    x += static_cast<float>(blankWidth);
    const SDL_FRect bar{std::round(x), std::round(y - static_cast<float>(lineSkip)),
                        std::max(1.0f, std::round(caretWidth)),
                        static_cast<float>(TTF_FontHeight(font))};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, RenderColor::Byte(item.color.r),
                           RenderColor::Byte(item.color.g), RenderColor::Byte(item.color.b),
                           RenderColor::Byte(item.color.a));
    SDL_RenderFillRectF(renderer_, &bar);
  }
}

RenderPoint TextRenderer::Measure(std::string_view text, float pixelSize, bool richText,
                                  float wrapWidth) {
  TTF_Font* font = Font(PixelSize(pixelSize));
  if (font == nullptr) return {};
  const auto lines = Layout(font, RichText::Parse(text, {}, richText), wrapWidth);
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  return {static_cast<float>(widest),
          static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size())};
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture last drawn in frame 10 goes when frame_ reaches 131, as 131 - 10 is the first
    // difference above 120.
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kx

#pragma once
// An image of the built-in content as the interface and the sprite renderers take it: its path
// below images/ ('/'-separated, no extension; what Image::sprite and SpriteRenderer::sprite
// hold) and its size in pixels. A plain value; it holds no texture (the renderer loads and
// caches those by path).

#include <optional>
#include <string>
#include <string_view>

struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;

  /// The PNG at images/<path>.png ('/' or '\\' separate folders; ".png" may be given). Nothing
  /// when the file is missing, is not a PNG or the path leaves the content root.
  static std::optional<Sprite> Load(std::string_view path);

  bool operator==(const Sprite&) const = default;
};

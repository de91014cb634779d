#include "foundation/ui/sprite.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/io/resources.h"

namespace {

// A PNG starts with its 8-byte signature and the IHDR chunk: length, "IHDR", then the width and
// height as big-endian 32-bit numbers. Reading those 24 bytes is all the size needs.
constexpr std::size_t kHeaderBytes = 24;
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

std::optional<Sprite> Sprite::Load(std::string_view path) {
  std::string key(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  if (key.ends_with(".png")) key.resize(key.size() - 4);
  if (key.empty()) return std::nullopt;
  const auto file = kx::Resources::Resolve("images/" + key + ".png");
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  unsigned char header[kHeaderBytes] = {};
  if (!in.read(reinterpret_cast<char*>(header), kHeaderBytes)) return std::nullopt;
  if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return std::nullopt;
  if (!std::equal(header + 12, header + 16, "IHDR")) return std::nullopt;
  const std::uint32_t width = BigEndian32(header + 16);
  const std::uint32_t height = BigEndian32(header + 20);
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  return Sprite{key, static_cast<int>(width), static_cast<int>(height)};
}

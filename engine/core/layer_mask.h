#pragma once
// The 32 object layers, by number and by name. Names are data: data/project/layers.json lists
// 32 entries (an empty text leaves a number unnamed); read on first use.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace kx {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  /// One bit per layer.
  std::uint32_t value = 0;

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (value >> layer & 1u) != 0;
  }
  constexpr bool operator==(const LayerMask&) const = default;

  /// The layer number of a name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer number, or "" when unnamed or out of range.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  /// Replaces the names (tests); `names` must hold at most 32 entries.
  static void SetNamesForTest(std::initializer_list<std::string_view> names);
  /// Forgets the names, so the next use reads the data file again.
  static void ReloadNames();
};

/// Documents store a mask as a number or as a list of layer names.
void from_json(const nlohmann::json& j, LayerMask& mask);
void to_json(nlohmann::json& j, const LayerMask& mask);

}  // namespace kx

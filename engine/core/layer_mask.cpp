/*
 * Keeps one process-wide table of layer names and turns names into bits for masks. Lookups in
 * either direction fill the table from the data file on first use; after that it stays until
 * ReloadNames clears the flag or SetNamesForTest fills it directly. GetMask and the JSON reader
 * both resolve names through NameToLayer, but differ on an unknown one: GetMask skips it, the
 * reader throws.
 */
#include "engine/core/layer_mask.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

constexpr const char* kLayersFile = "project/layers.json";

struct Names {
  bool loaded = false;
  std::array<std::string, LayerMask::kLayerCount> byNumber;
};

Names& TheNames() {
  static Names names;
  return names;
}

const Names& Loaded() {
  Names& n = TheNames();
  if (n.loaded) return n;
  // Set before reading, so a missing or broken file is logged once and not read again on each
  // lookup.
  n.loaded = true;
  n.byNumber = {};
  n.byNumber[0] = "Default";
  const std::optional<std::string> text = Resources::ReadText(kLayersFile);
  if (!text) {
    Debug::LogError(std::string(kLayersFile) + ": no such file; only \"Default\" is named");
    return n;
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    const nlohmann::json& list = doc.at("layers");
    if (!list.is_array() || list.size() > LayerMask::kLayerCount)
      throw std::runtime_error("/layers must list at most 32 names");
    // Copies one by one: if entry 3 is not text, entries 0 to 2 keep their file names and the
    // later ones stay unnamed.
    for (std::size_t i = 0; i < list.size(); ++i) n.byNumber[i] = list[i].get<std::string>();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kLayersFile) + ": " + e.what());
  }
  return n;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty text, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const Names& n = Loaded();
  for (int i = 0; i < kLayerCount; ++i)
    if (n.byNumber[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Loaded().byNumber[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void LayerMask::SetNamesForTest(std::initializer_list<std::string_view> names) {
  Names& n = TheNames();
  n.loaded = true;
  n.byNumber = {};
  std::size_t i = 0;
  for (std::string_view name : names)
    if (i < n.byNumber.size()) n.byNumber[i++] = std::string(name);
}

void LayerMask::ReloadNames() {
  TheNames().loaded = false;
}

void from_json(const nlohmann::json& j, LayerMask& mask) {
  if (j.is_number_unsigned() || j.is_number_integer()) {
    // Passing through a signed 64-bit value lets -1 wrap to 0xFFFFFFFF, which is every layer.
    mask.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
    return;
  }
  if (!j.is_array())
    throw nlohmann::json::type_error::create(302, "expected a layer mask (number or names)", &j);
  mask.value = 0;
  for (const auto& item : j) {
    const std::string name = item.get<std::string>();
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0)
      throw nlohmann::json::type_error::create(302, "unknown layer \"" + name + "\"", &j);
    mask.value |= 1u << layer;
  }
}

void to_json(nlohmann::json& j, const LayerMask& mask) {
  j = mask.value;
}

}  // namespace kx

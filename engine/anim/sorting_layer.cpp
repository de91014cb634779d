#include "engine/anim/sorting_layer.h"

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "engine/render/sorting_layers.h"

namespace kx {

// The list itself lives in the renderer's SortingLayers, so ids here and draw ranks there are
// one and the same; this class adds the data file and the id view.

namespace {
constexpr const char* kFile = "project/sorting_layers.json";
}

bool& SortingLayer::Loaded() {
  static bool loaded = false;
  return loaded;
}

void SortingLayer::Set(std::vector<std::string> names) {
  SortingLayers::Set(std::move(names));
  Loaded() = true;
}

void SortingLayer::Reload() {
  std::vector<std::string> names;
  if (auto text = Resources::ReadText(kFile)) {
    try {
      names = nlohmann::json::parse(*text).at("layers").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
      Debug::LogError(std::string(kFile) + ": " + e.what());
      names.clear();
    }
  }
  Set(std::move(names));
}

void SortingLayer::EnsureLoaded() {
  if (!Loaded()) Reload();
}

const std::vector<std::string>& SortingLayer::layers() {
  EnsureLoaded();
  return SortingLayers::Names();
}

int SortingLayer::NameToID(std::string_view name) {
  EnsureLoaded();
  return SortingLayers::Rank(name);
}

std::string SortingLayer::IDToName(int id) {
  return IsValid(id) ? layers()[static_cast<std::size_t>(id)] : std::string();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  return NameToID(name);
}

bool SortingLayer::IsValid(int id) {
  return id >= 0 && static_cast<std::size_t>(id) < layers().size();
}

}  // namespace kx

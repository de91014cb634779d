#include "engine/anim/sorting_layer.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

namespace {
constexpr const char* kFile = "project/sorting_layers.json";
}

std::vector<std::string>& SortingLayer::List() {
  static std::vector<std::string> list;
  return list;
}

bool& SortingLayer::Loaded() {
  static bool loaded = false;
  return loaded;
}

void SortingLayer::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end())
    names.insert(names.begin(), "Default");
  List() = std::move(names);
  Loaded() = true;
}

void SortingLayer::Reload() {
  std::vector<std::string> names;
  if (auto text = Resources::ReadText(kFile)) {
    try {
      const auto doc = nlohmann::json::parse(*text);
      names = doc.at("layers").get<std::vector<std::string>>();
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
  return List();
}

int SortingLayer::NameToID(std::string_view name) {
  const auto& list = layers();
  auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) return static_cast<int>(it - list.begin());
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    Debug::LogWarning("Unknown sorting layer \"" + std::string(name) + "\", drawn as Default");
  return NameToID("Default");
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

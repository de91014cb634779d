/*
 * Keeps one process-wide list of layer names and turns a name into its index in that list. Rank
 * and Names go through Layers, which loads the file once, while Set and Reload work on Raw
 * directly, so neither triggers a load.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

namespace {

constexpr const char* kLayersFile = "project/sorting_layers.json";

struct State {
  std::vector<std::string> names{"Default"};
  std::set<std::string, std::less<>> warned;
  bool loaded = false;
};

State& Raw() {
  static State state;
  return state;
}

// Reads the project's list on first use; a broken file is an error line and leaves "Default".
std::vector<std::string> ReadFile() {
  const std::optional<std::string> text = Resources::ReadText(kLayersFile);
  if (!text) return {};
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    return doc.at("layers").get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError(std::string(kLayersFile) + ": " + e.what());
    return {};
  }
}

State& Layers() {
  State& s = Raw();
  if (!s.loaded) {
    s.loaded = true;
    SortingLayers::Set(ReadFile());
  }
  return s;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  // A list without "Default" gets it at rank 0: {"Map", "UI"} gives Map rank 1. A list that has it
  // keeps its order, so {"Back", "Default"} ranks "Default" at 1.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  State& s = Raw();
  s.loaded = true;
  s.names = std::move(names);
  s.warned.clear();
}

void SortingLayers::Reload() {
  Raw() = State{};
}

int SortingLayers::Rank(std::string_view name) {
  State& s = Layers();
  for (std::size_t i = 0; i < s.names.size(); ++i) {
    if (s.names[i] == name) return static_cast<int>(i);
  }
  if (s.warned.insert(std::string(name)).second) {
    Debug::LogWarning("Unknown sorting layer: " + std::string(name));
  }
  // This recursion ends at once, because "Default" is in the list both initially and after Set.
  return Rank("Default");
}

const std::vector<std::string>& SortingLayers::Names() {
  return Layers().names;
}

}  // namespace kx

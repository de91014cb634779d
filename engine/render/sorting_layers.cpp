#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/core/debug.h"

namespace kx {

namespace {

struct State {
  std::vector<std::string> names{"Default"};
  std::set<std::string, std::less<>> warned;
};

State& Layers() {
  static State state;
  return state;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  Layers().names = std::move(names);
  Layers().warned.clear();
}

int SortingLayers::Rank(std::string_view name) {
  State& s = Layers();
  for (std::size_t i = 0; i < s.names.size(); ++i) {
    if (s.names[i] == name) return static_cast<int>(i);
  }
  if (s.warned.insert(std::string(name)).second) {
    Debug::LogWarning("Unknown sorting layer: " + std::string(name));
  }
  return Rank("Default");
}

const std::vector<std::string>& SortingLayers::Names() {
  return Layers().names;
}

}  // namespace kx

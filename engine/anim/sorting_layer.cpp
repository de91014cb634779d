/*
 * Answers layer queries straight from SortingLayers, with a layer's index in Names() as its id.
 */
#include "engine/anim/sorting_layer.h"

#include "engine/render/sorting_layers.h"

namespace kx {

const std::vector<std::string>& SortingLayer::layers() {
  return SortingLayers::Names();
}

int SortingLayer::NameToID(std::string_view name) {
  return SortingLayers::Rank(name);
}

std::string SortingLayer::IDToName(int id) {
  return IsValid(id) ? layers()[static_cast<std::size_t>(id)] : std::string();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  return NameToID(name);
}

bool SortingLayer::IsValid(int id) {
  // With three layers the valid ids are 0 to 2; IDToName relies on this before indexing.
  return id >= 0 && static_cast<std::size_t>(id) < layers().size();
}

}  // namespace kx

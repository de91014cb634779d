/*
 * Resolves a group's sorting layer and counts enables and disables of all groups in one shared
 * counter, so a caller can spot a change by comparing counts.
 */
#include "engine/anim/sorting_group.h"

#include "engine/anim/sorting_layer.h"
#include "engine/core/component_registry.h"

namespace kx {

KX_COMPONENT(SortingGroup, sortingLayerName, sortingOrder);

namespace {

std::uint64_t& Switches() {
  static std::uint64_t count = 0;
  return count;
}

}  // namespace

std::uint64_t SortingGroup::switchCount() {
  return Switches();
}

void SortingGroup::OnEnable() {
  ++Switches();
}

void SortingGroup::OnDisable() {
  ++Switches();
}

int SortingGroup::sortingLayerID() const {
  return SortingLayer::NameToID(sortingLayerName);
}

void SortingGroup::SetSortingLayerID(int id) {
  // An id out of range leaves the layer unchanged.
  if (SortingLayer::IsValid(id)) sortingLayerName = SortingLayer::IDToName(id);
}

}  // namespace kx

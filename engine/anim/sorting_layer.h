#pragma once
// Sorting layers by id, as the game's sprite code asks for them. The list itself is the
// renderer's SortingLayers (data/project/sorting_layers.json, back to front); a layer's id is
// its rank there, so ids and draw order agree. "Default" is always present.

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class SortingLayer final {
 public:
  /// The id of a layer name; an unknown name gives the id of "Default" (logged once per name).
  static int NameToID(std::string_view name);
  /// The name of an id; "" for an id out of range.
  static std::string IDToName(int id);
  /// Draw rank of a layer (lower draws first); equal to its id.
  static int GetLayerValueFromName(std::string_view name);
  static bool IsValid(int id);
  /// Every layer name, back to front.
  static const std::vector<std::string>& layers();
};

}  // namespace kx

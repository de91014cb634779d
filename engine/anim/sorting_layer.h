#pragma once
// The sorting layers of 2D drawing, back to front, as data: data/project/sorting_layers.json,
// { "layers": ["Background", "Default", ...] }, read on first use and handed to the renderer's
// SortingLayers. A layer's id is its position in that list, the renderer's rank, so ids and
// draw order agree; "Default" is always present.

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
  /// Replaces the list (tests, tools); "Default" is added at the front when missing.
  static void Set(std::vector<std::string> names);
  /// Reads the data file again (after the content root changed).
  static void Reload();

 private:
  static bool& Loaded();
  static void EnsureLoaded();
};

}  // namespace kx

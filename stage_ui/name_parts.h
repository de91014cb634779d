#pragma once
// Item codes, picture names and toggle names carry their kind, brand or key in "_"-separated
// parts ("BD_KMD_03_001", "Slot_B1L1").

#include <cstddef>
#include <string>

namespace stage_ui {

/// Part `index` (from 0) of `name` split at "_"; "" when it has fewer parts.
inline std::string NamePart(const std::string& name, std::size_t index) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < index; ++i) {
    begin = name.find('_', begin);
    if (begin == std::string::npos) return {};
    ++begin;
  }
  const std::size_t end = name.find('_', begin);
  return name.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace stage_ui

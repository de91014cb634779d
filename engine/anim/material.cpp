/*
 * Loads a material document by name, falling back to a material that carries just that name.
 */
#include "engine/anim/material.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

namespace kx {

Material Material::Load(std::string_view name) {
  const std::string file = "materials/" + std::string(name) + ".json";
  const std::optional<std::string> text = Resources::ReadText(file);
  if (!text) {
    Debug::LogWarning(file + ": no such material; the plain look is used");
    return Material(std::string(name));
  }
  try {
    // Syntax errors from parse and type errors from from_json both end in the catch below.
    return nlohmann::json::parse(*text).get<Material>();
  } catch (const std::exception& e) {
    Debug::LogError(file + ": " + e.what());
    return Material(std::string(name));
  }
}

}  // namespace kx

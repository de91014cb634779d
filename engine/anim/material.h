#pragma once
// A material as the game sees it: a name (which shader look the renderer picks: "Default",
// "Flash", "Invisible", ...) and float properties such as "_FlashAmount". A value: assigning a
// material to a renderer copies it, so changing one renderer's float never changes another's.
// Documents give a material as its name ("Flash") or as { "name": "Flash", "floats": {...} }.
// A material with the float "_Alpha" draws its sprites that see-through (0 clear, 1 solid).

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kx {

struct Material {
  std::string name = "Default";
  std::map<std::string, float, std::less<>> floats;

  Material() = default;
  explicit Material(std::string name_) : name(std::move(name_)) {}

  /// The property, or 0 when it was never set.
  float GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
  }
  void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
  bool HasProperty(std::string_view property) const { return floats.contains(property); }

  bool operator==(const Material&) const = default;

  /// The material document data/materials/<name>.json; Material(name), logged, when it is
  /// missing or broken.
  static Material Load(std::string_view name);
};

inline void to_json(nlohmann::json& j, const Material& m) {
  j = nlohmann::json{{"name", m.name}, {"floats", m.floats}};
}
inline void from_json(const nlohmann::json& j, Material& m) {
  if (j.is_string()) {
    m = Material(j.get<std::string>());
    return;
  }
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "expected a material name or object", &j);
  m = Material(j.value("name", std::string("Default")));
  if (j.contains("floats"))
    for (const auto& [key, value] : j.at("floats").items()) m.floats[key] = value.get<float>();
}

}  // namespace kx

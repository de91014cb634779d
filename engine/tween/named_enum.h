#pragma once
// Enumerations stored by name in documents. Unlike nlohmann's enum macro, an unknown name is an
// error (a typo in a scene must not silently become the first value).

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace kx::detail {

template <class E, std::size_t N>
void EnumToJson(nlohmann::json& j, E value, const std::pair<E, const char*> (&names)[N]) {
  for (const auto& [e, name] : names)
    if (e == value) {
      j = name;
      return;
    }
  j = nullptr;
}

template <class E, std::size_t N>
void EnumFromJson(const nlohmann::json& j, E& value, const std::pair<E, const char*> (&names)[N]) {
  if (j.is_string())
    for (const auto& [e, name] : names)
      if (j.get_ref<const std::string&>() == name) {
        value = e;
        return;
      }
  std::string known;
  for (const auto& [e, name] : names) known += (known.empty() ? "" : ", ") + std::string(name);
  throw nlohmann::json::type_error::create(302, "expected one of " + known + ", found " + j.dump(),
                                           &j);
}

}  // namespace kx::detail

/// Declares to_json / from_json for enum `E` by the name table `TABLE` (a constexpr array of
/// std::pair<E, const char*>), in the enum's namespace.
#define KX_NAMED_ENUM(E, TABLE)                              \
  inline void to_json(nlohmann::json& j, E value) {          \
    ::kx::detail::EnumToJson(j, value, TABLE);               \
  }                                                          \
  inline void from_json(const nlohmann::json& j, E& value) { \
    ::kx::detail::EnumFromJson(j, value, TABLE);             \
  }

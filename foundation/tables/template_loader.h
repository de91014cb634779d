#pragma once
// Template objects of the built-in content, by path as the game writes it
// ("Prefabs\\Effect\\Enemy\\Respawn\\FX_EnemyRespawn" is data/prefabs/Prefabs/Effect/Enemy/
// Respawn/FX_EnemyRespawn.json). A template is the engine's kept, never-active object tree:
// callers clone it with kx::Object::Instantiate(ref.Get(), ...).

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class TemplateLoader final {
 public:
  TemplateLoader() = delete;

  /// The template at `path`; empty when no template document lies there (silently) or when the
  /// document there is broken (logged as an error: that is a content fault). Must run while an
  /// engine is up.
  static kx::Ref<kx::GameObject> Load(std::string_view path);
};

/*
 * Reduces a loosely written path to a prefab key and loads that template.
 */
#include "foundation/tables/template_loader.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/io/resources.h"

kx::Ref<kx::GameObject> TemplateLoader::Load(std::string_view path) {
  std::string key(path);
  // Done before the trimming so that leading backslashes go too: "\UI\Box.json" ends as "UI/Box".
  std::replace(key.begin(), key.end(), '\\', '/');
  while (!key.empty() && key.front() == '/') key.erase(0, 1);
  if (key.ends_with(".json")) key.resize(key.size() - 5);
  // An absent prefab gives null silently, while one that exists but fails to load is also logged.
  if (key.empty() || !kx::Resources::Exists("prefabs/" + key + ".json")) return nullptr;
  std::string error;
  kx::GameObject* found = kx::Object::LoadTemplate(key, &error);
  if (found == nullptr) kx::Debug::LogError("Template unusable: " + error);
  return found;
}

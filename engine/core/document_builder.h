#pragma once
// Builds scenes and templates from their JSON documents. A document lists objects:
//
//   { "scene": "Start",                       // templates: { "object": { ... } }
//     "objects": [
//       { "name": "Canvas", "tag": "Untagged", "layer": "UI", "active": true,
//         "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//         "prefab": "UI/Panel",               // optional: start as a copy of this template
//         "components": [ { "type": "StartUI", "enabled": true, "baseScreenRaio": [16, 9] } ],
//         "overrides": [ ... ],               // template instances only, see below
//         "children": [ ... ] } ] }
//
// An instance of a template may set fields of the template's own objects' components:
//   "overrides": [ { "path": "Frame/Title", "type": "Text", "text": "Shop" } ]
// `path` is below the instance ("" is the instance itself); the object there must carry exactly
// one component of `type`; the other keys are its fields (and "enabled") as in "components".
// Overrides apply before the instance's own components and children are added.
//
// Every key is checked: an unknown key, component type or field, a value of the wrong shape or
// a reference to a path that does not exist fails the whole document with an error naming the
// file and the JSON path ("scenes/Start.json: /objects/0/components/1/canvasScaler: ...").
// Nothing of a failed document reaches a scene. Internal to the engine (World uses it).

#include <memory>
#include <string>
#include <string_view>

namespace kx {

class GameObject;
class Scene;

class DocumentBuilder final {
 public:
  /// data/scenes/<name>.json as a scene that is not loaded yet; null with `error` set.
  static std::unique_ptr<Scene> BuildScene(const std::string& name, std::string* error);
  /// data/prefabs/<path>.json as a detached object tree; null with `error` set.
  static std::unique_ptr<GameObject> BuildTemplate(const std::string& path, std::string* error);
  /// "Prefabs\\Skill\\Shield" and "/Prefabs/Skill/Shield" both give "Prefabs/Skill/Shield".
  static std::string NormaliseTemplatePath(std::string_view path);

 private:
  class Builder;
};

}  // namespace kx

#pragma once
// A scene: a named set of root objects. Scenes are made by SceneManager from
// data/scenes/NAME.json; the kept scene ("DontDestroyOnLoad") holds objects that survive loads.
// A Scene* stays valid until the scene is unloaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sibling_list.h"

namespace kx {

class GameObject;

class Scene final {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  /// True once activated and until unloaded; objects of a scene that is not loaded are never
  /// active in their hierarchy (templates, scenes held at 0.9).
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t rootCount() const { return roots_.size(); }
  /// The object at `path` ("Canvas/Logo"), inactive ones included; null when absent.
  GameObject* FindByPath(std::string_view path) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;

  std::string name_;
  bool loaded_ = false;
  SiblingList roots_;
};

}  // namespace kx

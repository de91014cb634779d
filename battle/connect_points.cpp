/*
 * Builds and queries a key index of the connect points under a component. Collect empties both
 * containers first, so it can be run again on the same ones.
 */
#include "battle/connect_points.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

void ConnectPoints::Collect(const kx::Component& owner, std::vector<kx::Ref<ConnectPoint>>& points,
                            Index& index) {
  points.clear();
  index.clear();
  for (ConnectPoint* point : owner.GetComponentsInChildren<ConnectPoint>(true)) {
    points.emplace_back(point);
    // emplace leaves an existing entry alone, so a repeated key's later point is in `points` but
    // cannot be found by key.
    if (!index.emplace(point->connectKey, point).second)
      kx::Debug::LogError(owner.name() + ": connect key \"" + point->connectKey +
                          "\" repeats; the first point is kept");
  }
}

ConnectPoint* ConnectPoints::Find(const Index& index, const std::string& key, const char* what) {
  const auto it = index.find(key);
  // A point destroyed since Collect counts as missing.
  if (it == index.end() || !it->second) {
    kx::Debug::LogWarning(std::string(what) + ": no point \"" + key + "\"");
    return nullptr;
  }
  return it->second.Get();
}

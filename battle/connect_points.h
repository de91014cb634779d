#pragma once
// Collecting a body's connect points by key, shared by its weapon and wheel indexes.

#include <string>
#include <unordered_map>
#include <vector>

#include "battle/connect_point.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ConnectPoints final {
 public:
  ConnectPoints() = delete;

  using Index = std::unordered_map<std::string, kx::Ref<ConnectPoint>>;
  /// Every ConnectPoint below `owner` into `points` and `index`; a repeated key keeps the first
  /// point and logs the repeat (a content fault).
  static void Collect(const kx::Component& owner, std::vector<kx::Ref<ConnectPoint>>& points,
                      Index& index);
  /// The point of `key`, or null with a line naming `what` and the key.
  static ConnectPoint* Find(const Index& index, const std::string& key, const char* what);
};

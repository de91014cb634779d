#pragma once
// The index of a body's wheel connect points by key, collected from its children when created
// (the equipment pages' machine preview reads it too).

#include <string>
#include <unordered_map>
#include <vector>

#include "battle/connect_point.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class WheelSystem final : public kx::Component {
 public:
  std::vector<kx::Ref<ConnectPoint>> wheelConnectPoints;
  std::unordered_map<std::string, kx::Ref<ConnectPoint>> pointDic;

  /// The point of `key`; null, with a logged line, when the body has none (content that the
  /// validator rejects: body and part templates disagree on their keys).
  ConnectPoint* GetPoint(const std::string& key) const;

 protected:
  void Awake() override;
};

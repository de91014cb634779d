#pragma once
// A snapshot of the state an Animator plays (GetCurrentAnimatorStateInfo).

#include <string>
#include <string_view>

namespace kx {

struct AnimatorStateInfo {
  std::string name;
  /// Play-throughs so far: 0 at entry, 1 after one length, growing on past 1 (the integer part
  /// counts the loops of a looping state).
  float normalizedTime = 0.0f;
  /// Seconds of one play-through at speed 1.
  float length = 0.0f;
  float speed = 1.0f;
  bool loop = false;

  /// True for the state's name, also in its layer-qualified form "Base Layer.Name".
  bool IsName(std::string_view stateName) const {
    return !name.empty() && StripLayer(stateName) == name;
  }

  static std::string_view StripLayer(std::string_view stateName) {
    constexpr std::string_view kBaseLayer = "Base Layer.";
    return stateName.starts_with(kBaseLayer) ? stateName.substr(kBaseLayer.size()) : stateName;
  }
};

}  // namespace kx

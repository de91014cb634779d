#pragma once
// One reward of an admin post.

#include <array>
#include <cstdint>
#include <string>

class PostRewardItem final {
 public:
  std::string itemCode;  // an item code or a general's name
  std::int32_t itemCount = 0;
  std::array<std::string, 4> itemName{};  // Korean, English, Japanese, Russian

  bool operator==(const PostRewardItem&) const = default;
};

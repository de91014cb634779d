#pragma once
// One admin post of the mailbox, as the post list gives it.

#include <string>
#include <vector>

#include "state/post_reward_item.h"

class ReceivePostInfo final {
 public:
  std::string id;  // the post's row id, passed back when the post is taken
  std::string title;
  std::string onDate;  // the same row id, shown as the post's date
  std::string validateDate;
  std::string inDesc;
  std::vector<PostRewardItem> rewardItemList;  // at most one entry

  bool operator==(const ReceivePostInfo&) const = default;
};

// Callbacks reach the game only between frames, in order, and never inside the causing call.
#include "services/callback_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/debug.h"

namespace kx::svc {
namespace {

TEST(CallbackQueue, DeliversBetweenFramesInOrderAndDefersWhatIsPostedDuringDelivery) {
  CallbackQueue q;
  std::vector<std::string> seen;
  q.Post([&] { seen.push_back("a"); });
  q.Post([&] { seen.push_back("late"); }, 2);
  q.Post([&] {
    seen.push_back("b");
    q.Post([&] { seen.push_back("from b"); });
    EXPECT_EQ(q.DeliverPending(), 0);  // no nested delivery
  });
  EXPECT_TRUE(seen.empty());  // nothing runs inside Post

  EXPECT_EQ(q.DeliverPending(), 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  q.DeliverPending();
  EXPECT_EQ(seen.back(), "from b");
  q.DeliverPending();
  EXPECT_EQ(seen.back(), "late");
  EXPECT_EQ(q.PendingCount(), 0u);
}

TEST(CallbackQueue, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  CallbackQueue q;
  Debug::ClearRecent();
  bool after = false;
  q.Post([] { throw std::runtime_error("boom"); }, 0, "GuestLogin");
  q.Post([&] { after = true; });
  q.DeliverPending();
  EXPECT_TRUE(after);
  EXPECT_TRUE(Debug::HasLine("service callback GuestLogin failed: boom"));
}

}  // namespace
}  // namespace kx::svc

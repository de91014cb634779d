#include "services/callback_queue.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/debug.h"

namespace kx::svc {

void CallbackQueue::Post(std::function<void()> callback, int delayFrames, std::string what) {
  if (!callback) return;
  if (delayFrames < 0) delayFrames = 0;
  items_.push_back(Item{frame_ + 1 + delayFrames, std::move(callback), std::move(what)});
}

int CallbackQueue::DeliverPending() {
  if (delivering_) return 0;
  delivering_ = true;
  ++frame_;
  // Take the due items out first: callbacks posted while these run are due next frame at the
  // earliest, so nothing runs re-entrantly and nothing is skipped.
  std::vector<Item> due;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->dueFrame <= frame_) {
      due.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  for (Item& item : due) {
    try {
      item.callback();
    } catch (const std::exception& e) {
      Debug::LogError("service callback " + item.what + " failed: " + e.what());
    } catch (...) {
      Debug::LogError("service callback " + item.what + " failed");
    }
  }
  delivering_ = false;
  return static_cast<int>(due.size());
}

int CallbackQueue::DeliverAll(int maxFrames) {
  int frames = 0;
  while (!items_.empty() && frames < maxFrames) {
    DeliverPending();
    ++frames;
  }
  return frames;
}

}  // namespace kx::svc

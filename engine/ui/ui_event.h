#pragma once
// A list of listeners called by a widget (Button::onClick, Toggle::onValueChanged). Listeners
// added or removed while it is being invoked take effect from the next Invoke. An exception
// from a listener is logged and the remaining listeners still run.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/debug.h"

namespace kx {

template <class... Args>
class UiEvent final {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  /// Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace(nextId_, std::move(listener));
    return nextId_++;
  }
  void RemoveListener(int id) { listeners_.erase(id); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    std::vector<Listener> now;
    now.reserve(listeners_.size());
    for (const auto& [id, l] : listeners_) now.push_back(l);
    for (const Listener& l : now) {
      try {
        l(args...);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in an interface listener: ") + e.what());
      } catch (...) {
        Debug::LogError("Exception in an interface listener: unknown exception");
      }
    }
  }

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace kx

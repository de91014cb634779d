#pragma once
// One seam between a lower layer and a layer above it. `T` is a class of the lower layer whose
// virtual operations answer "nothing there"; the layer above installs a subclass that reaches its
// own objects (through Refs, so a screen or service that is gone answers as absent). The lower
// layer calls `T::Current()` and never includes the layer above.

#include <memory>

template <class T>
class Links {
 public:
  Links() = default;
  Links(const Links&) = delete;
  Links& operator=(const Links&) = delete;
  virtual ~Links() = default;

  /// The installed links, or a base one (nothing there).
  static T& Current() { return *Slot(); }
  /// Replaces the links; null puts the base one back.
  static void Install(std::unique_ptr<T> links) {
    Slot() = links ? std::move(links) : std::make_unique<T>();
  }

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot = std::make_unique<T>();
    return slot;
  }
};

#pragma once
// The ordered children of an object, or the roots of a scene, owned. Taking one out is O(1): its
// entry becomes a hole, and the holes are squeezed out, order kept, at the next read by position
// or iteration (so unloading a scene of many roots does not shift the list once per root).

#include <cstddef>
#include <memory>
#include <vector>

namespace kx {

class GameObject;

class SiblingList final {
 public:
  using Owned = std::unique_ptr<GameObject>;
  using Items = std::vector<Owned>;

  SiblingList();
  SiblingList(const SiblingList&) = delete;
  SiblingList& operator=(const SiblingList&) = delete;
  ~SiblingList();

  std::size_t size() const { return items_.size() - holes_; }
  bool empty() const { return size() == 0; }

  const Owned& operator[](std::size_t index) const {
    Squeeze();
    return items_[index];
  }
  Owned& operator[](std::size_t index) {
    Squeeze();
    return items_[index];
  }
  Items::const_iterator begin() const {
    Squeeze();
    return items_.begin();
  }
  Items::const_iterator end() const {
    Squeeze();
    return items_.end();
  }
  Items::iterator begin() {
    Squeeze();
    return items_.begin();
  }
  Items::iterator end() {
    Squeeze();
    return items_.end();
  }

  /// Appends `object` (not null) as the last sibling.
  void push_back(Owned object);
  /// Puts `object` at `at`; the siblings from there move one place on.
  void insert(Items::const_iterator at, Owned object);
  /// Removes the entry at `at` (its object moved out first, or freed with it).
  void erase(Items::const_iterator at);
  /// Takes `object`, a member of this list, out in O(1); the others keep their order.
  Owned Take(GameObject& object);
  /// Frees every object, first to last.
  void clear();

 private:
  void Squeeze() const;
  void Renumber(std::size_t from) const;

  // Mutable: squeezing the holes out changes no order and no member.
  mutable Items items_;
  mutable std::size_t holes_ = 0;
};

}  // namespace kx

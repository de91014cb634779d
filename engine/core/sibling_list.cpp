/*
 * Keeps siblings in a vector in which Take leaves null holes, while each object stores its slot so
 * that Take needs no search. holes_ must equal the number of null entries, since size() subtracts
 * it. begin() squeezes first, so the iterators given to insert and erase refer to a list without
 * holes.
 */
#include "engine/core/sibling_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace kx {

SiblingList::SiblingList() = default;

SiblingList::~SiblingList() {
  clear();
}

void SiblingList::push_back(Owned object) {
  // The slot counts holes: after [a, hole, c] the new object gets slot 3, though size() was 2.
  object->siblingSlot_ = items_.size();
  items_.push_back(std::move(object));
}

void SiblingList::insert(Items::const_iterator at, Owned object) {
  const auto from = static_cast<std::size_t>(at - items_.cbegin());
  items_.insert(at, std::move(object));
  Renumber(from);
}

void SiblingList::erase(Items::const_iterator at) {
  const auto from = static_cast<std::size_t>(at - items_.cbegin());
  items_.erase(at);
  Renumber(from);
}

SiblingList::Owned SiblingList::Take(GameObject& object) {
  std::size_t slot = object.siblingSlot_;
  if (slot >= items_.size() || items_[slot].get() != &object) {
    // Not where it was filed (a list moved by hand): find it.
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const Owned& p) { return p.get() == &object; });
    if (it == items_.end()) return nullptr;
    slot = static_cast<std::size_t>(it - items_.begin());
  }
  Owned owned = std::move(items_[slot]);
  ++holes_;
  // Holes at the end go at once: taking c from [a, hole, c] leaves [a] and no holes to squeeze.
  while (!items_.empty() && !items_.back()) {
    items_.pop_back();
    --holes_;
  }
  return owned;
}

void SiblingList::clear() {
  // First to last; the list reads empty while they go.
  Items items;
  items.swap(items_);
  holes_ = 0;
  for (Owned& item : items) item.reset();
}

void SiblingList::Squeeze() const {
  if (holes_ == 0) return;
  std::erase_if(items_, [](const Owned& p) { return !p; });
  holes_ = 0;
  // Entries behind a hole moved down; with old slots Take would fall back to its linear search.
  Renumber(0);
}

void SiblingList::Renumber(std::size_t from) const {
  for (std::size_t i = from; i < items_.size(); ++i)
    if (items_[i]) items_[i]->siblingSlot_ = i;
}

}  // namespace kx

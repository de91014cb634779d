/*
 * Searches the idle and handed-out lists by comparing the objects their Refs point to now.
 */
#include "foundation/pools/pool_copies.h"

#include <algorithm>

namespace pool_copies {

bool HoldsIdle(const CopyList& idle, const kx::GameObject* obj) {
  return std::any_of(idle.begin(), idle.end(),
                     [obj](const kx::Ref<kx::GameObject>& copy) { return copy.Get() == obj; });
}

void ForgetActive(ActiveLists& active, const std::string& key, const kx::GameObject* obj) {
  // Uses find, so an unknown key adds no empty list.
  const auto found = active.find(key);
  if (found == active.end()) return;
  CopyList& list = found->second;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [obj](const kx::Ref<kx::GameObject>& out) {
                              // Copies already returned read as empty too, since their generation
                              // has ended.
                              return out.Get() == obj || out.Get() == nullptr;
                            }),
             list.end());
}

}  // namespace pool_copies

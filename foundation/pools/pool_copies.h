#pragma once
// What the world pools and the interface pools do alike with their idle and handed-out copies;
// they differ only in the pooled base class and in how a copy is placed.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace pool_copies {

using CopyList = std::vector<kx::Ref<kx::GameObject>>;
using ActiveLists = std::unordered_map<std::string, CopyList>;

/// A new inactive copy of `tmpl` under `parent`, named by its instance id, its `Pooled`
/// component told its key and original parent; null when the template is gone.
template <class Pooled>
kx::GameObject* MakeCopy(kx::GameObject* tmpl, kx::GameObject* parent, const std::string& key) {
  kx::GameObject* copy =
      kx::Object::Instantiate(tmpl, parent != nullptr ? parent->transform() : nullptr);
  if (copy == nullptr) return nullptr;
  if (Pooled* pooled = copy->GetComponent<Pooled>()) {
    pooled->SetOriginParent(copy->transform()->parent());
    pooled->SetKey(key);
  }
  copy->SetActive(false);
  copy->SetName(std::to_string(copy->GetInstanceID()));
  return copy;
}

/// Takes the last live idle copy; `growOne` adds a copy when none is left (a copy destroyed by
/// someone else while idle is dropped). Null when growing adds nothing (no template).
template <class GrowOne>
kx::GameObject* TakeIdle(CopyList& idle, GrowOne&& growOne) {
  kx::GameObject* copy = nullptr;
  while (copy == nullptr) {
    if (idle.empty()) growOne();
    if (idle.empty()) return nullptr;
    copy = idle.back().Get();
    idle.pop_back();
  }
  return copy;
}

/// True when `obj` is already idle in `idle` (a second return is refused).
bool HoldsIdle(const CopyList& idle, const kx::GameObject* obj);

/// Drops `obj` (and copies destroyed meanwhile) from the handed-out list of `key`.
void ForgetActive(ActiveLists& active, const std::string& key, const kx::GameObject* obj);

/// Returns every handed-out copy through `saveObject(key, copy)` and empties the lists.
template <class SaveObject>
void SaveAll(ActiveLists& active, SaveObject&& saveObject) {
  for (auto& [key, list] : active) {
    kx::Debug::Log(std::to_string(list.size()));
    const CopyList out = list;
    for (const kx::Ref<kx::GameObject>& copy : out)
      if (kx::GameObject* o = copy.Get()) saveObject(key, o);
    list.clear();
  }
  active.clear();
}

}  // namespace pool_copies

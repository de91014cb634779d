#pragma once
// Direct look-up: the row of a key that the editor data guarantees, else KeyNotFound.

#include <string>
#include <unordered_map>

#include "foundation/tables/key_not_found.h"
#include "foundation/tables/keyed_rows.h"

template <class Key, class Row>
const Row& GetRowOrThrow(const std::unordered_map<Key, const Row*>& dic, const Key& key,
                         const char* table) {
  const auto it = dic.find(key);
  if (it == dic.end()) throw KeyNotFound(table, KeyText(key));
  return *it->second;
}

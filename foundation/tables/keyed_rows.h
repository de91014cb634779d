#pragma once
// The common load step of a table: read an editor list and index its rows by key, in list order.
// Rows stay in their list; the dictionary points at them (the tables never change after loading).

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/tables/table_node.h"

template <class Key>
std::string KeyText(const Key& key) {
  if constexpr (std::is_same_v<Key, std::string>) {
    return key;
  } else if constexpr (std::is_enum_v<Key>) {
    return std::to_string(static_cast<long long>(key));
  } else {
    return std::to_string(key);
  }
}

/// Adds `row` under `key`; a key already present is a data error reported at `where`.
template <class Key, class Row>
void AddUnique(std::unordered_map<Key, const Row*>& dic, const Key& key, const Row* row,
               const TableNode& where) {
  if (!dic.emplace(key, row).second) where.Fail("duplicate key \"" + KeyText(key) + "\"");
}

/// Reads root[listName] into `list` with `read`, then indexes every row by `keyOf(row)`;
/// a repeated key stops the load at that row with the path of its `keyField`.
template <class Row, class Key, class Read, class KeyOf>
void LoadKeyedList(const TableNode& root, const char* listName, std::vector<Row>& list,
                   std::unordered_map<Key, const Row*>& dic, Read read, KeyOf keyOf,
                   const char* keyField) {
  // Emptied first: a failed re-read must not leave pointers into the list it rewrites.
  dic.clear();
  const TableNode node = root[listName];
  node.ReadList(list, read);
  dic.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    AddUnique(dic, static_cast<Key>(keyOf(list[i])), &list[i], node[i][keyField]);
}

/// Guarded look-up: the row, or nullptr when the key is absent.
template <class Key, class Row, class K>
const Row* FindRow(const std::unordered_map<Key, const Row*>& dic, const K& key) {
  const auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second;
}

/// Reads one row with the ReadRow overload of its type (found by argument-dependent look-up).
inline constexpr auto kReadRow = [](const TableNode& node, auto& row) { ReadRow(node, row); };

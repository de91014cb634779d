#pragma once
// The load of an equipment level table: the cost list drives the count; row i of every class
// list is added with cost row i, each under its own `level`.

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"

template <class Factor>
struct LevelClassList {
  const char* name;  // the list's field name, also its JSON member
  std::vector<Factor>* list;
  std::unordered_map<int, const Factor*>* dic;
};

/// Reads the cost list and the class lists, then indexes them in step. A class list shorter than
/// the cost list stops the load at its first missing row; rows beyond the count are not indexed.
template <class Cost, class Factor, std::size_t N>
void LoadLevelTable(const TableNode& root, const char* costName, std::vector<Cost>& costList,
                    std::unordered_map<int, const Cost*>& costDic,
                    const std::array<LevelClassList<Factor>, N>& classes) {
  // Emptied first: a failed re-read must not leave pointers into the lists it rewrites.
  costDic.clear();
  for (const auto& cls : classes) cls.dic->clear();
  const TableNode costNode = root[costName];
  costNode.ReadList(costList, kReadRow);
  for (const auto& cls : classes) root[cls.name].ReadList(*cls.list, kReadRow);
  for (std::size_t i = 0; i < costList.size(); ++i) {
    AddUnique(costDic, costList[i].level, &costList[i], costNode[i]["level"]);
    for (const auto& cls : classes) {
      const TableNode listNode = root[cls.name];
      if (i >= cls.list->size())
        listNode.Fail("holds " + std::to_string(cls.list->size()) + " rows, fewer than the " +
                      std::to_string(costList.size()) + " of $." + costName);
      AddUnique(*cls.dic, (*cls.list)[i].level, &(*cls.list)[i], listNode[i]["level"]);
    }
  }
}

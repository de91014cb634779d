/*
 * Loads three lists of start levels, each with its own dictionary from item code to level, and
 * searches them in a fixed order.
 */
#include "foundation/tables/start_level_data_info.h"

#include "foundation/tables/keyed_rows.h"

namespace {

void LoadStartList(const TableNode& root, const char* name, std::vector<StartLevel>& list,
                   std::unordered_map<std::string, int>& dic) {
  const TableNode node = root[name];
  node.ReadList(list, kReadRow);
  // Without this, a second load would report the codes of the first as duplicates.
  dic.clear();
  // emplace refuses a code already present. If rows 1 and 4 share one, the error names entry 4.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!dic.emplace(list[i].itemCode, list[i].level).second)
      node[i]["itemCode"].Fail("duplicate key \"" + list[i].itemCode + "\"");
}

}  // namespace

void StartLevelDataInfo::InitData(const TableNode& root) {
  LoadStartList(root, "startBDLevelLists", startBDLevelLists, dicStartBDLevel);
  LoadStartList(root, "startWHLevelLists", startWHLevelLists, dicStartWHLevel);
  LoadStartList(root, "startWPLevelLists", startWPLevelLists, dicStartWPLevel);
}

int StartLevelDataInfo::GetStarLevel(const std::string& itemCode) const {
  // Duplicates are refused only within one list, so the order decides between lists: a code at 5
  // for bodies and 9 for weapons gives 5.
  for (const auto* dic : {&dicStartBDLevel, &dicStartWHLevel, &dicStartWPLevel})
    if (const auto it = dic->find(itemCode); it != dic->end()) return it->second;
  return 0;
}

/*
 * Keeps interface texts in two forms: `dataList`, the rows in file order, and `uiText`, a map from
 * key to language to text. InitData fills the first and derives the second from it. GetUITextData
 * reads only `uiText`, whereas the editing operations work only on `dataList`, so their changes
 * reach displayed texts after another BuildUiText.
 */
#include "foundation/text/localized_data.h"

#include <algorithm>

#include "foundation/tables/table_data_error.h"
#include "foundation/tables/table_node.h"

void LocalizedData::InitData(const TableNode& root) {
  root["dataList"].ReadList(dataList, [](const TableNode& n, DoubleKeyData& row) {
    row.mainKey = n["mainKey"].Text();
    n["valueList"].ReadList(row.valueList, [](const TableNode& v, KeyData& entry) {
      entry.key = v["key"].Text();
      entry.value = v["value"].Text();
    });
  });
  BuildUiText(&root);
}

// When `where` is given it must be the document `dataList` was read from, because the row and
// entry indices are used as positions in both. Without it, an error can name only the row's key.
void LocalizedData::BuildUiText(const TableNode* where) {
  uiText.clear();
  uiText.reserve(dataList.size());
  for (std::size_t i = 0; i < dataList.size(); ++i) {
    const DoubleKeyData& row = dataList[i];
    auto& texts = uiText[row.mainKey];
    // A later row replaces the whole earlier one and is not merged with it: a row with Korean and
    // English followed by one of the same key with Korean alone leaves only Korean.
    texts.clear();
    for (std::size_t j = 0; j < row.valueList.size(); ++j) {
      if (texts.emplace(row.valueList[j].key, row.valueList[j].value).second) continue;
      const std::string message = "language \"" + row.valueList[j].key + "\" twice in one row";
      if (where) (*where)["dataList"][i]["valueList"][j]["key"].Fail(message);
      throw TableDataError("localisation row \"" + row.mainKey + "\": " + message);
    }
  }
}

std::string LocalizedData::GetUITextData(const std::string& key) const {
  const auto row = uiText.find(key);
  if (row == uiText.end()) return "";
  // Only a missing language falls back to Korean; an entry that exists with an empty text is
  // returned as it is.
  if (const auto text = row->second.find(currentLanguage); text != row->second.end())
    return text->second;
  if (const auto korean = row->second.find("Korean"); korean != row->second.end())
    return korean->second;
  return "";
}

bool LocalizedData::ContainsKey(const std::string& key) const {
  return std::any_of(dataList.begin(), dataList.end(),
                     [&](const DoubleKeyData& row) { return row.mainKey == key; });
}

// With repeated keys the first row answers here, while `uiText` holds the last.
std::string LocalizedData::GetData(const std::string& key, const std::string& lan) const {
  for (const DoubleKeyData& row : dataList)
    if (row.mainKey == key) return row.GetValue(lan);
  return "";
}

void LocalizedData::AddData(const std::string& key, const std::string& lan,
                            const std::string& text) {
  for (DoubleKeyData& row : dataList)
    if (row.mainKey == key) {
      row.Add(key, lan, text);
      return;
    }
  // No row has the key, so a new one goes at the end. The append may reallocate `dataList` and
  // invalidate references to its rows.
  DoubleKeyData row;
  row.Add(key, lan, text);
  dataList.push_back(std::move(row));
}

void LocalizedData::RemoveData(const std::string& key) {
  const auto it = std::find_if(dataList.begin(), dataList.end(),
                               [&](const DoubleKeyData& row) { return row.mainKey == key; });
  // An absent key is ignored; otherwise only the first matching row is removed.
  if (it == dataList.end()) return;
  it->RemoveData();
  dataList.erase(it);
}

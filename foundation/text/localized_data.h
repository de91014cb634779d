#pragma once
// The localisation table: interface texts by key and language, built once at start-up.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/records/double_key_data.h"

class TableNode;

class LocalizedData final {
 public:
  std::vector<DoubleKeyData> dataList;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> uiText;
  std::string currentLanguage = "Korean";

  LocalizedData() = default;
  LocalizedData(const LocalizedData&) = delete;
  LocalizedData& operator=(const LocalizedData&) = delete;

  /// Reads `dataList` from the document and builds `uiText` from it in list order: a later row
  /// of the same key replaces an earlier one; one language twice in a row throws TableDataError.
  void InitData(const TableNode& root);
  /// Builds `uiText` from `dataList` (the second half of InitData).
  void BuildUiText(const TableNode* where = nullptr);

  /// The text of `key` in `currentLanguage`. A key without a row gives "". A row without the
  /// language in force falls back to its Korean text, then to "" (a data error the validator
  /// reports; a label showing Korean beats an empty one).
  std::string GetUITextData(const std::string& key) const;
  void SetCurrentLanguage(const std::string& lang) { currentLanguage = lang; }

  // Editing operations of the table's editor; the game does not call them while it runs.
  bool ContainsKey(const std::string& key) const;
  std::string GetData(const std::string& key, const std::string& lan) const;
  void AddData(const std::string& key, const std::string& lan, const std::string& text);
  void RemoveData(const std::string& key);
  void Save() {}
};

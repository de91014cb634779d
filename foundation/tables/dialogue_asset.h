#pragma once
// The dialogue script: the edited rows and, after conversion, the steps of each dialogue by key.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/text/dialogue_data_set.h"
#include "foundation/text/speech_list_data.h"

class TableNode;

class DialogueAsset final {
 public:
  std::string key;            // editor field
  bool languageView = false;  // editor field
  std::vector<std::string> stageKeyList;
  SpeechListData speech_Lists;
  std::vector<ECharacterName> start_C_set;  // editor field
  std::vector<std::string> start_C_Array;
  std::array<std::string, 4> languageName;  // editor field
  std::unordered_map<std::string, std::vector<DialogueDataSet>> assetData;

  DialogueAsset() = default;
  DialogueAsset(const DialogueAsset&) = delete;
  DialogueAsset& operator=(const DialogueAsset&) = delete;

  /// Reads the edited rows from the script document.
  void ReadRows(const TableNode& root);
  /// Turns the rows into steps and groups them by key: a spoken row with a key opens a dialogue
  /// and stores the one before; the last group (the "End" row's) is not stored. A key stored twice
  /// throws TableDataError (with the row's path when `where` is given).
  void SpeechDataConversion(const TableNode* where = nullptr);
  /// The keys of the rows whose key is neither "" nor "End", in row order.
  void AssetKeyList();
  /// Editing operation: the names of `start_C_set`.
  void NameSwapArray();
};

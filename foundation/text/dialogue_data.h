#pragma once
// The story data held by the data service: the script, the speaker names and their look-ups.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/character_name_asset.h"
#include "foundation/tables/dialogue_asset.h"

class DialogueData final {
 public:
  static constexpr const char* kScriptFile = "dialogue/dialogue_asset.json";
  static constexpr const char* kNameFile = "dialogue/charater_name_text.json";

  DialogueAsset dialogueAsset;
  CharacterNameAsset nameAsset;
  std::unordered_map<std::string, NameTextData> dialogueName;

  DialogueData() = default;
  DialogueData(const DialogueData&) = delete;
  DialogueData& operator=(const DialogueData&) = delete;

  /// Loads both files through kx::Resources, converts the rows and builds the key list. A data
  /// error throws TableDataError naming the file and the JSON path.
  void LoadDialouge();
  /// The same from documents already parsed (tests, tools).
  void LoadFrom(const TableNode& script, const TableNode& names);

  /// The steps of `key`; nullptr and the error line
  /// "다이얼로그 키가 없거나 잘못 입력되었습니다." when the script has no such dialogue.
  const std::vector<DialogueDataSet>* GetDialogueKeyData(const std::string& key) const;
  /// Rebuilds `dialogueName` from the name rows in order and returns it. A second row of one
  /// `editorName` is refused with an error line; the first stays.
  const std::unordered_map<std::string, NameTextData>& GetNameData();
};

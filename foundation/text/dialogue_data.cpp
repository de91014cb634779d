/*
 * Turns the script and name documents into the story data. LoadDialouge reads and parses both
 * files, then hands them to LoadFrom, which reads the rows, converts them into steps and lists the
 * keys. Step look-ups read the converted data, while the speaker look-up is built from the name
 * rows on request.
 */
#include "foundation/text/dialogue_data.h"

#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "foundation/tables/table_data_error.h"
#include "foundation/tables/table_node.h"

namespace {

nlohmann::json ReadDocument(const std::string& file) {
  const auto text = kx::Resources::ReadText(file);
  if (!text) throw TableDataError(file + ": missing or unreadable");
  return TableNode::Parse(*text, file);
}

}  // namespace

void DialogueData::LoadDialouge() {
  const std::string scriptFile = kScriptFile;
  const std::string nameFile = kNameFile;
  const nlohmann::json script = ReadDocument(scriptFile);
  // Both documents are parsed before LoadFrom runs, so a missing or malformed file throws while
  // the data already held is untouched.
  const nlohmann::json names = ReadDocument(nameFile);
  LoadFrom(TableNode(script, scriptFile), TableNode(names, nameFile));
}

void DialogueData::LoadFrom(const TableNode& script, const TableNode& names) {
  dialogueAsset.ReadRows(script);
  names["nameData"].ReadList(nameAsset.nameData, [](const TableNode& n, NameTextData& row) {
    row.editorName = n["editorName"].Text();
    ReadTexts(n["viewName"], row.viewName);
  });
  dialogueAsset.SpeechDataConversion(&script);
  dialogueAsset.AssetKeyList();
}

const std::vector<DialogueDataSet>* DialogueData::GetDialogueKeyData(const std::string& key) const {
  const auto it = dialogueAsset.assetData.find(key);
  // The pointer refers into `assetData` and is valid only while that entry stays in the map.
  if (it != dialogueAsset.assetData.end()) return &it->second;
  kx::Debug::LogError("다이얼로그 키가 없거나 잘못 입력되었습니다.");
  return nullptr;
}

const std::unordered_map<std::string, NameTextData>& DialogueData::GetNameData() {
  // Clearing first makes repeated calls safe from false duplicate errors, but it invalidates
  // pointers to entries obtained from an earlier call.
  dialogueName.clear();
  for (const NameTextData& row : nameAsset.nameData)
    if (!dialogueName.emplace(row.editorName, row).second)
      kx::Debug::LogError("speaker name \"" + row.editorName +
                          "\" listed twice; the first is kept");
  return dialogueName;
}

// Localised texts, the language setting and the grouping of the dialogue script.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/io/app_paths.h"
#include "engine/io/settings.h"
#include "foundation/tables/resource_manager.h"
#include "foundation/tables/table_data_error.h"
#include "foundation/text/dialogue_data.h"
#include "table_test_util.h"

namespace {

// "Same" is listed twice with different languages on purpose: the UI look-up sees the second row
// alone, so its missing English text falls back to Korean "new" instead of reaching back to "o".
TEST(Localisation, LookUpFallbackAndLaterRowsWin) {
  LocalizedData data;
  // The raw literal holds two backslashes, which JSON decoding reduces to a backslash followed by
  // n. The look-up hands that pair on unchanged.
  LoadFromText(data, R"({"dataList":[
    {"mainKey":"Two","valueList":[{"key":"Korean","value":"A\\nB"}]},
    {"mainKey":"Same","valueList":[{"key":"Korean","value":"old"},{"key":"English","value":"o"}]},
    {"mainKey":"Same","valueList":[{"key":"Korean","value":"new"}]}]})");
  EXPECT_EQ(data.GetUITextData("Two"), "A\\nB");  // the label turns the pair into a break
  EXPECT_EQ(data.GetUITextData("Missing"), "");
  data.SetCurrentLanguage("English");
  // The later row replaced the earlier one, English included; Korean is the fallback.
  EXPECT_EQ(data.GetUITextData("Same"), "new");
  EXPECT_EQ(data.GetData("Same", "English"), "o");  // the editing look-up reads the first row
}

// A repeated mainKey across rows is accepted, but a repeated language inside one valueList stops
// the load.
TEST(Localisation, OneLanguageTwiceInARowIsADataError) {
  LocalizedData data;
  EXPECT_THROW(LoadFromText(data, R"({"dataList":[{"mainKey":"K","valueList":[
    {"key":"Korean","value":"a"},{"key":"Korean","value":"b"}]}]})"),
               TableDataError);
}

TEST(Localisation, SetCurrentLanguageStoresTheName) {
  const auto folder = std::filesystem::temp_directory_path() / "kxm_tables_lang_test";
  // Clears what an aborted earlier run may have left, so a stored language from then cannot
  // satisfy the checks.
  std::filesystem::remove_all(folder);
  kx::AppPaths::SetDataFolder(folder);
  // Settings are reloaded after the folder changes, so that values held from the previous folder
  // do not carry over into this test.
  kx::Settings::Reload();
  ResourceManager rss;
  kx::Debug::ClearRecent();
  rss.SetCurrentLanguage(EGameLanuage::English);
  EXPECT_EQ(rss.localData.currentLanguage, "English");
  EXPECT_EQ(kx::Settings::GetString("Language"), "English");
  rss.SetCurrentLanguage(EGameLanuage::Korean);
  EXPECT_EQ(kx::Settings::GetString("Language"), "Korean");
  EXPECT_TRUE(kx::Debug::HasLine("SetCurrentLanguage"));
  // The default folder and its settings come back before the temporary one is deleted, so later
  // tests do not run on this test's language. The checks above are EXPECTs, which let the test
  // continue to this point when they fail.
  kx::AppPaths::SetDataFolder({});
  kx::Settings::Reload();
  std::filesystem::remove_all(folder);
}

// A speech row; effect rows use action 1.
std::string Row(const std::string& key, int action = 0) {
  // The key is spliced in without JSON escaping, so it must not contain quotes or backslashes.
  // Name value 5 reads back as ECharacterName::Nino.
  return R"({"key":")" + key + R"(","eActionType":)" + std::to_string(action) +
         R"(,"eDetailType":0,"eDialogueType":2,"eStartDelayType":0,"eEndDelayType":0,
    "eDialSoundPlayType":0,"eCharacterName":5,"characterHideOn":false,
    "textList":["안녕","hi","","" ],"appearCheck":false,"exitCheck":false,
    "posCheck":[false,false,false],"appearCharacterName":[0,0,0],"startDelayCheck":false,
    "startDelayTime":0,"endDeleyTime":0,"fadeCheck":false,"strValue":"bg","floatValue":0,
    "soundObject":"","soundMixer":"","soundVolume":1})";
}

// Wraps the rows in a complete script document and loads it with a names document, which is an
// empty list unless the test passes one.
void LoadScript(DialogueData& data, const std::vector<std::string>& rows,
                const std::string& names = R"({"nameData":[]})") {
  std::string list;
  for (const auto& r : rows) list += (list.empty() ? "" : ",") + r;
  const std::string script = R"({"key":"","languageView":false,"speech_Lists":{"listTitle":"",
    "speech_List":[)" + list +
                             R"(]},"start_C_set":[],"languageName":["","","",""]})";
  const std::string scriptFile = "dialogue/dialogue_asset.json", nameFile = "names.json";
  const auto s = TableNode::Parse(script, scriptFile);
  const auto n = TableNode::Parse(names, nameFile);
  // The file name given to each node becomes the start of the path in a data error, which the
  // duplicate key test compares in full.
  data.LoadFrom(TableNode(s, scriptFile), TableNode(n, nameFile));
}

// A keyed row opens a group, and blank-key rows join it. Here "B" closes "A" at three steps, and
// "End" closes "B" at one; "End" itself is not stored.
TEST(DialogueScript, RowsGroupIntoStepsByKey) {
  DialogueData data;
  LoadScript(data, {Row("A"), Row(""), Row("", 1), Row("B"), Row("End")});
  const auto* a = data.GetDialogueKeyData("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->size(), 3u);
  EXPECT_TRUE((*a)[0].dialogue.has_value());
  EXPECT_FALSE((*a)[0].effectList.has_value());
  EXPECT_EQ((*a)[0].dialogue->name, ECharacterName::Nino);
  EXPECT_EQ((*a)[0].dialogue->textList[0], "안녕");
  EXPECT_FALSE((*a)[2].dialogue.has_value());
  EXPECT_EQ((*a)[2].effectList->strValue, "bg");
  ASSERT_NE(data.GetDialogueKeyData("B"), nullptr);
  EXPECT_EQ(data.GetDialogueKeyData("B")->size(), 1u);
  EXPECT_EQ(data.dialogueAsset.stageKeyList, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(data.dialogueAsset.assetData.count("End"), 0u);
}

// A group is stored when the next keyed row arrives. "A" stores the blank group and "B" stores
// "A", but no key follows "B", so its two rows are never stored.
TEST(DialogueScript, WithoutTheClosingRowTheLastDialogueIsLost) {
  DialogueData data;
  LoadScript(data, {Row(""), Row("A"), Row("B"), Row("")});
  EXPECT_NE(data.GetDialogueKeyData(""), nullptr);  // rows before the first key
  EXPECT_NE(data.GetDialogueKeyData("A"), nullptr);
  kx::Debug::ClearRecent();
  EXPECT_EQ(data.GetDialogueKeyData("B"), nullptr);
  EXPECT_TRUE(kx::Debug::HasLine("다이얼로그 키가 없거나 잘못 입력되었습니다."));
}

// The second "A" is row 1, yet the error names row 2. Row 1 stores the first group, and the clash
// appears when "End" at index 2 tries to store the second.
TEST(DialogueScript, AKeyStoredTwiceIsADataErrorAtItsRow) {
  DialogueData data;
  try {
    LoadScript(data, {Row("A"), Row("A"), Row("End")});
    // Reached when the load did not throw; without it a missing error would pass unnoticed.
    FAIL();
  } catch (const TableDataError& error) {
    EXPECT_STREQ(error.what(),
                 "dialogue/dialogue_asset.json: $.speech_Lists.speech_List[2].key: dialogue key "
                 "\"A\" stored twice");
  }
}

TEST(DialogueScript, NameMapIsRebuiltNotAppended) {
  DialogueData data;
  LoadScript(data, {Row("A"), Row("End")},
             R"({"nameData":[{"editorName":"Nino","viewName":["니노","Nino","ニノ","Нино"]},
                             {"editorName":"Nino","viewName":["x","x","x","x"]}]})");
  // Cleared after loading, so the duplicate warning has to come from GetNameData, which builds the
  // map when called. Its second call must still give the first entry's names.
  kx::Debug::ClearRecent();
  EXPECT_EQ(data.GetNameData().size(), 1u);
  EXPECT_EQ(data.GetNameData().at("Nino").viewName[0], "니노");
  EXPECT_TRUE(kx::Debug::HasLine("speaker name \"Nino\" listed twice; the first is kept"));
}

}  // namespace

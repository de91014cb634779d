/*
 * Reads a dialogue document and reshapes it for playback. ReadRows must come first, as it fills
 * the flat rows and speaker list that the other methods work from. SpeechDataConversion then
 * groups the rows by dialogue key, AssetKeyList collects the keys, and NameSwapArray turns the
 * speakers into text. These three clear their own output first, so they can be run again.
 */
#include "foundation/tables/dialogue_asset.h"

#include "foundation/tables/table_data_error.h"
#include "foundation/tables/table_node.h"

namespace {

template <class E, std::size_t N>
void ReadEnums(const TableNode& n, std::array<E, N>& out) {
  n.ReadArray(out, [](const TableNode& t, E& e) { e = t.Enum<E>(); });
}

void ReadSpeech(const TableNode& n, Speech& s) {
  s.key = n["key"].Text();
  s.eActionType = n["eActionType"].Enum<EActionType>();
  s.eDetailType = n["eDetailType"].Enum<EDetailType>();
  s.eDialogueType = n["eDialogueType"].Enum<EDialogueType>();
  s.eStartDelayType = n["eStartDelayType"].Enum<EStartDelayType>();
  s.eEndDelayType = n["eEndDelayType"].Enum<EEndDelayType>();
  s.eDialSoundPlayType = n["eDialSoundPlayType"].Enum<EDialSoundPlayType>();
  s.eCharacterName = n["eCharacterName"].Enum<ECharacterName>();
  s.characterHideOn = n["characterHideOn"].Bool();
  ReadTexts(n["textList"], s.textList);
  s.appearCheck = n["appearCheck"].Bool();
  s.exitCheck = n["exitCheck"].Bool();
  n["posCheck"].ReadArray(s.posCheck, [](const TableNode& t, bool& b) { b = t.Bool(); });
  ReadEnums(n["appearCharacterName"], s.appearCharacterName);
  s.startDelayCheck = n["startDelayCheck"].Bool();
  s.startDelayTime = n["startDelayTime"].Float();
  s.endDeleyTime = n["endDeleyTime"].Float();
  s.fadeCheck = n["fadeCheck"].Bool();
  s.strValue = n["strValue"].Text();
  s.floatValue = n["floatValue"].Float();
  s.soundObject = n["soundObject"].Text();
  s.soundMixer = n["soundMixer"].Text();
  s.soundVolume = n["soundVolume"].Float();
}

// Splits a flat row by action type, filling exactly one of `dialogue` and `effectList`. An effect
// step does not carry the row's key, so it cannot open a new group in SpeechDataConversion.
DialogueDataSet MakeStep(const Speech& row) {
  DialogueDataSet step;
  step.eActionType = row.eActionType;
  if (row.eActionType == EActionType::Dialogue) {
    Dialogue& d = step.dialogue.emplace();
    d.key = row.key;
    d.dialougeType = row.eDialogueType;
    d.name = row.eCharacterName;
    d.appearCheck = row.appearCheck;
    d.exitCheck = row.exitCheck;
    d.characterHideOn = row.characterHideOn;
    d.appearCharacterName = row.appearCharacterName;
    d.posCheck = row.posCheck;
    d.textList = row.textList;
  } else {
    EffectDialogue& e = step.effectList.emplace();
    e.detailType = row.eDetailType;
    e.startDelayCheck = row.startDelayCheck;
    e.startDelayType = row.eStartDelayType;
    e.endDelayType = row.eEndDelayType;
    e.startDelayTime = row.startDelayTime;
    e.endDelayTime = row.endDeleyTime;
    e.fadeCheck = row.fadeCheck;
    e.strValue = row.strValue;
    e.floatValue = row.floatValue;
    e.soundObject = row.soundObject;
    e.soundMixer = row.soundMixer;
    e.soundVolume = row.soundVolume;
    e.loopType = row.eDialSoundPlayType;
  }
  return step;
}

}  // namespace

void DialogueAsset::ReadRows(const TableNode& root) {
  key = root["key"].Text();
  languageView = root["languageView"].Bool();
  const TableNode lists = root["speech_Lists"];
  speech_Lists.listTitle = lists["listTitle"].Text();
  lists["speech_List"].ReadList(speech_Lists.speech_List, ReadSpeech);
  root["start_C_set"].ReadList(
      start_C_set, [](const TableNode& t, ECharacterName& e) { e = t.Enum<ECharacterName>(); });
  ReadTexts(root["languageName"], languageName);
}

// A keyed dialogue row opens a group, and the rows after it join until the next keyed one. With
// rows "A", an effect, an unkeyed line, "B", "End", reaching "B" stores three steps under "A", and
// reaching "End" stores one under "B". `where` may be null; the error then carries the message
// alone.
void DialogueAsset::SpeechDataConversion(const TableNode* where) {
  assetData.clear();
  const auto& rows = speech_Lists.speech_List;
  std::string currentKey;
  std::vector<DialogueDataSet> current;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    DialogueDataSet step = MakeStep(rows[i]);
    const bool opens = step.dialogue.has_value() && !step.dialogue->key.empty();
    if (opens) {
      if (i == 0) {
        // At the first row there is no earlier group to store, so only the key is taken.
        currentKey = step.dialogue->key;
      } else {
        // A group is stored when the next one opens, so a repeated key is noticed at that point,
        // not where it first reappears.
        if (!assetData.emplace(currentKey, std::move(current)).second) {
          const std::string message = "dialogue key \"" + currentKey + "\" stored twice";
          if (where) (*where)["speech_Lists"]["speech_List"][i]["key"].Fail(message);
          throw TableDataError(message);
        }
        currentKey = step.dialogue->key;
        // The vector was moved from above, so it is reset to a known empty state before collecting
        // the next group.
        current = {};
      }
    }
    current.push_back(std::move(step));
  }
  // The last group is not stored: the closing "End" row exists to store the dialogue before it.
}

void DialogueAsset::AssetKeyList() {
  stageKeyList.clear();
  for (const Speech& row : speech_Lists.speech_List)
    if (!row.key.empty() && row.key != "End") stageKeyList.push_back(row.key);
}

void DialogueAsset::NameSwapArray() {
  start_C_Array.clear();
  // The texts keep the order of `start_C_set`, so equal indexes mean the same speaker.
  for (ECharacterName name : start_C_set) start_C_Array.emplace_back(CharacterNameText(name));
}

#pragma once
// One edited row of the dialogue script: a spoken line or an effect. Audio clips and mixer groups
// are held by name; the dialogue player resolves them when it plays the step.

#include <array>
#include <string>

#include "foundation/text/dialogue_enums.h"

struct Speech {
  std::string key;  // the dialogue key on its first row, "" on the rows after, "End" to close
  EActionType eActionType = EActionType::Dialogue;
  EDetailType eDetailType = EDetailType::Background;
  EDialogueType eDialogueType = EDialogueType::None;
  EDisplayImageType eDisplayImageType = EDisplayImageType::Background;
  EScreenEffectType eScreenEffectType = EScreenEffectType::BlackOut;
  EDialogueSoundPlay eSoundPlay = EDialogueSoundPlay::BSound;
  EShakeType eShakeType = EShakeType::AllShake;
  EStartDelayType eStartDelayType = EStartDelayType::None;
  EEndDelayType eEndDelayType = EEndDelayType::None;
  EDialSoundPlayType eDialSoundPlayType = EDialSoundPlayType::Once;
  int c_num = 0;
  ECharacterName eCharacterName = ECharacterName::None;
  bool characterHideOn = false;
  std::array<std::string, 4> textList;
  bool appearCheck = false;
  bool exitCheck = false;
  std::array<int, 3> appear_num{};
  std::array<bool, 3> posCheck{};
  std::array<ECharacterName, 3> appearCharacterName{ECharacterName::None, ECharacterName::None,
                                                    ECharacterName::None};
  bool startDelayCheck = false;
  float startDelayTime = 0;  // seconds
  float endDeleyTime = 0;    // seconds
  bool fadeCheck = false;
  std::string strValue;
  float floatValue = 0;
  std::string soundObject;  // clip name
  std::string soundMixer;   // mixer group name
  float soundVolume = 1;
};

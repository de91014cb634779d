#pragma once
// One step of a dialogue as the dialogue player reads it: a spoken line or an effect.

#include <array>
#include <optional>
#include <string>

#include "foundation/text/dialogue_enums.h"

struct Dialogue {
  std::string key;
  EDialogueType dialougeType = EDialogueType::None;
  ECharacterName name = ECharacterName::None;  // `User` shows the player's nickname
  std::array<std::string, 4> textList;
  float startFadeTime = 0;
  float endFadeTime = 0;
  std::array<ECharacterName, 3> appearCharacterName{ECharacterName::None, ECharacterName::None,
                                                    ECharacterName::None};
  bool appearCheck = false;
  bool exitCheck = false;
  std::array<bool, 3> posCheck{};
  bool characterHideOn = false;
};

struct EffectDialogue {
  EDetailType detailType = EDetailType::Background;
  EStartDelayType startDelayType = EStartDelayType::None;
  EEndDelayType endDelayType = EEndDelayType::None;
  float endDelayTime = 0;
  float startDelayTime = 0;
  std::string strValue;  // a background's image name under "BGImage/", or "End"
  float floatValue = 0;
  bool fadeCheck = false;
  bool startDelayCheck = false;
  EDialSoundPlayType loopType = EDialSoundPlayType::Once;
  std::string soundObject;
  std::string soundMixer;
  float soundVolume = 1;
};

struct DialogueDataSet {
  EActionType eActionType = EActionType::Dialogue;
  std::optional<Dialogue> dialogue;          // spoken steps only
  std::optional<EffectDialogue> effectList;  // effect steps only
};

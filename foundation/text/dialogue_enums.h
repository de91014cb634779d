#pragma once
// Enumerations of the dialogue script. The numbers are stored in the script file.

#include <string_view>

enum class EActionType {
  Dialogue = 0,
  DisplayImage = 1,
  ScreenEffect = 2,
  SoundPlay = 3,
  Shake = 4
};

enum class EDetailType {
  Background = 0,
  Negative = 1,
  BlackOut = 2,
  BlackIn = 3,
  WhiteOut = 4,
  WhiteIn = 5,
  BloodOut = 6,
  BloodIn = 7,
  Flash = 8,
  ZoomIn = 9,
  ZoomOut = 10,
  BSound = 11,
  ESound = 12,
  BgmOff = 13,
  AllShake = 14,
  CamShake = 15,
  UIShake = 16,
};

enum class EDialogueType { None = 0, Narration = 1, Dialogue = 2 };

// Editor-side choices; not carried into the steps.
enum class EDisplayImageType { Background = 0, Negative = 1 };
enum class EScreenEffectType {
  BlackOut = 2,
  BlackIn = 3,
  WhiteOut = 4,
  WhiteIn = 5,
  BloodIn = 6,  // the two blood values are the reverse of EDetailType's
  BloodOut = 7,
  Flash = 8,
  ZoomIn = 9,
  ZoomOut = 10,
};
enum class EDialogueSoundPlay { BSound = 11, ESound = 12, BgmOff = 13 };
enum class EShakeType { AllShake = 14, CamShake = 15, UIShake = 16 };

enum class EStartDelayType { None = 0, WaitDelayTime = 1 };
enum class EEndDelayType { None = 0, WaitReactionEnd = 1, WaitInput = 2 };
enum class EDialSoundPlayType { Once = 0, Loop = 1 };

enum class ECharacterName {
  None = 0,
  Megi = 1,
  Redeemer = 2,
  Amber = 3,
  Duke = 4,
  Nino = 5,
  Stella = 6,
  Mark = 7,
  Didi = 8,
  Yan = 9,
  Hex = 10,
  Sis = 11,
  User = 12,
};

/// The character's member name as text ("Megi", ...; "" out of range): portraits and name rows
/// are looked up by it.
inline std::string_view CharacterNameText(ECharacterName name) {
  static constexpr std::string_view kNames[] = {"None", "Megi",   "Redeemer", "Amber", "Duke",
                                                "Nino", "Stella", "Mark",     "Didi",  "Yan",
                                                "Hex",  "Sis",    "User"};
  const int i = static_cast<int>(name);
  return i >= 0 && i <= 12 ? kNames[i] : std::string_view{};
}

#pragma once
// The item status pop-up: one weapon, body, wheel or general at a level, with its stats now and
// at the next level.
//
// The code's first "_" part picks the view: "WP" weapon (six rows), "WH" wheel (four), "BD" body
// (six); a general's code is its name ("Megi", "Redeemer", "Amber", "Nino" and "Mark" show three
// skill rows, "Duke" and "Stella" two). Any other code shows the pop-up as it was, rows hidden.
// Values are written in the general number format (at most 7 significant digits).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/tables/item_rows.h"
#include "foundation/tables/level_rows.h"
#include "foundation/text/localized_text.h"

class StatusPop : public kx::Component {
 public:
  /// The pop-up of the loaded lobby; empty once that lobby is unloaded.
  static kx::Ref<StatusPop> instance;

  /// Highest level of a general.
  static constexpr int kGeneralMaxLevel = 59;

  kx::Ref<kx::GameObject> objParticle1;
  kx::Ref<kx::GameObject> objParticle2;
  kx::Ref<kx::GameObject> objArrow;
  kx::Ref<kx::GameObject> objChangeText;
  kx::Ref<kx::Image> itemImage;
  kx::Ref<kx::Text> nameText;
  kx::Ref<kx::Text> descriptionText;
  kx::Ref<kx::Text> maxLevelText;
  kx::Ref<kx::Text> startLevelText;
  kx::Ref<kx::Text> curLevelText;
  kx::Ref<kx::Text> nextLevelText;
  /// The stat rows in screen order (six).
  std::vector<kx::Ref<kx::GameObject>> objStatusList;
  /// Each row's label, current value and next-level value.
  std::vector<kx::Ref<LocalizedText>> localizedTexts;
  std::vector<kx::Ref<kx::Text>> curStatusTexts;
  std::vector<kx::Ref<kx::Text>> nextStatusTexts;
  /// The rows of the last weapon, wheel or body shown.
  WeaponData weaponData;
  WheelData wheelData;
  BodyData bodyData;

  /// Registers this pop-up as `instance` unless a live one is registered already.
  void Init();
  /// Fills the pop-up for an item or general code at `level` and shows it. A code whose rows
  /// are missing leaves it hidden (logged).
  void OpenStatusPop(std::string itemCode, int level);
  /// Shows or hides both particle effects (after an upgrade).
  void SetParticle(bool set);
  /// The close button: particles and pop-up hidden.
  void CloseStatusPop();

  /// The view type of a code (0 weapon, 1 wheel, 2 body, 3 to 9 the generals), -1 for others.
  static int ViewType(const std::string& itemCode);
  /// The description of a general's skill from its level row, with red colour tags.
  static std::string SkillText(const std::string& general, const LevelGeneral& row);

 private:
  void LocalTextSync(int type);
  void CalcStatusView(const std::string& code, int level, int type);
  void SetViewNextText(bool set);
};

#pragma once
// The weapon pick-up pop-up: a row of slot toggles, the weapon on the chosen slot of the stage
// machine beside the offered weapon, each with its stats and tool mark, and an upgrade button
// when both are the same weapon. The hub's two buttons close it (GameUI::CloseGetWeaponPop,
// CloseGetWeaponPopWithGet). Nothing in the game offers a weapon yet, so nothing opens it.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/tables/item_rows.h"
#include "stage_ui/toggle_selecter_group.h"

class InGameGetWeaponPop final : public kx::Component {
 public:
  /// The first one created; a later one does not replace it.
  static kx::Ref<InGameGetWeaponPop> instance;

  /// The weapon slot keys, in the order a first slot is looked for.
  static constexpr const char* kSlotKeys[] = {"C", "B2", "B1L1", "F1L1", "B1R1", "F1R1"};

  kx::Ref<ToggleSelecterGroup> selecterGroup;
  kx::Ref<kx::Image> uiSelectWeapon;
  kx::Ref<kx::Image> uiPickWeapon;
  kx::Ref<kx::Text> uiName;
  kx::Ref<kx::Text> uiLevel;
  kx::Ref<kx::Text> uiCP;
  kx::Ref<kx::Text> uiAttackPoint;
  kx::Ref<kx::Text> uiAttackPiercing;
  kx::Ref<kx::Text> uiAttackSpeed;
  kx::Ref<kx::Text> uiHealthPoint;
  kx::Ref<kx::Text> uiPickName;
  kx::Ref<kx::Text> uiPickLevel;
  kx::Ref<kx::Text> uiPickCP;
  kx::Ref<kx::Text> uiPickAttackPoint;
  kx::Ref<kx::Text> uiPickAttackPiercing;
  kx::Ref<kx::Text> uiPickAttackSpeed;
  kx::Ref<kx::Text> uiPickHealthPoint;
  /// The stat rows of the chosen slot's weapon and of the offered one.
  WeaponData clickData;
  WeaponData pickData;
  /// The last row shown, with its level applied.
  WeaponData levelUpdata;
  kx::Ref<kx::GameObject> objToolImg;
  kx::Ref<kx::Image> uiToolImg;
  kx::Ref<kx::GameObject> objPickToolImg;
  kx::Ref<kx::Image> uiPickToolImg;
  /// Tool-slot kind icons (sprite paths) for EToolType 1 to 6.
  std::string imgKnife;
  std::string imgFuel;
  std::string imgBomb;
  std::string imgRocket;
  std::string imgBullet;
  std::string imgEnergy;
  /// Shown when the chosen slot holds the offered weapon's item code.
  kx::Ref<kx::GameObject> objUpgradeBrtn;
  /// Item code of the offered weapon.
  std::string pickCode;

  /// Fills the pop-up for the offered weapon `code` at `level`: the first slot the preview body
  /// has is chosen and shown, the offered side filled, the toggles of missing slots disabled.
  void Init(std::string code, int level);
  /// True when the hub's preview body (GameUI.objMechaBody) has a weapon slot `slot`; false
  /// without a preview.
  bool IsCorrectSlot(std::string slot) const;
  /// Switches on the toggle of `slot`.
  void ManualSelect(std::string slot);
  /// Shows the weapon on `slot` (nothing for a slot the body lacks; a slot without a weapon
  /// clears the chosen side). With `on` false only the upgrade button is updated.
  void ManualSelectWeaponItem(std::string slot, bool on);
  /// Fill the chosen slot's side or the offered weapon's side. A linked tool the player does
  /// not own shows the weapon as unlinked.
  void SetInfo(std::string itemCode, int level, bool link, std::int64_t linkid);
  void SetInfoPick(std::string itemCode, int level, bool link, std::int64_t linkid);
  /// `value` + `addValue`, then "(+addValue)" when the bonus is not 0: 12 and 2 read "14(+2)".
  void MakeSumText(kx::Text* text, float value, float addValue);
  /// Enables the toggles of the slots the preview body has, disables the others.
  void IsToggleImageChange();

 protected:
  void Awake() override;

 private:
  /// One side's widgets.
  struct Side {
    WeaponData* data;
    kx::Image* icon;
    kx::Text* name;
    kx::Text* level;
    kx::Text* cp;
    kx::Text* attack;
    kx::Text* piercing;
    kx::Text* speed;
    kx::Text* health;
    kx::GameObject* toolMark;
    kx::Image* toolImage;
  };
  Side ChosenSide();
  Side PickSide();
  void Fill(const Side& side, const std::string& itemCode, int level, bool link,
            std::int64_t linkid);
  void ClearChosenSide();
  /// The icon of a tool-slot kind; nullptr for kinds without one.
  const std::string* ToolKindImage(EToolType kind) const;
};

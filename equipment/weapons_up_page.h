#pragma once
// The weapon's level-up panel: the ten weapon stats at the current and the next level, and the
// next level's pieces (from the weapon's part stack), nuts and brand stones against what the
// player holds. No experience items: one gauge, of the pieces.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/up_page.h"
#include "foundation/tables/item_rows.h"

class WeaponsPage;

class WeaponsUpPage final : public UpPage {
 public:
  // --- fields, in the panel's order --------------------------------------------------------
  kx::Ref<kx::GameObject> contentsLayout;
  kx::Ref<kx::Text> uiCurrentLevel, uiCurrentCP, uiCurrentAttackPoint, uiCurrentAttackPiercing,
      uiCurrentAttackSpeed, uiCurrentHealthPoint, uiCurrentDefensivePower, uiCurrentFireDistance,
      uiCurrentProjectileSpeed, uiCurrentExplosionRange;
  kx::Ref<kx::Text> uiNextLevel, uiNextCP, uiNextCuAttackPoint, uiNextAttackPiercing,
      uiNextAttackSpeed, uiNextHealthPoint, uiNextDefensivePower, uiNextFireDistance,
      uiNextProjectileSpeed, uiNextExplosionRange;
  /// Pieces held against pieces needed.
  kx::Ref<kx::Text> uiAmountText;
  kx::Ref<kx::Text> uiPriceNut;
  kx::Ref<kx::Text> uiPriceBrand;
  /// The pieces gauge: its horizontal scale is the fill, 0 to 1.
  kx::Ref<kx::GameObject> objFill;
  kx::Ref<kx::Image> uiUpStoneIcon;
  WeaponData weaponData;
  /// Kept hidden.
  kx::Ref<kx::GameObject> objAllClearBtn;
  kx::Ref<WeaponsPage> parentPage;
  int cuLevel = 0;
  int nextLevel = 0;
  int gainNutCost = 0;
  int gainBrandCost = 0;
  kx::Ref<ItemBase> selectItem;
  /// Where the upgrade effect starts.
  float firstScale = 0.0f;

  /// Fits the grid's cells (four a row), then takes the card and draws both halves.
  void InitUpPage(ItemBase* item) override;
  void UpdateTopUI(ItemBase* item) override;
  void UpdateBottomUI(ItemBase* item) override;
  /// Raises the weapon one level, paying the next level's pieces, nuts and stones.
  void UpgradeWeapon();

 protected:
  /// Hides objAllClearBtn.
  void Awake() override;
  void OnDisable() override;

  LobbyPage* Page() const override;
  ItemBase* Card() const override { return selectItem.Get(); }
  EffectRun Effect() const override;
  int EffectPasses() const override { return nextLevel - cuLevel; }

 private:
  void FitCells();
  /// Pieces of the weapon's part stack (its last entry); 0 without one.
  int PiecesHeld() const;
  bool AtMax() const;
  /// The next level's row as drawn last; nothing when the level table has none.
  std::optional<UpCost> cost_;
};

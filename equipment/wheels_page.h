#pragma once
// The wheels page: every owned wheel and wheel part card in one grid, the selected wheel's
// stats and next step, making, upgrading, equipping on the machine, the wheel's one tool slot,
// the brand and wheel-type pop-ups and the machine's total combat power. The lobby tutorial
// drives it through `instance` with WheelBtnClick and UpgradeWheel.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "equipment/part_page.h"
#include "foundation/tables/item_rows.h"
#include "foundation/text/localized_text.h"

class WheelItem;

class WheelsPage final : public PartPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<WheelsPage> instance;
  /// What the page does differently from the bodies page.
  static const PartKind kKind;

  kx::Ref<kx::GameObject> objWheelItem;
  kx::Ref<kx::GameObject> objWheelPartItem;
  WheelData clickData;
  WheelData levelUpdata;
  /// The wheel equipment panel (the page never switches it).
  kx::Ref<kx::GameObject> objWheelEquipPage;
  kx::Ref<kx::GameObject> objToolImg;
  /// The linked tool's icon, or the picture of the wheel's tool type.
  kx::Ref<kx::Image> uiToolImg;
  /// Shown while no tool is linked (also on part cards).
  kx::Ref<kx::GameObject> objToolText;
  kx::Ref<kx::GameObject> objWheelPopup;
  kx::Ref<LocalizedText> WheelText;
  kx::Ref<kx::Image> wheelImage;
  std::string imgRoller;
  std::string imgGear;
  std::string imgHydraulic;

  WheelsPage() : PartPage(kKind) {}

  /// Selects the card of that inventory id, or deselects it when selected; an id with no card
  /// is ignored.
  ETutoResult WheelBtnClick(std::int64_t id);
  /// Makes the selected part card into a wheel, or upgrades the selected wheel.
  ETutoResult UpgradeWheel();
  /// After an upgrade: the particle for 0.7 s, the rebuilt grid, the status pop-up, one frame.
  kx::Routine UpgradeWheelReaction();
  /// Equips the selected complete wheel (only its first tool id reaches the assembly).
  void EquipWheel();
  /// The tool-slot button: the tool-link sub-page for the selected wheel.
  void OpenToolEquipPage();
  /// Plays tween 1 (the tool-link frame goes away); the sub-page calls it after a release.
  void EquipToolFrameHide();
  /// The brand part, then the wheel-type area from the code's wheel type.
  void BrandDataUpdate(std::string brand, std::string itemCode);
  /// The level-stat group of the row's wheel type ("Tire", "Rail", "Leg", or "").
  std::string GetRailTypeString(const WheelData& data);
  void WheelTypePop();
  void WheelTypeClose();

 protected:
  void Awake() override;

  kx::GameObject* CardTemplate(bool complete) override;
  ItemBase* CardOf(kx::GameObject* object) override;
  bool CardCP(const InvenItem& entry, int* cp) override;
  void FillCard(ItemBase* card, const InvenItem& entry, bool complete, int cp) override;
  void SetCardUpIcon(ItemBase* card, bool set) override;
  void SetCardNewFrame(ItemBase* card, bool set) override;
  void SetCardStatusView(ItemBase* card, bool view, float a, float b) override;
  kx::GameObject* CardSetButton(ItemBase* card) override;
  kx::GameObject* CardStatusButton(ItemBase* card) override;
  kx::GameObject* CardUpgradeParticle(ItemBase* card) override;
  bool LevelStats(const InvenItem& entry, float* first, float* second) override;
  void ShowToolArea(ItemBase* card, const InvenItem& entry, bool complete) override;
  void OpenPanels() override;
  void SelectBrand(ItemBase* card) override;
  std::string ItemName(const std::string& code) override;
};

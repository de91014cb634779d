#pragma once
// The bodies page: every owned body and body part card in one grid, the selected body's stats
// and next step, making, upgrading, equipping on the machine, the four tool slots (engine,
// shield, transmission, collector) and the machine's total combat power. The lobby tutorial
// drives it through `instance` with BodyBtnClick, UpgradeBody and EquipBody.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/image.h"
#include "equipment/part_page.h"
#include "foundation/tables/item_rows.h"

class BodyItem;

class BodiesPage final : public PartPage {
 public:
  /// The first page created; empty once its lobby is unloaded.
  static kx::Ref<BodiesPage> instance;
  /// What the page does differently from the wheels page.
  static const PartKind kKind;

  kx::Ref<kx::GameObject> objBodyItem;
  kx::Ref<kx::GameObject> objBodyPartItem;
  BodyData clickData;
  BodyData levelUpdata;
  kx::Ref<kx::GameObject> objBodyEquipPage;
  /// Empty markers of tool slots 0 to 3.
  kx::Ref<kx::GameObject> objEngine;
  kx::Ref<kx::GameObject> objShield;
  kx::Ref<kx::GameObject> objTrans;
  kx::Ref<kx::GameObject> objCollecter;
  /// Icons of the tools linked in slots 0 to 3.
  kx::Ref<kx::Image> uiEngine;
  kx::Ref<kx::Image> uiShield;
  kx::Ref<kx::Image> uiTrans;
  kx::Ref<kx::Image> uiCollecter;

  BodiesPage() : PartPage(kKind) {}

  /// Selects the card of that inventory id, or deselects it when selected; an id with no card
  /// is ignored.
  ETutoResult BodyBtnClick(std::int64_t id);
  /// Makes the selected part card into a body, or upgrades the selected body.
  ETutoResult UpgradeBody();
  /// After an upgrade: the particle for 0.7 s, the rebuilt grid, the status pop-up, one frame.
  kx::Routine UpgradeBodyReaction();
  /// Equips the selected complete body; the preview drops weapons of slots it lacks.
  ETutoResult EquipBody();
  /// The tool-slot buttons: the tool-link sub-page for slot `num` (0 engine to 3 collector).
  void OpenToolEquipPage(int num);
  void BrandDataUpdate(std::string brand);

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

 private:
  /// Every slot's icon hidden and marker shown.
  void EmptyToolSlots();
};

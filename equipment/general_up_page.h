#pragma once
// The general's level-up panel: the levels and the skill descriptions at the current and the
// next level on top; experience items, the general's own pieces and nuts below. Its highest
// level is 12, it pays no stones and a gauge that is not full does not stop the upgrade.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "equipment/up_page.h"
#include "foundation/tables/item_rows.h"

class GeneralPage;

class GeneralUpPage final : public ExpUpPage {
 public:
  /// The general's highest level.
  static constexpr int kMaxLevel = 12;

  kx::Ref<kx::Text> uiCurrentLevel;
  kx::Ref<kx::Text> uiCurrentDesc;
  kx::Ref<kx::Text> uiNextLevel;
  kx::Ref<kx::Text> uiNextDesc;
  GeneralData generalData;
  kx::Ref<GeneralPage> parentPage;

  void UpdateTopUI(ItemBase* item) override;
  /// The skill descriptions of general `key` at `cuLevel` and `nextLevel`; another key, or a
  /// level the table lacks, leaves both as they were.
  void UpdateSkillData(const std::string& key);
  void UpgradeGeneral() { Upgrade(); }

 protected:
  const Kind& KindOf() const override;
  std::optional<UpCost> NextCost() const override;
  int MaxLevel() const override { return kMaxLevel; }
  LobbyPage* Page() const override;
  void RefreshPage() override;
};

#pragma once
// A general card: an owned general or the pieces of one.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/item_base.h"

class GeneralItem final : public ItemBase {
 public:
  kx::Ref<kx::GameObject> objEquipBtn;
  kx::Ref<kx::GameObject> objReleaseBtn;
  kx::Ref<kx::GameObject> objBlackFrame;
  /// Opens the general's illustration.
  kx::Ref<kx::GameObject> objIllustBtn;
  kx::Ref<kx::GameObject> objStatusBtn;
  kx::Ref<kx::Text> skillDetailText;
  kx::Ref<kx::Image> rectLevelFrame;
  kx::Ref<kx::GameObject> objUpgradeParticle;
  kx::Ref<kx::GameObject> objNewCardFrame;

  using ItemBase::SetItem;
  /// The base copy only.
  void SetItem(const InvenItem& info) override;

  /// Multiplies the icon's and level frame's scale by the rates, the skill text's size by them
  /// and its font size by `size`; the buttons and marks take (wRate, wRate, 1).
  void SetFrameRate(float wRate, float hRate, float size);
  void SetStatusView(bool view);
  /// `equip` shows the release button and hides the equip button; otherwise the reverse.
  void SetEquipAndRelease(bool equip);
  void SetParticle(bool set);
  /// The new-card frame object only.
  void SetNewCardFrame(bool set);
  /// The fixed skill text of the general `key`; another key leaves the text as it is.
  void SetSkillDetailText(const std::string& key, int level, float size);
};

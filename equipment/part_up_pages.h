#pragma once
// The body's and the wheel's level-up panels: CP, health, defence, moving and rotation speed at
// the current and the next level on top; experience items, the part's own pieces, nuts and the
// brand's stones below. The two differ only in their tables and lists (part_up_pages.cpp).

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "equipment/up_page.h"
#include "foundation/tables/item_rows.h"

class BodiesPage;
class WheelsPage;

/// The top texts and the stone icon the body and wheel panels share.
class PartUpPage : public ExpUpPage {
 public:
  kx::Ref<kx::Text> uiCurrentLevel, uiCurrentCP, uiCurrentHP, uiCurrentDefence, uiCurrentMoveSpeed,
      uiCurrentRotateSpeed;
  kx::Ref<kx::Text> uiNextLevel, uiNextCP, uiNextHP, uiNextDefence, uiNextMoveSpeed,
      uiNextRotateSpeed;
  kx::Ref<kx::Image> uiUpStoneIcon;

  void UpdateTopUI(ItemBase* item) override;

 protected:
  /// The stats a column shows.
  struct Stats {
    int cp = 0;
    float healthPoint = 0;
    float defensivePower = 0;
    float movingSpeed = 0;
    float rotationSpeed = 0;
  };
  /// Reads the data row of the card's code (into the panel's data field).
  virtual void ReadData(const ItemBase& card) = 0;
  /// The data row at `level`; throws KeyNotFound for a level the stat tables lack.
  virtual Stats StatsAt(const ItemBase& card, int level) const = 0;

  std::optional<UpCost> NextCost() const override;
  int MaxLevel() const override;
  kx::Image* StoneIcon() const override { return uiUpStoneIcon.Get(); }
};

class BodiesUpPage final : public PartUpPage {
 public:
  BodyData bodyData;
  kx::Ref<BodiesPage> parentPage;

  void UpgradeBody() { Upgrade(); }

 protected:
  const Kind& KindOf() const override;
  void ReadData(const ItemBase& card) override;
  Stats StatsAt(const ItemBase& card, int level) const override;
  LobbyPage* Page() const override;
  void RefreshPage() override;
};

class WheelsUpPage final : public PartUpPage {
 public:
  WheelData wheelData;
  kx::Ref<WheelsPage> parentPage;

  void UpgradeWheel() { Upgrade(); }

 protected:
  const Kind& KindOf() const override;
  void ReadData(const ItemBase& card) override;
  Stats StatsAt(const ItemBase& card, int level) const override;
  LobbyPage* Page() const override;
  void RefreshPage() override;
};

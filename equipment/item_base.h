#pragma once
// The shared base of the equipment pages' item cards: one tile of a page's grid showing one
// owned weapon, piece stack, body, wheel, general or tool. A card keeps its own copy of the entry
// it shows and decides nothing: the page that creates it computes every value, calls these
// operations and binds the card's buttons to its own handlers.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/records/inven_item.h"

class ItemBase : public kx::Component {
 public:
  kx::Ref<kx::GameObject> objSelectMark;
  /// Switched by the page right after SetItem(InvenItem) when the item is equipped.
  kx::Ref<kx::GameObject> objEquipMark;
  /// The tools page marks combining material with it.
  kx::Ref<kx::GameObject> objMaterialMark;
  /// The card's own copy of the entry (never the player's record): the state of its last fill.
  InvenItem item;
  kx::Ref<kx::Image> uiItemImage;
  /// May be left unassigned; then no level label is written.
  kx::Ref<kx::Text> uiLevel;
  /// Combat power on a complete card, "x" and the piece count on a card of pieces.
  kx::Ref<kx::Text> uiCP;
  /// The page attaches its select handler.
  kx::Ref<kx::Button> uiBtn;
  /// The third argument of the last SetItem(imageName, name, logoName): the brand of a weapon,
  /// body or wheel, "None" for generals, "none" for tools.
  std::string brandName;
  /// True while the select mark or the material mark is on.
  bool isSelect = false;

  /// Copies the entry (value stays 0) into `item`, with a fresh four-slot linkTools array.
  virtual void SetItem(const InvenItem& info);
  /// The icon (ResourceManager::GetUIImage of imageName), the level label where `uiLevel` is
  /// assigned, and brandName = logoName. `name` is not shown.
  virtual void SetItem(const std::string& imageName, const std::string& name,
                       const std::string& logoName);
  virtual void OnSelectMark();
  virtual void OffSelectMark();
  virtual void OnMaterialMark();
  virtual void OffMaterialMark();

 protected:
  /// Hides the select, equip and material marks that are assigned.
  void Awake() override;

  /// Writes the level label of `item` where `uiLevel` is assigned.
  void WriteLevelLabel();
};

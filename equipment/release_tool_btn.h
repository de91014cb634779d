#pragma once
// The unlink button of a tool-link sub-page. It shows no card of its own: `ItemBase` refers to the
// listed card of the tool that sits in the shown slot (empty when the slot is empty).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "equipment/item_base.h"

class ReleaseToolBtn : public kx::Component {
 public:
  /// The card of the tool in the shown slot, or empty. (Named as the scene names it; the class
  /// of that name is written `::ItemBase` inside this one.)
  kx::Ref<::ItemBase> ItemBase;
  kx::Ref<kx::GameObject> objSelectMark;
  bool isSelect = false;

  /// isSelect = true and the mark shows.
  virtual void OnSelectMark();
  /// isSelect = false and the mark hides.
  virtual void OffSelectMark();
};

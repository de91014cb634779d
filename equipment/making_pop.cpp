/*
 * Announces a newly made item by filling one pop-up and showing it. OpenMakingPop sorts the code
 * by kind: graded equipment takes picture, name and stars from its display row, a general takes
 * picture and name from its own data. Init has to run before callers can reach the pop-up through
 * instance.
 */
#include "equipment/making_pop.h"

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/ui/persistent_call.h"
#include "equipment/equip_rules.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "lobby/item_display.h"

KX_COMPONENT(MakingPop, itemName, itemImage, objGetPurpleGrade, objGetYellowGrade);
KX_UI_METHOD(MakingPop, CloseMakingPop);

kx::Ref<MakingPop> MakingPop::instance;

namespace {

void ShowPicture(kx::Image* image, const ResourceManager& rss, const std::string& picture) {
  if (image == nullptr) return;
  const auto sprite = rss.GetUIImage(picture);
  image->sprite = sprite ? sprite->path : std::string();
}

}  // namespace

void MakingPop::Init() {
  // The first live pop-up keeps the place; a later one calling Init does not replace it.
  if (!instance) instance = this;
}

void MakingPop::OpenMakingPop(std::string itemCode) {
  // Stars are cleared before any lookup, so paths that find no grade cannot show those of the
  // previous item.
  equip::ShowGradeStars(objGetYellowGrade, objGetPurpleGrade, 0);
  const ResourceManager* rss = Core::RSS();
  const equip::EItemKind kind = equip::KindOf(itemCode);
  if (rss == nullptr) {
    kx::Debug::Log("OpenMakingPop: no tables");
  } else if (equip::HasGradeLevels(kind)) {
    const ItemInfo* row = lobby::ItemDisplayRow(*rss, itemCode);
    if (row == nullptr) {
      kx::Debug::Log("OpenMakingPop: no row for " + itemCode);
    } else {
      ShowPicture(itemImage.Get(), *rss, *lobby::ItemPictureName(*rss, itemCode));
      if (itemName && !row->itemTexts.empty()) itemName->text = row->itemTexts.front().itemName;
      equip::ShowGradeStars(objGetYellowGrade, objGetPurpleGrade, row->itemGrade);
    }
  } else if (const GeneralData* general =
                 kind == equip::EItemKind::Other ? rss->GetGeneralInfo(itemCode) : nullptr) {
    // A general's picture name is derived from the code: "Amber" becomes "Skill\Skill_Amber".
    ShowPicture(itemImage.Get(), *rss, "Skill\\Skill_" + itemCode);
    if (itemName) itemName->text = general->generalName.front();
  }
  // Reached on every path, so the pop-up opens even when a lookup failed.
  gameObject()->SetActive(true);
}

void MakingPop::CloseMakingPop() {
  gameObject()->SetActive(false);
}

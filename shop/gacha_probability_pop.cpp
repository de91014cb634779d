/*
 * Shows the rate list of one pool by reusing a fixed set of row objects. Init gathers the usable
 * rows once, and OpenGachaRatePop hides them all, maps the button number to a pool and fills rows
 * from the front. Init has to come first, because it skips rows that are switched off and opening
 * the pop-up switches them off.
 */
#include "shop/gacha_probability_pop.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/ui/persistent_call.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"

KX_COMPONENT(GachaProbabilityPop, rateFrames, titleText);
KX_UI_METHOD_ARG(GachaProbabilityPop, OpenGachaRatePop, int);
KX_UI_METHOD(GachaProbabilityPop, CloseGachaRatePop);

namespace {

/// True when the row and every object between it and the pop-up are switched on (the pop-up
/// itself may be hidden).
bool ActiveBelow(const kx::GameObject* row, const kx::GameObject* pop) {
  // The walk starts at the row itself and stops before the pop-up, so a hidden parent in between
  // rules the row out while a hidden pop-up does not.
  for (const kx::Transform* t = row->transform(); t != nullptr && t->gameObject() != pop;
       t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

}  // namespace

// These numbers are separate from the draw types of FindGachaDraw: 9 is the Star_IMT pool here but
// a Nut_KMD draw there.
EGachaType GachaProbabilityPop::PoolOfNumber(int num) {
  switch (num) {
    case 1:
      return EGachaType::Star_General;
    case 3:
      return EGachaType::Star_Tool;
    case 6:
      return EGachaType::Nut_KMD;
    case 7:
      return EGachaType::Star_KMD;
    case 8:
      return EGachaType::Nut_IMT;
    case 9:
      return EGachaType::Star_IMT;
    case 10:
      return EGachaType::Nut_288;
    case 11:
      return EGachaType::Star_288;
    case 12:
      return EGachaType::Nut_SVH;
    case 13:
      return EGachaType::Star_SVH;
    default:
      return EGachaType::None;
  }
}

void GachaProbabilityPop::Init() {
  rateFrames.clear();
  // The true argument includes inactive objects, needed because the pop-up may be hidden now;
  // ActiveBelow then filters the rows.
  for (RateFrame* row : GetComponentsInChildren<RateFrame>(true))
    if (ActiveBelow(row->gameObject(), gameObject())) rateFrames.emplace_back(row);
}

void GachaProbabilityPop::OpenGachaRatePop(int num) {
  // Hiding every row first keeps entries of a longer, previously opened pool from remaining below
  // a shorter one.
  for (const kx::Ref<RateFrame>& row : rateFrames)
    if (RateFrame* r = row.Get()) r->gameObject()->SetActive(false);
  const EGachaType type = PoolOfNumber(num);
  const ResourceManager* rss = Core::RSS();
  const GachaRateInfo::Pool* pool =
      type == EGachaType::None || rss == nullptr ? nullptr : rss->gachaRateInfo.GetPool(type);
  if (pool != nullptr) {
    if (kx::Text* title = titleText.Get()) title->text = "확률";
    if (pool->size() > rateFrames.size())
      kx::Debug::Log("GachaProbabilityPop: pool " + std::to_string(num) + " has " +
                     std::to_string(pool->size()) + " entries for " +
                     std::to_string(rateFrames.size()) + " rows");
    // Bounds both containers: with 40 entries and 30 rows, the first 30 entries are filled and the
    // last 10 are left out.
    const std::size_t shown = std::min(pool->size(), rateFrames.size());
    for (std::size_t i = 0; i < shown; ++i)
      if (RateFrame* row = rateFrames[i].Get()) row->SetRateFrame(type, (*pool)[i].itemCode);
  }
  gameObject()->SetActive(true);
}

void GachaProbabilityPop::CloseGachaRatePop() {
  gameObject()->SetActive(false);
}

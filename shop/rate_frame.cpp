/*
 * Turns one pool entry into a visible row: SetRateFrame looks the code up for its name, kind and
 * grade, then again in the chosen pool for its percentage, and passes the results to the star and
 * brand setters. The brand setter relies on BrandDisplayName, where an empty answer means there is
 * nothing to show.
 */
#include "shop/rate_frame.h"

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "equipment/equip_rules.h"
#include "foundation/boot/core.h"
#include "foundation/tables/resource_manager.h"
#include "shop/gacha_item_rows.h"

KX_COMPONENT(RateFrame, objGetPurpleGrade, objGetYellowGrade, brandText, nameText, rateText);

namespace {

struct BrandName {
  std::string_view code;
  std::string_view name;
};

constexpr BrandName kBrandNames[] = {
    {"KMD", "코모도 드래곤"}, {"IMT", "임모탄"}, {"288", "288 버켓"}, {"SVH", "실버혼 클래식"}};

}  // namespace

std::string RateFrame::BrandDisplayName(const std::string& brand) {
  // The match is exact and case-sensitive: "KMD" is found, "kmd" is not and ends in the empty
  // string that makes SetBrandText hide its label.
  for (const BrandName& entry : kBrandNames)
    if (entry.code == brand) return std::string(entry.name);
  return {};
}

std::string RateFrame::RateText(float percent) {
  // The same plain decimal the tool factors use: 0.5 reads "0.5", 12 reads "12".
  return equip::FactorText(percent) + "%";
}

void RateFrame::SetRateFrame(EGachaType type, std::string itemCode) {
  const ResourceManager* rss = Core::RSS();
  if (rss == nullptr) {
    kx::Debug::Log("RateFrame: no tables");
  } else if (const auto view = gacha::ViewOf(*rss, itemCode, "RateFrame")) {
    if (kx::Text* name = nameText.Get()) name->text = view->name;
    if (const GachaItemRate* rate = rss->gachaRateInfo.GetGachaRate(type, itemCode)) {
      if (kx::Text* label = rateText.Get()) label->text = RateText(rate->percent);
    } else {
      kx::Debug::Log("RateFrame: " + itemCode + " has no rate in its pool");
    }
    // Both branches write stars and brand, so a row filled a second time does not keep those of
    // its earlier item. A tool keeps its stars but loses the brand line; the other kinds without
    // grade levels get grade 0.
    if (equip::HasGradeLevels(view->kind)) {
      SetObjGradeView(view->grade);
      SetBrandText(equip::BrandOf(itemCode));
    } else {
      SetObjGradeView(view->kind == equip::EItemKind::Tool ? view->grade : 0);
      SetBrandText({});
    }
  }
  gameObject()->SetActive(true);
}

void RateFrame::SetObjGradeView(int grade) {
  equip::ShowGradeStars(objGetYellowGrade, objGetPurpleGrade, grade);
}

void RateFrame::SetBrandText(std::string brand) {
  kx::Text* label = brandText.Get();
  if (label == nullptr) return;
  const std::string name = BrandDisplayName(brand);
  if (!name.empty()) label->text = name;
  label->gameObject()->SetActive(!name.empty());
}

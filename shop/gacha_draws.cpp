/*
 * Describes the shop's draws as one constant table and tests whether a drawn code can be granted.
 * FindGachaDraw turns a button value into its row, and the row's Cost() and Tickets() derive the
 * price from the card count and currency. IsDrawableCode works from the other end, taking a code
 * and looking for its rows in the loaded tables.
 */
#include "shop/gacha_draws.h"

#include "foundation/tables/resource_manager.h"

namespace shop {

namespace {

constexpr const char* kGeneralTicket = "IT_GeneralGacha_001";
constexpr const char* kToolTicket = "IT_ToolGacha_001";
constexpr const char* kKMDTicket = "IT_KMDGacha_001";
constexpr const char* kIMTTicket = "IT_IMTGacha_001";
constexpr const char* k288Ticket = "IT_288Gacha_001";
constexpr const char* kSVHTicket = "IT_SVHGacha_001";

// Rows are matched by their first value, not by position: 3 and 6 to 8 are absent, and the
// eleven-card nut draws 21 to 24 follow at the end. Single and eleven-card star draws of a pool
// share one ticket stack. Row 11, for example, costs 1000 star candy or 10 tickets, row 10 costs
// 100 or 1 ticket, and row 9 costs 10000 nuts with no ticket option.
constexpr GachaDraw kDraws[] = {
    {1, "ALL_General_Star", EGachaType::Star_General, 1, DrawPrice::Star, kGeneralTicket},
    {2, "ALL_General_Star", EGachaType::Star_General, 11, DrawPrice::Star, kGeneralTicket},
    {4, "ALL_Tool_Star", EGachaType::Star_Tool, 1, DrawPrice::Star, kToolTicket},
    {5, "ALL_Tool_Star", EGachaType::Star_Tool, 11, DrawPrice::Star, kToolTicket},
    {9, "ALL_KMD_Nut", EGachaType::Nut_KMD, 1, DrawPrice::Nut, ""},
    {10, "ALL_KMD_Star", EGachaType::Star_KMD, 1, DrawPrice::Star, kKMDTicket},
    {11, "ALL_KMD_Star", EGachaType::Star_KMD, 11, DrawPrice::Star, kKMDTicket},
    {12, "ALL_IMT_Nut", EGachaType::Nut_IMT, 1, DrawPrice::Nut, ""},
    {13, "ALL_IMT_Star", EGachaType::Star_IMT, 1, DrawPrice::Star, kIMTTicket},
    {14, "ALL_IMT_Star", EGachaType::Star_IMT, 11, DrawPrice::Star, kIMTTicket},
    {15, "ALL_288_Nut", EGachaType::Nut_288, 1, DrawPrice::Nut, ""},
    {16, "ALL_288_Star", EGachaType::Star_288, 1, DrawPrice::Star, k288Ticket},
    {17, "ALL_288_Star", EGachaType::Star_288, 11, DrawPrice::Star, k288Ticket},
    {18, "ALL_SVH_Nut", EGachaType::Nut_SVH, 1, DrawPrice::Nut, ""},
    {19, "ALL_SVH_Star", EGachaType::Star_SVH, 1, DrawPrice::Star, kSVHTicket},
    {20, "ALL_SVH_Star", EGachaType::Star_SVH, 11, DrawPrice::Star, kSVHTicket},
    {21, "ALL_KMD_Nut", EGachaType::Nut_KMD, 11, DrawPrice::Nut, ""},
    {22, "ALL_IMT_Nut", EGachaType::Nut_IMT, 11, DrawPrice::Nut, ""},
    {23, "ALL_288_Nut", EGachaType::Nut_288, 11, DrawPrice::Nut, ""},
    {24, "ALL_SVH_Nut", EGachaType::Nut_SVH, 11, DrawPrice::Nut, ""},
};

}  // namespace

// The pointer refers to the constant table, so it stays valid and must not be freed.
const GachaDraw* FindGachaDraw(int type) {
  for (const GachaDraw& draw : kDraws)
    if (draw.type == type) return &draw;
  return nullptr;
}

bool IsDrawableCode(const ResourceManager& rss, const std::string& code) {
  const std::size_t cut = code.find('_');
  // A code without "_" is looked up in the whole general table, not in the list of seven keys.
  if (cut == std::string::npos) return rss.generalInfo.dicGeneralDataList.contains(code);
  const std::string kind = code.substr(0, cut);
  const StartLevelDataInfo& start = rss.startLevelDataInfo;
  // One missing table row is enough to refuse the code, since weapons, bodies and wheels each need
  // all three.
  if (kind == "WP")
    return rss.weaponInfo.dicWeaponList.contains(code) &&
           rss.weaponDataInfo.dicWeaponDataList.contains(code) &&
           start.dicStartWPLevel.contains(code);
  if (kind == "BD")
    return rss.bodyInfo.dicBodyList.contains(code) &&
           rss.bodyDataInfo.dicBodyDataList.contains(code) && start.dicStartBDLevel.contains(code);
  if (kind == "WH")
    return rss.wheelInfo.dicWheelList.contains(code) &&
           rss.wheelDataInfo.dicWheelDataList.contains(code) &&
           start.dicStartWHLevel.contains(code);
  // Tools have no start-level condition, so two rows suffice.
  if (kind == "TO")
    return rss.toolInfo.dicToolList.contains(code) &&
           rss.toolDataInfo.dicToolDataList.contains(code);
  // Other prefixes are refused: "IT_ToolGacha_001" is cut to "IT" and ends here.
  return false;
}

}  // namespace shop

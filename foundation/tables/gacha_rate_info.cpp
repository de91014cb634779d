/*
 * Fills ten separate gacha pools from one table document and serves them in two ways: GetPool
 * hands out a whole list, GetGachaRate finds a single row by item code. Both choose the pool with
 * a switch over the gacha type, so a new pool needs an entry in the load table and a case in each
 * switch.
 */
#include "foundation/tables/gacha_rate_info.h"

void GachaRateInfo::InitData(const TableNode& root) {
  const auto code = [](const GachaItemRate& r) { return r.itemCode; };
  // Ties each list name in the document to its vector and dictionary. The array order is the load
  // order: a repeated code in gacha_KMD_Star, the third entry, stops the load with two pools
  // complete and the last seven untouched.
  const std::array<std::pair<const char*, std::pair<Pool*, PoolDic*>>, 10> pools{{
      {"gacha_General_Star", {&gacha_General_Star, &dicGacha_General_Star}},
      {"gacha_Tool_Star", {&gacha_Tool_Star, &dicGacha_Tool_Star}},
      {"gacha_KMD_Star", {&gacha_KMD_Star, &dicGacha_KMD_Star}},
      {"gacha_KMD_Nut", {&gacha_KMD_Nut, &dicGacha_KMD_Nut}},
      {"gacha_IMT_Star", {&gacha_IMT_Star, &dicGacha_IMT_Star}},
      {"gacha_IMT_Nut", {&gacha_IMT_Nut, &dicGacha_IMT_Nut}},
      {"gacha_288_Star", {&gacha_288_Star, &dicGacha_288_Star}},
      {"gacha_288_Nut", {&gacha_288_Nut, &dicGacha_288_Nut}},
      {"gacha_SVH_Star", {&gacha_SVH_Star, &dicGacha_SVH_Star}},
      {"gacha_SVH_Nut", {&gacha_SVH_Nut, &dicGacha_SVH_Nut}},
  }};
  for (const auto& [name, target] : pools)
    LoadKeyedList(root, name, *target.first, *target.second, kReadRow, code, "itemCode");
}

const GachaRateInfo::Pool* GachaRateInfo::GetPool(EGachaType type) const {
  switch (type) {
    case EGachaType::Star_General:
      return &gacha_General_Star;
    case EGachaType::Star_Tool:
      return &gacha_Tool_Star;
    case EGachaType::Nut_KMD:
      return &gacha_KMD_Nut;
    case EGachaType::Star_KMD:
      return &gacha_KMD_Star;
    case EGachaType::Nut_IMT:
      return &gacha_IMT_Nut;
    case EGachaType::Star_IMT:
      return &gacha_IMT_Star;
    case EGachaType::Nut_288:
      return &gacha_288_Nut;
    case EGachaType::Star_288:
      return &gacha_288_Star;
    case EGachaType::Nut_SVH:
      return &gacha_SVH_Nut;
    case EGachaType::Star_SVH:
      return &gacha_SVH_Star;
    // Callers must check for nullptr, which None and unlisted values give.
    default:
      return nullptr;
  }
}

// The same item code may appear in several pools, so the type decides which row is meant.
const GachaItemRate* GachaRateInfo::GetGachaRate(EGachaType type,
                                                 const std::string& itemCode) const {
  const PoolDic* dic = nullptr;
  switch (type) {
    case EGachaType::Star_General:
      dic = &dicGacha_General_Star;
      break;
    case EGachaType::Star_Tool:
      dic = &dicGacha_Tool_Star;
      break;
    case EGachaType::Nut_KMD:
      dic = &dicGacha_KMD_Nut;
      break;
    case EGachaType::Star_KMD:
      dic = &dicGacha_KMD_Star;
      break;
    case EGachaType::Nut_IMT:
      dic = &dicGacha_IMT_Nut;
      break;
    case EGachaType::Star_IMT:
      dic = &dicGacha_IMT_Star;
      break;
    case EGachaType::Nut_288:
      dic = &dicGacha_288_Nut;
      break;
    case EGachaType::Star_288:
      dic = &dicGacha_288_Star;
      break;
    case EGachaType::Nut_SVH:
      dic = &dicGacha_SVH_Nut;
      break;
    case EGachaType::Star_SVH:
      dic = &dicGacha_SVH_Star;
      break;
    // Returning here keeps the dereference below from meeting a null dic.
    default:
      return nullptr;
  }
  return FindRow(*dic, itemCode);
}

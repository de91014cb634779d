#pragma once
// The ten gacha pools in the order the probability pop-up lists them, one dictionary per pool.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/tables/keyed_rows.h"
#include "foundation/tables/stage_rows.h"

class GachaRateInfo final {
 public:
  using Pool = std::vector<GachaItemRate>;
  using PoolDic = std::unordered_map<std::string, const GachaItemRate*>;

  Pool gacha_General_Star, gacha_Tool_Star, gacha_KMD_Star, gacha_KMD_Nut, gacha_IMT_Star,
      gacha_IMT_Nut, gacha_288_Star, gacha_288_Nut, gacha_SVH_Star, gacha_SVH_Nut;
  PoolDic dicGacha_General_Star, dicGacha_Tool_Star, dicGacha_KMD_Star, dicGacha_KMD_Nut,
      dicGacha_IMT_Star, dicGacha_IMT_Nut, dicGacha_288_Star, dicGacha_288_Nut, dicGacha_SVH_Star,
      dicGacha_SVH_Nut;

  GachaRateInfo() = default;
  GachaRateInfo(const GachaRateInfo&) = delete;
  GachaRateInfo& operator=(const GachaRateInfo&) = delete;

  /// Fills the pools in the order General_Star, Tool_Star, KMD_Star, KMD_Nut, IMT_Star, IMT_Nut,
  /// 288_Star, 288_Nut, SVH_Star, SVH_Nut; a code twice in one pool stops the load.
  void InitData(const TableNode& root);
  /// The row of `itemCode` in the pool `type` names; nullptr for `None`, another value, or a code
  /// the pool lacks.
  const GachaItemRate* GetGachaRate(EGachaType type, const std::string& itemCode) const;
  /// The pool list that `type` names, or nullptr.
  const Pool* GetPool(EGachaType type) const;
};

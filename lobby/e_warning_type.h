#pragma once
// The numbered warnings of the shared warning pop-up; the values are the pop-up's table rows.

#include <nlohmann/json.hpp>

enum class EWarningType {
  Equip = 0,
  Material = 1,
  Upgrade = 2,
  Making = 3,
  StarCandy = 4,
  Nut = 5,
  Mileage = 6,
  Can = 7,
  Token = 8,
  Limit = 9,
  ToolEquip = 10,
  Ads = 11,
  WeaponTap = 12,
  BodyTap = 13,
  WheelTap = 14,
  ToolTap = 15,
  GeneralTap = 16,
  ShopTap = 17,
  PostTap = 18,
  EventTap = 19,
  AdventureTap = 20,
  None = 21,
  /// A gacha draw the server or the pool could not serve; nothing was charged.
  GachaFailed = 22,
};

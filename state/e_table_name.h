#pragma once
// The game-server tables the player's rows live in. The text of a member's name is the table
// name sent to the server; the numbers are stored and must not change. The quest counters live
// in "QuestCountV2_table", which has no member (QuestCount_table is unused).

#include <cstdint>
#include <string_view>

enum class ETableName : std::int32_t {
  Item_table = 0,
  User_asset = 1,
  WeaponItem_table = 2,
  WeaponPartItem_table = 3,
  WheelItem_table = 4,
  BodyItem_table = 5,
  ToolItem_table = 6,
  Stage_table = 7,
  GeneralItem_table = 8,
  StageData_table = 9,
  QuestInfo_table = 10,
  QuestCount_table = 11,
  QuestData_table = 12,
  UserState_table = 13,
  Assemble_table = 14,
  Chapter_Normal_table = 15,
  Chapter_Hard_table = 16,
};

/// The member's name, which is the server's table name; "" for a value outside the enumeration.
constexpr std::string_view ETableNameText(ETableName table) {
  switch (table) {
    case ETableName::Item_table:
      return "Item_table";
    case ETableName::User_asset:
      return "User_asset";
    case ETableName::WeaponItem_table:
      return "WeaponItem_table";
    case ETableName::WeaponPartItem_table:
      return "WeaponPartItem_table";
    case ETableName::WheelItem_table:
      return "WheelItem_table";
    case ETableName::BodyItem_table:
      return "BodyItem_table";
    case ETableName::ToolItem_table:
      return "ToolItem_table";
    case ETableName::Stage_table:
      return "Stage_table";
    case ETableName::GeneralItem_table:
      return "GeneralItem_table";
    case ETableName::StageData_table:
      return "StageData_table";
    case ETableName::QuestInfo_table:
      return "QuestInfo_table";
    case ETableName::QuestCount_table:
      return "QuestCount_table";
    case ETableName::QuestData_table:
      return "QuestData_table";
    case ETableName::UserState_table:
      return "UserState_table";
    case ETableName::Assemble_table:
      return "Assemble_table";
    case ETableName::Chapter_Normal_table:
      return "Chapter_Normal_table";
    case ETableName::Chapter_Hard_table:
      return "Chapter_Hard_table";
  }
  return "";
}

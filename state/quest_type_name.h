/*
 * Turns an EQuestType into the spelling of its member through one constexpr switch, so the result
 * views a string literal, allocates nothing and can be used at compile time.
 * StateManager::QuestAllCountCheck uses the text as a key of dicQuestTypeCount, so changing a
 * spelling here changes the key under which that type's rows are counted.
 */
#pragma once
// The member names of EQuestType, under which the server load counts its expected quest rows.

#include <string_view>

#include "foundation/records/e_quest_type.h"

/// The member's name ("WeaponLevelUp", ...); "" for a value outside the enumeration.
constexpr std::string_view QuestTypeName(EQuestType type) {
  switch (type) {
    case EQuestType::WeaponLevelUp:
      return "WeaponLevelUp";
    case EQuestType::BodyLevelUp:
      return "BodyLevelUp";
    case EQuestType::WheelLevelUp:
      return "WheelLevelUp";
    case EQuestType::ToolLevelUp:
      return "ToolLevelUp";
    case EQuestType::GeneralLevelUp:
      return "GeneralLevelUp";
    case EQuestType::SpendNut:
      return "SpendNut";
    case EQuestType::SpendStar:
      return "SpendStar";
    case EQuestType::Summons:
      return "Summons";
    case EQuestType::WatchAD:
      return "WatchAD";
    case EQuestType::Adventurer:
      return "Adventurer";
    case EQuestType::Attendance:
      return "Attendance";
    case EQuestType::EnemyKill:
      return "EnemyKill";
    case EQuestType::BossKill:
      return "BossKill";
    case EQuestType::TreasureGet:
      return "TreasureGet";
    case EQuestType::StoneGet:
      return "StoneGet";
    case EQuestType::NutGet:
      return "NutGet";
    case EQuestType::TotalCombatPoint:
      return "TotalCombatPoint";
    case EQuestType::PlayerLevel:
      return "PlayerLevel";
    case EQuestType::MapClear:
      return "MapClear";
    case EQuestType::MissionComplete:
      return "MissionComplete";
    case EQuestType::None:
      return "None";
  }
  // Reached when a number cast to the enumeration matches no member. The switch has no default
  // label, so compilers can warn when a new member is not listed.
  return "";
}

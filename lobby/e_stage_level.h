/*
 * Weekday-dungeon levels, stored in JSON by name; an unknown name reads back as Normal, the first
 * pair.
 */
#pragma once
// The difficulty of a weekday-dungeon start.

#include <nlohmann/json.hpp>

enum class EStageLevel { Normal = 0, Hard = 1, Crazy = 2 };

NLOHMANN_JSON_SERIALIZE_ENUM(EStageLevel, {{EStageLevel::Normal, "Normal"},
                                           {EStageLevel::Hard, "Hard"},
                                           {EStageLevel::Crazy, "Crazy"}})

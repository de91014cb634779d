#pragma once
// Which side a machine part belongs to; each part's hit rows branch on it.

#include <nlohmann/json.hpp>

enum class EOwner { Player = 0, AI = 1 };

NLOHMANN_JSON_SERIALIZE_ENUM(EOwner, {{EOwner::Player, "Player"}, {EOwner::AI, "AI"}})

#pragma once
// Whether an idle enemy looks for targets by itself.

#include <cstdint>

#include <nlohmann/json.hpp>

enum class EEnemyPersonality : std::int32_t {
  /// Waits until it is hit before it chases.
  Defensive = 0,
  /// Looks for targets while idle.
  Aggressive = 1
};

NLOHMANN_JSON_SERIALIZE_ENUM(EEnemyPersonality, {{EEnemyPersonality::Defensive, "Defensive"},
                                                 {EEnemyPersonality::Aggressive, "Aggressive"}})

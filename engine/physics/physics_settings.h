#pragma once
// Project-wide physics settings, read from data/project/physics.json on first use:
//
//   { "gravity": [0, 0],
//     "queriesHitTriggers": true,        // queries report trigger colliders
//     "queriesStartInColliders": true,   // a ray starting inside a collider hits it at once
//     "autoSyncTransforms": false,       // queries first push moved transforms to the bodies
//     "ignore": [ ["Player", "Passing"], [15, 15] ],    // layer pairs that never touch
//     "contactOnly": [ ["Passing", "EnemyBody"] ] }     // pairs reported but never pushed
//
// A contact-only pair still raises OnCollisionEnter2D / Stay / Exit, but neither shape is pushed
// apart (a dashing machine drives through the parts it strikes). A pair both ignored and
// contact-only is ignored.
// Layers are named as in data/project/layers.json or given by number. Every pair not listed
// collides (a 32 x 32 table, symmetric). A missing or broken file logs an error and keeps
// the defaults above.

#include <array>
#include <cstdint>

#include "engine/core/vector2.h"

namespace kx {

class PhysicsSettings final {
 public:
  struct Values {
    Vector2 gravity;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool autoSyncTransforms = false;
    /// Bit b of collides[a]: layers a and b touch.
    std::array<std::uint32_t, 32> collides;
    /// Bit b of contactOnly[a]: contacts of layers a and b are reported, not resolved.
    std::array<std::uint32_t, 32> contactOnly{};
  };

  /// The settings in force (loaded on first use).
  static Values& Get();
  /// True when objects on layers `a` and `b` (0..31) may touch.
  static bool LayersCollide(int a, int b) {
    return (Get().collides[static_cast<unsigned>(a) & 31u] >> (static_cast<unsigned>(b) & 31u) &
            1u) != 0;
  }
  /// True when contacts between layers `a` and `b` are reported without pushing the shapes.
  static bool LayersContactOnly(int a, int b) {
    return (Get().contactOnly[static_cast<unsigned>(a) & 31u] >> (static_cast<unsigned>(b) & 31u) &
            1u) != 0;
  }
  /// Changes one entry of the table (both orders); takes effect at the next physics step.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// Forgets the settings; the next use reads the file again (tests).
  static void Reload();
  /// Bumped on every table change, so the physics world re-filters its contacts.
  static std::uint32_t tableVersion();
};

}  // namespace kx

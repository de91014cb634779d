#pragma once
// Queries against the colliders of the running engine, and the global physics switches.
//
// Every query takes a layer mask (a LayerMask or its bits) and only sees colliders whose
// object's layer is in it; disabled colliders and bodies with `simulated` off are never seen,
// triggers only while `queriesHitTriggers` is on. Shapes are as of the last physics step or
// SyncTransforms (see `autoSyncTransforms`).
//
// Result order is stable and documented:
//   Overlap*All  by creation (ascending instance id of the collider);
//   RaycastAll   by distance from the origin, ties by creation;
//   the single-result forms return the first entry of that order (null / an empty hit).
// Polygon colliders carry Box2D's skin (0.01 world units) in overlap tests; ray casts and
// point tests see the exact outline. Units: world units, degrees.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/vector2.h"
#include "engine/physics/raycast_hit_2d.h"

namespace kx {

class Collider2D;

class Physics2D final {
 public:
  /// Every layer but "Ignore Raycast" (layer 2), the default mask of the queries.
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr std::uint32_t kAllLayers = ~0u;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// A layer mask argument: a LayerMask, its bits, or an int as in game code.
  struct Mask {
    std::uint32_t bits;
    constexpr Mask(std::uint32_t b) : bits(b) {}                    // NOLINT: implicit by design
    constexpr Mask(int b) : bits(static_cast<std::uint32_t>(b)) {}  // NOLINT
    constexpr Mask(LayerMask m) : bits(m.value) {}                  // NOLINT
  };

  static Collider2D* OverlapCircle(Vector2 point, float radius,
                                   Mask layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   Mask layerMask = kDefaultRaycastLayers);
  /// `size` is the full width and height, `angle` turns the box counter-clockwise.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                Mask layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                Mask layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vector2 point, Mask layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                  Mask layerMask = kDefaultRaycastLayers);

  /// The first collider along the ray from `origin` in `direction` (need not be unit length)
  /// within `distance`. A collider that holds the origin is hit at the origin (distance 0,
  /// normal against the ray) while `queriesStartInColliders` is on, and skipped otherwise.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              Mask layerMask = kDefaultRaycastLayers);
  /// Every collider along the ray, one hit per collider (its nearest point).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = kInfinity,
                                              Mask layerMask = kDefaultRaycastLayers);

  /// Pushes moved Transforms (and changed collider fields) to the bodies now.
  static void SyncTransforms();

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  /// The layer table (see PhysicsSettings).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace kx

#pragma once
// A path-following agent on a NavGrid (its own `grid`, else NavGrid::active()). Each frame it
// plans toward `destination` (or `target`'s position when set), moves its object along the
// path at up to `maxSpeed` and turns its up axis toward the way it moves at up to
// `rotationSpeed`. With a Rigidbody2D on the same object it moves in FixedUpdate through
// MovePosition / MoveRotation; otherwise in Update through the Transform.
//
// Planning: SearchPath() asks for a plan at the next tick; plans are also made every
// `repathRate` seconds while the destination or the graph changed. An unreachable destination
// leads to the reachable point nearest to it. Without a path remainingDistance() is infinity;
// velocity() is exactly zero whenever the agent did not move in its last tick.
// Units: world units, seconds, degrees.

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace kx {

class NavGrid;
class PathAgent;
class Transform;

class NavAgent final : public Component {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  NavAgent();
  ~NavAgent() override;

  // Stored settings, read every tick.
  float maxSpeed = 1.0f;
  float rotationSpeed = 360.0f;
  /// World units per second^2; infinite: full speed at once.
  float maxAcceleration = kInfinity;
  float endReachedDistance = 0.2f;
  /// Seconds between automatic re-plans; <= 0: on request only.
  float repathRate = 0.5f;
  bool canSearch = true;
  bool canMove = true;
  bool isStopped = false;
  bool enableRotation = true;
  /// When set, the destination follows this object every tick.
  Ref<Transform> target;
  /// Empty: NavGrid::active().
  Ref<NavGrid> grid;

  /// Where to go (z ignored); an infinite component means nowhere.
  Vector3 destination{kInfinity, kInfinity, 0.0f};

  /// Asks for a new plan at the next tick.
  void SearchPath();
  /// Jumps to `position`, forgets the path and stops.
  void Teleport(Vector2 position);

  bool hasPath() const;
  bool pathPending() const;
  /// Path length still ahead; infinity without a path.
  float remainingDistance() const;
  bool reachedEndOfPath() const;
  /// World units per second of the last tick.
  Vector2 velocity() const;
  /// The point headed for now (the own position without a path).
  Vector2 steeringTarget() const;
  /// Where the current path ends.
  Vector2 endOfPath() const;

 protected:
  void Update() override;
  void FixedUpdate() override;

 private:
  void Tick(float dt, bool physics);
  bool Bind();

  std::unique_ptr<PathAgent> agent_;
  const NavGrid* boundGrid_ = nullptr;
  std::uint64_t boundGeneration_ = 0;
  bool searchRequested_ = false;
};

}  // namespace kx

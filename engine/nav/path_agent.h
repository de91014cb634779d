#pragma once
// A path-following agent: plans on a GridPathfinder and moves a point along the path at up to
// `maxSpeed`, turning its facing toward the way it moves at up to `rotationSpeed`.
//
// The agent keeps its own position and facing; a component wrapper copies the transform in
// (SetPose), calls Tick once per frame and writes the returned pose back. Facing is the turn
// about the screen axis in degrees, counter-clockwise, 0 = the agent's up (+y) points up.
// Units: world units, seconds, degrees.
//
// Planning: SearchPath() asks for a plan, made at the start of the next Tick (pathPending is
// true until then). Tick also re-plans by itself every `repathRate` seconds when the
// destination or the graph has changed, or while it has no path. A destination that cannot be
// reached leads to the reachable point nearest to it.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_types.h"

namespace kx {

struct NavPose {
  NavVec2 position;
  float rotation = 0.0f;  // degrees
};

class PathAgent final {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// `pathfinder` is not owned and must outlive the agent (null: the agent never finds a path).
  explicit PathAgent(GridPathfinder* pathfinder) : pathfinder_(pathfinder) {}
  PathAgent(const PathAgent&) = delete;
  PathAgent& operator=(const PathAgent&) = delete;

  // Settings, read at every Tick.
  float maxSpeed = 1.0f;              // world units per second
  float rotationSpeed = 360.0f;       // degrees per second
  float maxAcceleration = kInfinity;  // world units per second^2; infinite = full speed at once
  float endReachedDistance = 0.2f;    // stop once the path's end is this near, world units
  float repathRate = 0.5f;            // seconds between automatic re-plans; <= 0 = on request only
  bool canSearch = true;              // false: no planning at all (requests stay pending)
  bool canMove = true;                // false: stands still, plans are still made
  bool isStopped = false;             // true: stands still and keeps its path
  bool enableRotation = true;         // false: the facing is left alone
  /// Where to go; a non-finite component means no destination (the agent then has no path).
  NavVec2 destination{kInfinity, kInfinity};

  /// Sets `destination` and asks for a plan at the next Tick.
  void SetDestination(NavVec2 target);
  /// Asks for a plan at the next Tick.
  void SearchPath() { searchRequested_ = true; }
  /// Takes the pose of the moved object (physics or a script may have moved it).
  void SetPose(NavPose pose) { pose_ = pose; }
  /// Jumps to `position`, forgets the path and stops.
  void Teleport(NavVec2 position);

  /// Advances `dt` seconds (dt <= 0 changes nothing) and returns the new pose.
  NavPose Tick(float dt);

  NavPose pose() const { return pose_; }
  NavVec2 position() const { return pose_.position; }
  float rotation() const { return pose_.rotation; }
  /// World units per second of the last Tick; exactly {0, 0} whenever the agent did not move.
  NavVec2 velocity() const { return velocity_; }
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return searchRequested_; }
  /// Path length still ahead, world units; infinity without a path.
  float remainingDistance() const;
  /// True with a path whose end lies within `endReachedDistance`.
  bool reachedEndOfPath() const { return hasPath_ && remainingDistance() <= endReachedDistance; }
  /// The point the agent is heading for now (its own position without a path).
  NavVec2 steeringTarget() const;
  /// Where the current path ends (the destination, or the reachable point nearest to it).
  NavVec2 endOfPath() const { return hasPath_ ? path_.back() : pose_.position; }
  /// The path's points from the one headed for now to the end.
  std::vector<NavVec2> RemainingPath() const;

 private:
  void Plan();
  bool WantsAutoPlan() const;
  void Turn(NavVec2 direction, float dt);

  GridPathfinder* pathfinder_;
  NavPose pose_;
  NavVec2 velocity_;
  float speed_ = 0.0f;
  bool hasPath_ = false;
  bool searchRequested_ = false;
  float sinceLastPlan_ = kInfinity;
  NavVec2 plannedDestination_{kInfinity, kInfinity};
  std::uint64_t plannedVersion_ = 0;
  std::vector<NavVec2> path_;
  std::vector<float> tail_;  // tail_[i]: path length from point i to the end
  std::size_t next_ = 0;     // index of the point headed for
};

}  // namespace kx

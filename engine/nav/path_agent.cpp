/*
 * Plans a path through a shared GridPathfinder and walks a pose along it, one tick at a time. Plan
 * stores the waypoints with the length left after each one, and Tick uses those lengths to limit
 * its speed, consumes waypoints as it passes them and turns toward the actual movement. While
 * there is no path, the pose stays where it is.
 */
#include "engine/nav/path_agent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx {
namespace {

bool IsFinite(NavVec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Into [0, 360), as a transform reads its angle back.
float NormaliseDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which lies outside the range.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

void PathAgent::SetDestination(NavVec2 target) {
  destination = target;
  // Requests a plan even for an unchanged target, whereas assigning destination directly waits for
  // the repath timer.
  searchRequested_ = true;
}

void PathAgent::Teleport(NavVec2 position) {
  pose_.position = position;
  path_.clear();
  tail_.clear();
  next_ = 0;
  hasPath_ = false;
  velocity_ = {};
  speed_ = 0.0f;
}

float PathAgent::remainingDistance() const {
  if (!hasPath_) return kInfinity;
  // next_ is a valid index whenever hasPath_ is true; Plan and Teleport reset the two together.
  return Distance(pose_.position, path_[next_]) + tail_[next_];
}

NavVec2 PathAgent::steeringTarget() const {
  return hasPath_ ? path_[next_] : pose_.position;
}

std::vector<NavVec2> PathAgent::RemainingPath() const {
  if (!hasPath_) return {};
  return {path_.begin() + static_cast<std::ptrdiff_t>(next_), path_.end()};
}

bool PathAgent::WantsAutoPlan() const {
  if (repathRate <= 0 || sinceLastPlan_ < repathRate) return false;
  // Without a path this retries at every interval, so a failed plan is attempted again. With one,
  // only a new destination or a changed graph version causes a re-plan.
  if (!hasPath_ || !(destination == plannedDestination_)) return true;
  return pathfinder_ != nullptr && pathfinder_->graph().version() != plannedVersion_;
}

void PathAgent::Plan() {
  searchRequested_ = false;
  sinceLastPlan_ = 0.0f;
  plannedDestination_ = destination;
  plannedVersion_ = pathfinder_ != nullptr ? pathfinder_->graph().version() : 0;
  // The old path is dropped before the early returns, so a failed plan leaves no path to follow.
  path_.clear();
  tail_.clear();
  next_ = 0;
  hasPath_ = false;
  if (pathfinder_ == nullptr || !IsFinite(destination) || !IsFinite(pose_.position)) return;

  GridPointPath found = pathfinder_->FindPath(pose_.position, destination);
  if (!found.found || found.points.empty()) return;
  path_ = std::move(found.points);
  tail_.assign(path_.size(), 0.0f);
  // Runs backwards from the second-to-last point. Legs of 3 and 4 give tails of 7, 4 and 0.
  for (std::size_t i = path_.size() - 1; i-- > 0;) {
    tail_[i] = tail_[i + 1] + Distance(path_[i], path_[i + 1]);
  }
  // Point 0 is the start position itself, so the walk aims at point 1 unless it is the only point.
  next_ = path_.size() > 1 ? 1 : 0;
  hasPath_ = true;
}

void PathAgent::Turn(NavVec2 direction, float dt) {
  if (!enableRotation || (direction.x == 0 && direction.y == 0)) return;
  // Zero degrees faces up and angles grow counter-clockwise, so moving along (1,0) gives -90.
  const float goal = std::atan2(-direction.x, direction.y) * 180.0f / std::numbers::pi_v<float>;
  float delta = std::fmod(goal - pose_.rotation, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  const float most = std::max(0.0f, rotationSpeed) * dt;
  pose_.rotation = NormaliseDegrees(pose_.rotation + std::clamp(delta, -most, most));
}

NavPose PathAgent::Tick(float dt) {
  // Also rejects NaN, and keeps the divisions by dt below valid.
  if (!(dt > 0)) return pose_;
  sinceLastPlan_ += dt;
  if (canSearch && (searchRequested_ || WantsAutoPlan())) Plan();

  const NavVec2 from = pose_.position;
  velocity_ = {};
  if (!hasPath_ || !canMove || isStopped || reachedEndOfPath()) {
    speed_ = 0.0f;
    return pose_;
  }

  // Distance to the stopping point, which lies endReachedDistance before the end of the path.
  const float ahead = std::max(0.0f, remainingDistance() - std::max(0.0f, endReachedDistance));
  float speed = std::max(0.0f, maxSpeed);
  if (std::isfinite(maxAcceleration) && maxAcceleration > 0) {
    // Speed up at most `maxAcceleration`, and brake in time to stop at the end.
    speed =
        std::min({speed, speed_ + maxAcceleration * dt, std::sqrt(2 * maxAcceleration * ahead)});
  }
  float left = std::min(speed * dt, ahead);
  if (left > 0) {
    // One tick may pass several waypoints, each using up part of the step.
    while (next_ < path_.size()) {
      const NavVec2 target = path_[next_];
      const float d = Distance(pose_.position, target);
      if (d <= left) {
        pose_.position = target;  // exact, so that the end is reached exactly
        left -= d;
        if (next_ + 1 >= path_.size()) break;
        ++next_;
      } else {
        pose_.position = pose_.position + (target - pose_.position) * (left / d);
        break;
      }
    }
  }
  const NavVec2 moved = pose_.position - from;
  if (moved.x != 0 || moved.y != 0) {
    velocity_ = moved * (1.0f / dt);
    Turn(moved, dt);
  }
  // Net displacement, not the length walked: legs of 3 and 4 around a right angle in one second
  // count as 5. The next tick accelerates from this value.
  speed_ = moved.Length() / dt;
  return pose_;
}

}  // namespace kx

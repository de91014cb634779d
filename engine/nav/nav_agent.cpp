/*
 * Connects an engine object to a PathAgent, which does the planning and steering. Each tick binds
 * to the current grid, copies settings and destination down, loads the object's pose, advances the
 * agent and writes back only what changed. A search request waits in a flag here until the tick,
 * because the agent does not exist before the first bind. Until then the queries answer with
 * fallbacks.
 */
#include "engine/nav/nav_agent.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/grid_pathfinder.h"
#include "engine/nav/nav_grid.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/rigidbody_2d.h"

namespace kx {

// Defined here because the unique_ptr member needs the complete PathAgent type, which the header
// only forward-declares.
NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

void NavAgent::SearchPath() {
  searchRequested_ = true;
}

void NavAgent::Teleport(Vector2 position) {
  // Writes both places that Tick can read a pose from, as well as the agent. It requests no search
  // itself, so a new path comes from the repath timer or from SearchPath().
  Transform* t = transform();
  t->SetPosition(Vector3(position.x, position.y, t->position().z));
  if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) rb->SetPosition(position);
  if (agent_ != nullptr) agent_->Teleport({position.x, position.y});
}

bool NavAgent::Bind() {
  NavGrid* g = grid.Get();
  if (g == nullptr) g = NavGrid::active();
  GridPathfinder* pf = g != nullptr ? g->pathfinder() : nullptr;
  const std::uint64_t generation = g != nullptr ? g->generation() : 0;
  // A scan replaces the graph inside the same NavGrid, so comparing the pointer alone would leave
  // the agent with a destroyed pathfinder; the generation catches that. With no grid at all the
  // agent is still created, but it has no pathfinder and cannot plan.
  if (agent_ != nullptr && g == boundGrid_ && generation == boundGeneration_) return pf != nullptr;
  // A new graph: start over on it, asking for a plan at once.
  agent_ = std::make_unique<PathAgent>(pf);
  boundGrid_ = g;
  boundGeneration_ = generation;
  searchRequested_ = true;
  return pf != nullptr;
}

void NavAgent::Update() {
  // The body is looked up on each call, here and in FixedUpdate, so only one of the two drives the
  // agent even if a body is added or removed later.
  if (GetComponent<Rigidbody2D>() == nullptr) Tick(Time::deltaTime(), false);
}

void NavAgent::FixedUpdate() {
  if (GetComponent<Rigidbody2D>() != nullptr) Tick(Time::fixedDeltaTime(), true);
}

void NavAgent::Tick(float dt, bool physics) {
  Bind();
  PathAgent& a = *agent_;
  a.maxSpeed = maxSpeed;
  a.rotationSpeed = rotationSpeed;
  a.maxAcceleration = maxAcceleration;
  a.endReachedDistance = endReachedDistance;
  a.repathRate = repathRate;
  a.canSearch = canSearch;
  a.canMove = canMove;
  a.isStopped = isStopped;
  a.enableRotation = enableRotation;
  // The target overwrites destination each tick; once it is empty, the last copied position stays
  // in force.
  if (Transform* t = target.Get()) {
    const Vector3 p = t->position();
    destination = {p.x, p.y, p.z};
  }
  if (a.destination.x != destination.x || a.destination.y != destination.y)
    a.destination = {destination.x, destination.y};
  if (searchRequested_) {
    a.SearchPath();
    searchRequested_ = false;
  }
  Transform* self = transform();
  Rigidbody2D* rb = physics ? GetComponent<Rigidbody2D>() : nullptr;
  if (rb != nullptr) {
    const Vector2 p = rb->position();
    a.SetPose({{p.x, p.y}, rb->rotation()});
  } else {
    const Vector3 p = self->position();
    a.SetPose({{p.x, p.y}, self->rotation()});
  }
  const NavPose before = a.pose();
  const NavPose after = a.Tick(dt);
  const bool moved = after.position.x != before.position.x || after.position.y != before.position.y;
  const bool turned = after.rotation != before.rotation;
  if (rb != nullptr) {
    if (moved) rb->MovePosition({after.position.x, after.position.y});
    if (turned) {
      // The agent keeps its facing within a half turn; the body may be wound further.
      float delta = std::fmod(after.rotation - before.rotation, 360.0f);
      if (delta > 180.0f) delta -= 360.0f;
      if (delta <= -180.0f) delta += 360.0f;
      rb->MoveRotation(before.rotation + delta);
    }
  } else {
    if (moved) {
      self->SetPosition(Vector3(after.position.x, after.position.y, self->position().z));
    }
    if (turned) self->SetRotation(after.rotation);
  }
}

bool NavAgent::hasPath() const {
  return agent_ != nullptr && agent_->hasPath();
}
bool NavAgent::pathPending() const {
  return searchRequested_ || (agent_ != nullptr && agent_->pathPending());
}
float NavAgent::remainingDistance() const {
  return agent_ != nullptr ? agent_->remainingDistance() : kInfinity;
}
bool NavAgent::reachedEndOfPath() const {
  return agent_ != nullptr && agent_->reachedEndOfPath();
}
Vector2 NavAgent::velocity() const {
  if (agent_ == nullptr) return {};
  const NavVec2 v = agent_->velocity();
  return {v.x, v.y};
}
Vector2 NavAgent::steeringTarget() const {
  if (agent_ == nullptr) {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
  }
  const NavVec2 p = agent_->steeringTarget();
  return {p.x, p.y};
}
Vector2 NavAgent::endOfPath() const {
  // With no agent yet, this falls through to the object's own position.
  if (agent_ == nullptr) return steeringTarget();
  const NavVec2 p = agent_->endOfPath();
  return {p.x, p.y};
}

KX_COMPONENT(NavAgent, maxSpeed, rotationSpeed, maxAcceleration, endReachedDistance, repathRate,
             canSearch, canMove, isStopped, enableRotation, target, grid);

}  // namespace kx

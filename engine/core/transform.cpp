/*
 * Stores a local pose and derives world values from it on demand. A setter marks the subtree stale
 * through Moved() or HierarchyChanged(), and the next read goes through Cached(), which climbs to
 * the nearest ancestor still valid and computes back down. World setters convert into the parent's
 * space and then use the local setters, so there is one path for marking. Parent and child links
 * live in GameObject and its SiblingList; changes of parent are carried out by World.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace kx {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// One counter for all transforms: it tells that some hierarchy changed, not which one.
std::uint64_t& HierarchySerial() {
  static std::uint64_t serial = 0;
  return serial;
}

}  // namespace

// Documents set the pose with the object's "position", "rotation" and "scale" keys.
KX_COMPONENT(Transform);

// The fields are written directly, past the setters, so the whole subtree is then marked by force.
void Transform::CopyPoseFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  HierarchyChanged();
}

void Transform::Moved() {
  MarkStale(false);
}

// Forced, because the rule that a stale transform has only stale ones below it may not hold just
// after a subtree is attached: a stale object can have gained children whose values are still
// marked valid.
void Transform::HierarchyChanged() {
  ++HierarchySerial();
  MarkStale(true);
}

void Transform::MarkStale(bool force) {
  // A stale transform has only stale ones below it: its children were computed from it.
  if (!worldValid_ && !force) return;
  worldValid_ = false;
  // Without force, the version rises only on the step from valid to stale: two moves with no read
  // between them raise it once.
  ++worldVersion_;
  const GameObject* self = gameObject();
  // Without an object there are no children to reach.
  if (self == nullptr) return;
  for (const auto& child : self->children_)
    if (Transform* t = child->transform()) t->MarkStale(force);
}

std::uint32_t Transform::worldVersion() const {
  // Makes the values valid again, so that the next move gets past the early return in MarkStale
  // and raises the version. Without this, a reader polling only the version would miss later
  // moves.
  Cached();
  return worldVersion_;
}

std::uint64_t Transform::hierarchyVersion() {
  return HierarchySerial();
}

const Transform::WorldPose& Transform::Cached() const {
  if (worldValid_) return world_;
  const float r = localRotation_ * kDegToRad;
  const float cs = std::cos(r);
  const float sn = std::sin(r);
  // Local matrix: rotate(scale(p)) + position.
  const Affine local{cs * localScale_.x, -sn * localScale_.y, sn * localScale_.x,
                     cs * localScale_.y, localPosition_.x,    localPosition_.y,
                     localScale_.z,      localPosition_.z};
  // parent() dereferences the object, so a transform without one is treated as a root.
  const Transform* p = gameObject() != nullptr ? parent() : nullptr;
  if (p == nullptr) {
    world_ = {local, localRotation_, localScale_};
  } else {
    const WorldPose& pw = p->Cached();
    const Affine& pm = pw.m;
    // Parent matrix times local matrix. With the parent at (10, 0) turned 90 degrees and a local
    // position of (2, 0), a is 0 and c is 1, giving tx = 10 and ty = 2.
    world_.m = {pm.a * local.a + pm.b * local.c,
                pm.a * local.b + pm.b * local.d,
                pm.c * local.a + pm.d * local.c,
                pm.c * local.b + pm.d * local.d,
                pm.a * local.tx + pm.b * local.ty + pm.tx,
                pm.c * local.tx + pm.d * local.ty + pm.ty,
                pm.sz * local.sz,
                pm.sz * local.tz + pm.tz};
    // Rotation and scale are carried beside the matrix, not extracted from it. The angle is not
    // wrapped: 270 under 180 reads 450.
    world_.rotation = localRotation_ + pw.rotation;
    world_.scale = Vector3::Scale(localScale_, pw.scale);
  }
  worldValid_ = true;
  return world_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  const Affine m = WorldMatrix();
  return {m.a * p.x + m.b * p.y + m.tx, m.c * p.x + m.d * p.y + m.ty, m.sz * p.z + m.tz};
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
  const Affine m = WorldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  const float x = w.x - m.tx;
  const float y = w.y - m.ty;
  // A parent scaled to zero on x or y has no inverse; the local origin is returned instead of
  // dividing by zero.
  if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, 0.0f};
  return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det,
          m.sz != 0.0f ? (w.z - m.tz) / m.sz : 0.0f};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  // Needs only the parent's world values, so this transform's own may remain stale.
  return p == nullptr ? localPosition_ : p->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  SetLocalPosition(p == nullptr ? world : p->InverseTransformPoint(world));
}

float Transform::rotation() const {
  return Cached().rotation;
}

void Transform::SetRotation(float degrees) {
  const Transform* p = parent();
  // A world angle of 90 under a parent at 30 is stored as 60.
  SetLocalRotation(p == nullptr ? degrees : degrees - p->rotation());
}

Vector3 Transform::lossyScale() const {
  return Cached().scale;
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
  SetPosition(p);
  SetRotation(degrees);
}

Vector3 Transform::up() const {
  const float r = rotation() * kDegToRad;
  return {-std::sin(r), std::cos(r), 0.0f};
}

Vector3 Transform::right() const {
  const float r = rotation() * kDegToRad;
  return {std::cos(r), std::sin(r), 0.0f};
}

void Transform::SetUp(Vector2 direction) {
  if (direction.sqrMagnitude() < 1e-12f) return;
  // Inverse of up(), which is (-sin, cos): direction (1, 0) gives atan2(-1, 0), so -90 degrees.
  SetRotation(std::atan2(-direction.x, direction.y) / kDegToRad);
}

Transform* Transform::parent() const {
  const GameObject* p = gameObject()->parent_;
  return p != nullptr ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

std::size_t Transform::childCount() const {
  return gameObject()->children_.size();
}

Transform* Transform::GetChild(std::size_t index) const {
  const auto& children = gameObject()->children_;
  return index < children.size() ? children[index]->transform() : nullptr;
}

// Follows the first child of each name and never backtracks: with two children "A", "A/B" looks
// only under the first. An empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : at->gameObject()->children_)
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// Searches the list instead of using the stored slot, which may count holes; the result is the
// position among the siblings present.
std::size_t Transform::GetSiblingIndex() const {
  const GameObject* self = gameObject();
  const auto& list = self->parent_ != nullptr ? self->parent_->children_ : self->scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == self) return i;
  return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
  GameObject* self = gameObject();
  auto& list = self->parent_ != nullptr ? self->parent_->children_ : self->scene_->roots_;
  const std::size_t from = GetSiblingIndex();
  // Any larger index means last. The list holds at least this object, so size() - 1 cannot wrap.
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  auto moved = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index is the final place, counted after the removal: moving a from 0 to 2 in [a, b, c, d]
  // gives [b, c, a, d].
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
  // Order does not affect world values, so nothing is marked stale.
  ++HierarchySerial();
}

void Transform::SetAsLastSibling() {
  // The largest size_t, which SetSiblingIndex clamps to the last place.
  SetSiblingIndex(static_cast<std::size_t>(-1));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  // The same parent changes nothing, sibling order included.
  if (newParent == parent()) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    Debug::LogError("SetParent refused: \"" + self->name() + "\" cannot go under itself");
    return;
  }
  if (self->destroying_ || (newParent != nullptr && newParent->gameObject()->destroying_)) return;
  // World values must be read before the move, while the old parent chain still defines them.
  const Vector3 worldPosition = position();
  const float worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  World& world = World::Get();
  Scene* scene = newParent != nullptr ? newParent->gameObject()->scene_ : self->scene_;
  GameObject* parentObject = newParent != nullptr ? newParent->gameObject() : nullptr;
  // Detach hands over ownership of the object and Adopt files it under its new parent, or among
  // the roots of its present scene when there is none.
  world.Adopt(world.Detach(*self), scene, parentObject);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5. On an axis where the parent's scale
    // is 0, the world value is kept as the local one.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    // localScale_ was written without its setter, so the subtree is marked here.
    Moved();
  }
  // Comes last, so the active state is worked out with the new parent and the final pose in place.
  world.RefreshActive(*self);
}

}  // namespace kx

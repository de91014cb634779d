#pragma once
// Position, z rotation (degrees, counter-clockwise) and scale of an object, local to its parent,
// and the hierarchy seen from the transform (parent, children, sibling order). World values are
// computed from the parent chain once and kept until this transform or one above it changes (a
// local setter, a new parent); a change marks the subtree below it stale, which stops at the
// first transform already stale (everything below a stale transform is stale too).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace kx {

class Transform : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    const bool same = p == localPosition_;
    localPosition_ = p;
    if (!same) Moved();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    const bool same = degrees == localRotation_;
    localRotation_ = degrees;
    if (!same) Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    const bool same = s == localScale_;
    localScale_ = s;
    if (!same) Moved();
  }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  /// World z rotation in degrees (the sum of the chain's local rotations).
  float rotation() const;
  void SetRotation(float degrees);
  /// World scale, component-wise product of the chain (exact without rotated non-uniform scale).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, float degrees);

  /// The object's local y and x axes in world space (unit vectors, z = 0).
  Vector3 up() const;
  Vector3 right() const;
  /// Turns the object so that its up axis points along `direction` (ignored when zero).
  void SetUp(Vector2 direction);

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) {
    localRotation_ += degrees;
    Moved();
  }
  /// Local point -> world point, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  Transform* root() const;
  /// Moves this object under `parent` (null: a root of its scene). With `worldPositionStays`
  /// the world pose is kept, else the local one. Moving into an inactive parent deactivates it.
  /// Refused (logged) when `parent` is this object or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform* GetChild(std::size_t index) const;
  /// A descendant by relative path ("Body/Gun"), inactive ones included; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  /// Changes whenever the world pose may have changed (this transform or one above it moved, or
  /// it moved to another parent). Reading it brings the kept world values up to date, so a
  /// reader that compares it with the value it read last sees every later move.
  std::uint32_t worldVersion() const;
  /// Bumped by every change of parent or sibling order anywhere (new objects included).
  static std::uint64_t hierarchyVersion();

 private:
  friend class World;
  friend class GameObject;

  /// Copies pose (used when a Transform subclass replaces the plain one, and by clones).
  void CopyPoseFrom(const Transform& other);
  /// World matrix as a 2x2 linear part and a translation; z handled separately.
  struct Affine {
    float a, b, c, d, tx, ty, sz, tz;
  };
  /// The kept world values, computed when stale.
  struct WorldPose {
    Affine m;
    float rotation;
    Vector3 scale;
  };
  const WorldPose& Cached() const;
  Affine WorldMatrix() const { return Cached().m; }
  /// The local pose changed: this subtree's world values are stale.
  void Moved();
  /// The parent changed or the transform took another's place: every world value below is
  /// stale, whatever was kept.
  void HierarchyChanged();
  void MarkStale(bool force);

  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::one();
  mutable WorldPose world_{};
  mutable bool worldValid_ = false;
  std::uint32_t worldVersion_ = 0;
};

}  // namespace kx

#pragma once
// The transform of an interface object: a rectangle placed by anchors in its parent rectangle.
//
//   anchorMin / anchorMax  fractions of the parent rectangle (0,0 = its lower left, 1,1 = upper
//                          right); equal anchors pin a point, unequal ones stretch
//   pivot                  the fraction of this rectangle that sits at the anchored position and
//                          about which it scales and turns
//   anchoredPosition       the pivot's offset from the anchor reference point (the anchors'
//                          point blended by the pivot), in the parent's local units
//   sizeDelta              size minus the stretched part: size = sizeDelta + (anchorMax -
//                          anchorMin) x parent size
//
// The fields are the truth and stay public (documents and game code set them). The Transform's
// local x and y follow them: RectTransform's own queries bring the chain above them up to date
// first, and the interface's layout pass (before the pointer events and before the render phase)
// updates every rectangle that changed since it last looked (see UiLayout). Moving the object
// through the Transform API (local or world position) moves the anchored position with it.
//
// Under a screen-space canvas, world units are screen pixels (origin bottom left, y up): the
// canvas's own rectangle covers the screen, scaled by its scale factor.

#include <cstddef>

#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace kx {

class Canvas;
template <class C>
class ComponentFields;

class RectTransform final : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector2 pivot{0.5f, 0.5f};

  /// The rectangle in its own local units, relative to the pivot: (-pivot x size, size).
  Rect rect() const;
  /// Width and height in local units.
  Vector2 size() const;
  /// Sets the size along one axis, keeping the anchors (changes sizeDelta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// The anchor reference point in the parent's local units; (0, 0) without a parent rectangle.
  Vector2 anchorReference() const;

  /// Corners in world units: lower left, upper left, upper right, lower right.
  void GetWorldCorners(Vector3 corners[4]) const;
  /// The screen rectangle (bounding box of the world corners) for screen-space canvases.
  Rect screenRect() const;
  /// Brings this rectangle and its parents up to date now (layout groups excepted: they run in
  /// the layout pass, or in Canvas::ForceUpdateCanvases).
  void ForceUpdateRectTransforms();
  /// The parent's RectTransform, or null.
  RectTransform* parentRect() const;

  ~RectTransform() override;

 protected:
  /// Live rectangles are the ones the layout pass compares each frame.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiLayout;
  static void DeclareFields(ComponentFields<RectTransform>& fields);
  static const bool registered_;
  /// Sets the local x, y from the fields (or the fields from a move through Transform). The
  /// parent chain must be up to date.
  void SyncSelf();

  Vector2 lastLocal_;

  /// What the layout pass left: while these and those of every rectangle above are unchanged,
  /// laying this one out again would change nothing.
  struct LaidOut {
    Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    Vector2 local, synced;
    const Transform* parent = nullptr;
    bool operator==(const LaidOut&) const = default;
  };
  LaidOut Now() const;
  LaidOut laidOut_;
  bool laidOutValid_ = false;
  static constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);
  std::size_t liveSlot_ = kNotLive;  // place in UiLayout's list of live rectangles
};

}  // namespace kx

#pragma once
// Camera: an orthographic camera component. It looks from its transform's x and y,
// `orthographicSize` world units above and below the centre, into `rect` (fractions of the
// screen, as Camera2D says). Cameras draw by ascending `depth` (equal depths: the one enabled
// first); each shows the objects whose layer is in `cullingMask`. The first camera to draw
// clears the whole screen to its background colour; later ones draw over it (a mini-map).
//
// Following: with `followTarget` set the camera moves in LateUpdate toward the target's x and
// y (its own z kept) by `followSpeed`, the fraction of the remaining distance covered per frame
// (1 = locked on; a fixed fraction per frame, not scaled by frame time).
//
// Screen points are pixels, origin bottom-left, y up, of the render system's screen.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/camera_2d.h"
#include "engine/render/render_types.h"

namespace kx {

class Camera final : public Component {
 public:
  float orthographicSize = 5.0f;  // world units, half the view height (> 0)
  float depth = 0.0f;
  RenderRect rect{0.0f, 0.0f, 1.0f, 1.0f};
  RenderColor backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  LayerMask cullingMask{0xffffffffu};
  Ref<Transform> followTarget;
  float followSpeed = 1.0f;

  /// The enabled camera tagged "MainCamera" (the lowest depth if several), else the enabled
  /// camera of lowest depth; null when none is enabled.
  static Camera* main();
  /// The enabled cameras in drawing order.
  static std::vector<Camera*> allCameras();

  /// Places the camera on the target's x and y at once (z kept) and follows it from now on.
  void SetFollowTarget(Transform* target);

  /// This frame's view (position, size, the screen's size now).
  Camera2D view() const;
  float aspect() const { return view().aspect(); }
  /// World point -> screen point (pixels); z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen point -> world point under it; z = the camera's z + the point's z.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// True when the world rectangle (lower-left, upper-right) is at least partly in view.
  bool IsVisible(Vector2 min, Vector2 max) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::uint64_t enableOrder_ = 0;
};

}  // namespace kx

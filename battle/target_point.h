#pragma once
// The landing marker of a high-angle shell: a two-point line from where the shell is to where it
// will land.

#include "engine/anim/line_renderer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"

class TargetPoint final : public kx::Component {
 public:
  /// The marker's line; the object's own line renderer when the template leaves it empty.
  kx::Ref<kx::LineRenderer> lineRenderer;

  /// Point 0 = `sp`, point 1 = `ep` (z = 0).
  void SetLineRenderer(kx::Vector2 sp, kx::Vector2 ep);
  /// Point 0 = `cp`: the line's start follows the shell.
  void UpdateLineRenderer(kx::Vector2 cp);

 protected:
  void Awake() override;

 private:
  kx::LineRenderer* Line();
};

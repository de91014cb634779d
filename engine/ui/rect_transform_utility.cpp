/*
 * Converts a screen point to a world point, then to a rectangle's local space, and builds the
 * containment test on that. The render mode of the outermost canvas decides the first step: screen
 * space passes the point through, world space asks one mapping shared by the whole program. A
 * failed step returns false, which the containment test reports as outside.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kx {

namespace {

RectTransformUtility::WorldSpaceMapping& Mapping() {
  static RectTransformUtility::WorldSpaceMapping mapping;
  return mapping;
}

// Overwrites the result on the way up, so the outermost canvas wins over nested ones; null when
// there is none.
const Canvas* RootCanvasOf(const RectTransform& rect) {
  const Canvas* found = nullptr;
  for (const Transform* t = &rect; t != nullptr; t = t->parent())
    if (const Canvas* c = t->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace

void RectTransformUtility::SetWorldSpaceMapping(WorldSpaceMapping mapping) {
  Mapping() = std::move(mapping);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Object* camera,
                                                              Vector3* worldPoint) {
  if (rect == nullptr) return false;
  const Canvas* root = RootCanvasOf(*rect);
  // A rectangle under no canvas is treated as screen space too.
  if (root == nullptr || root->renderMode != RenderMode::WorldSpace) {
    *worldPoint = {screenPoint.x, screenPoint.y, rect->position().z};
    return true;
  }
  if (!Mapping()) return false;
  const Object* cam = camera != nullptr ? camera : root->worldCamera.Get();
  return Mapping()(cam, screenPoint, worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Object* camera,
                                                              Vector2* localPoint) {
  if (rect == nullptr) return false;
  // Comes first because the z, scale and inverse transform used below must reflect the current
  // fields.
  rect->ForceUpdateRectTransforms();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, &world)) return false;
  // A rectangle scaled to nothing (a closed mask) has no local point under any screen point.
  const Vector3 scale = rect->lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  // For an unrotated rectangle at (400, 300) with scale 2, screen point (420, 310) gives local
  // (10, 5).
  const Vector3 local = rect->InverseTransformPoint(world);
  *localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint,
                                                        const Object* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, &local) &&
         rect->rect().Contains(local);
}

}  // namespace kx

#pragma once
// A scroll view around a grid's content, as the lobby's pages carry it, for tests of grids that
// build only the rows in view.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace equipment_test {

/// Puts `content` in a scroll view `height` tall, stretched across the view's top.
inline kx::ScrollRect* ScrollViewAround(kx::GameObject* content, kx::Transform* parent, float width,
                                        float height) {
  kx::GameObject* view = kx::GameObject::Create("View");
  view->AddComponent<kx::RectTransform>()->sizeDelta = {width, height};
  view->transform()->SetParent(parent, false);
  content->transform()->SetParent(view->transform(), false);
  auto* rect = dynamic_cast<kx::RectTransform*>(content->transform());
  rect->anchorMin = {0.0f, 1.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  rect->anchoredPosition = {0.0f, 0.0f};
  rect->sizeDelta = {0.0f, height};
  auto* scroll = view->AddComponent<kx::ScrollRect>();
  scroll->content = rect;
  scroll->horizontal = false;
  return scroll;
}

}  // namespace equipment_test

/*
 * Turns the frame's touches into calls on handler components. BeginFrame runs the layout, releases
 * pointers whose touch is gone, then sends each touch by its phase to Press, Move or Release.
 * These share one Pointer record per finger id in pointers_, and Fill copies its object references
 * into the event data again whenever they may have changed. Execute makes the calls and keeps one
 * handler's exception from stopping the others.
 */
#include "engine/ui/event_system.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_graphics.h"
#include "engine/ui/ui_layout.h"

namespace kx {

KX_ENGINE_SYSTEM(EventSystem)

namespace {

// The cast goes sideways from Component to the interface, so it gives null for a component that
// does not implement it.
template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
  return false;
}

/// The first object from `object` up with a live handler of the kind.
template <class Handler>
GameObject* HandlerObject(GameObject* object) {
  for (Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr;
       t = t->parent())
    if (HasHandler<Handler>(*t->gameObject())) return t->gameObject();
  return nullptr;
}

/// Calls `call` on every live handler of `object`; false when it has none.
template <class Handler, class Call>
bool Execute(GameObject* object, const char* what, Call call) {
  if (object == nullptr) return false;
  // Targets are gathered as Refs before the first call, since a handler may add, remove or destroy
  // components while the list is being walked.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled())
      targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    // An earlier handler may have destroyed or disabled this one.
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<Handler*>(c));
    } catch (...) {
      World::LogException(*c, what, std::current_exception());
    }
  }
  // Tells whether targets were found, not whether their calls succeeded: it is true even if every
  // one threw.
  return !targets.empty();
}

bool IsEnded(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

EventSystem* EventSystem::current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Graphic*> hits;
  // A copy: the checks below must not see the shared list rebuilt under them.
  const std::vector<UiDrawItem> items = UiGraphics::InDrawOrder();
  // Backwards, because what is drawn last lies on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || it->canvas->rootCanvas()->renderMode == RenderMode::WorldSpace)
      continue;
    const GameObject& object = *g->gameObject();
    if (!CanvasGroup::BlocksRaycasts(object) || !RectMask2D::PassesMasks(object, screenPoint))
      continue;
    if (g->ContainsScreenPoint(screenPoint)) hits.push_back(g);
  }
  return hits;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto found = pointers_.find(pointerId);
  return found != pointers_.end() && found->second.hit.Get() != nullptr;
}

void EventSystem::Fill(Pointer& p) const {
  p.data.pointerCurrentRaycast = p.hit.Get();
  p.data.pointerPress = p.press.Get();
  p.data.rawPointerPress = p.rawPress.Get();
  p.data.pointerDrag = p.drag.Get();
}

void EventSystem::Press(const Touch& touch) {
  Pointer& p = pointers_[touch.fingerId];
  // Drops whatever an earlier touch with the same finger id left behind.
  p = Pointer{};
  p.data.pointerId = touch.fingerId;
  p.data.position = p.data.pressPosition = touch.position;
  p.data.eligibleForClick = true;
  GameObject* hit = RaycastTopmost(touch.position);
  p.hit = hit;
  p.rawPress = hit;
  Fill(p);
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  // Runs before press and drag are chosen, so the data does not name them yet.
  Execute<IPointerDownHandler>(down, "OnPointerDown",
                               [&p](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
  // Without a down handler the nearest click handler takes the press, so a click-only control
  // still works.
  p.press = down != nullptr ? down : HandlerObject<IPointerClickHandler>(hit);
  p.drag = HandlerObject<IDragHandler>(hit);
  Fill(p);
}

void EventSystem::Move(Pointer& p, const Touch& touch) {
  p.data.delta = touch.position - p.data.position;
  p.data.position = touch.position;
  const bool moved = p.data.delta != Vector2{};
  if (moved) p.hit = RaycastTopmost(touch.position);
  Fill(p);
  GameObject* drag = p.drag.Get();
  if (drag == nullptr) return;
  // Distance is measured straight from the press point, not summed over moves. With a threshold of
  // 10, a move of 6 does nothing and a further 5 the same way makes 11 and starts the drag.
  if (!p.data.dragging &&
      (touch.position - p.data.pressPosition).magnitude() >= pixelDragThreshold) {
    p.data.dragging = true;
    Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                               [&p](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    // A list dragged by a button inside it takes the pointer from that button, which gets its
    // OnPointerUp now and no click later. When one object has both press and drag, it keeps the
    // press and can still be clicked.
    if (p.press.Get() != drag) {
      Execute<IPointerUpHandler>(p.press.Get(), "OnPointerUp",
                                 [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
      p.press.Reset();
      p.rawPress.Reset();
      p.data.eligibleForClick = false;
    }
    // The press may just have been reset, so the data is refreshed before the first OnDrag, which
    // follows OnBeginDrag in the same step.
    Fill(p);
    Execute<IDragHandler>(drag, "OnDrag", [&p](IDragHandler& h) { h.OnDrag(p.data); });
  } else if (p.data.dragging && moved) {
    Execute<IDragHandler>(drag, "OnDrag", [&p](IDragHandler& h) { h.OnDrag(p.data); });
  }
}

void EventSystem::Release(Pointer& p, const Touch& touch) {
  // The last stretch counts as a move first: it can still start a drag and so cancel the click.
  Move(p, touch);
  // Tested again even if the finger stayed still, as the objects under it may have changed.
  p.hit = RaycastTopmost(touch.position);
  Fill(p);
  GameObject* press = p.press.Get();
  Execute<IPointerUpHandler>(press, "OnPointerUp",
                             [&p](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
  // The press is looked up again because OnPointerUp may have destroyed it. The click handler
  // found from the release point must be that same object.
  if (touch.phase == TouchPhase::Ended && press != nullptr && p.data.eligibleForClick &&
      p.press.Get() == press && HandlerObject<IPointerClickHandler>(p.hit.Get()) == press)
    Execute<IPointerClickHandler>(press, "OnPointerClick",
                                  [&p](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
  if (p.data.dragging)
    Execute<IEndDragHandler>(p.drag.Get(), "OnEndDrag",
                             [&p](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

void EventSystem::BeginFrame() {
  // Hit tests below need this frame's rectangles.
  UiLayout::UpdateAll();
  if (!enabled) {
    pointers_.clear();
    return;
  }
  const std::vector<Touch> touches = Input::touches();
  // Pointers whose touch vanished without an end (input reset) are released as cancelled.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    const bool present = std::any_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    // Reuses the last known position, so the delta is zero and no OnDrag is sent.
    Touch gone{it->first, it->second.data.position, {}, TouchPhase::Canceled};
    // The record leaves the map before any handler runs, so handlers no longer find this pointer
    // there and the iterator is already past it.
    Pointer p = it->second;
    it = pointers_.erase(it);
    Release(p, gone);
  }
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) {
      Press(touch);
      continue;
    }
    const auto found = pointers_.find(touch.fingerId);
    // A touch that began while the system was disabled has no record and is ignored until its
    // finger begins anew.
    if (found == pointers_.end()) continue;
    if (IsEnded(touch.phase)) {
      Pointer p = found->second;
      pointers_.erase(found);
      Release(p, touch);
    } else {
      Move(found->second, touch);
    }
  }
}

void EventSystem::Render() {
  UiLayout::UpdateAll();
}

}  // namespace kx

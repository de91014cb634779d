#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/live_count.h"
#include "engine/ui/rect_transform.h"

namespace kx {

namespace {

// Never freed: rectangles may be destroyed after the statics of this file.
struct Tracked {
  std::vector<RectTransform*> live;
  std::vector<Canvas*> canvases;
  std::vector<Component*> drivers;
  std::uint64_t passes = 0;
  std::uint64_t rects = 0;
};

Tracked& State() {
  static Tracked& state = *new Tracked;
  return state;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  if (const auto found = std::find(list.begin(), list.end(), item); found != list.end())
    list.erase(found);
}

}  // namespace

void UiLayout::Update(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  // Plain transforms (the battle world) only pass the walk on to their children.
  if (auto* rt = dynamic_cast<RectTransform*>(object.transform())) {
    if (LiveCount<ContentSizeFitter>() > 0)
      if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayout();
    rt->SyncSelf();
    ++State().rects;
    rt->laidOut_ = rt->Now();
    rt->laidOutValid_ = true;
    if (LiveCount<GridLayoutGroup>() > 0)
      if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->enabled())
        grid->SetLayout();
  }
  Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i) Update(*t->GetChild(i)->gameObject());
}

void UiLayout::UpdateAll() {
  Tracked& state = State();
  const std::vector<Scene*> scenes = World::Get().SearchOrder();
  const auto inScope = [&scenes](const GameObject& object) {
    return object.activeInHierarchy() &&
           std::find(scenes.begin(), scenes.end(), object.scene()) != scenes.end();
  };

  // Screen-driven canvases follow the screen as a full pass would size them; a canvas that
  // starts or stops driving lays its tree out again.
  for (Canvas* canvas : state.canvases) {
    GameObject* object = canvas->gameObject();
    // The canvas the rectangle answers to is its object's first one, not one being destroyed.
    if (object == nullptr || !inScope(*object) || object->GetComponent<Canvas>() != canvas)
      continue;
    auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
    if (rt == nullptr) continue;
    const bool drives = canvas->drivesScreen();
    if (drives) canvas->ApplyScreenLayout();
    if (drives != canvas->droveScreen_) {
      canvas->droveScreen_ = drives;
      rt->laidOutValid_ = false;
    }
  }

  std::vector<RectTransform*> changed;
  for (RectTransform* rt : state.live)
    if (!rt->laidOutValid_ || rt->Now() != rt->laidOut_) changed.push_back(rt);
  for (Component* driver : state.drivers)
    if (auto* rt = dynamic_cast<RectTransform*>(driver->transform())) changed.push_back(rt);
  if (changed.empty()) return;

  // Each changed rectangle with everything below it, once: one below another changed one is
  // laid out with it. Separate subtrees do not depend on each other.
  const std::unordered_set<const Transform*> marked(changed.begin(), changed.end());
  std::unordered_set<const Transform*> done;
  bool worked = false;
  for (RectTransform* rt : changed) {
    bool covered = false;
    for (const Transform* t = rt->parent(); t != nullptr && !covered; t = t->parent())
      covered = marked.count(t) != 0;
    if (covered || !done.insert(rt).second) continue;
    GameObject& object = *rt->gameObject();
    if (!inScope(object)) continue;
    Update(object);
    worked = true;
  }
  if (worked) ++state.passes;
}

std::uint64_t UiLayout::passCount() {
  return State().passes;
}

std::uint64_t UiLayout::rectCount() {
  return State().rects;
}

void UiLayout::Join(RectTransform& rect) {
  if (rect.liveSlot_ != RectTransform::kNotLive) return;
  std::vector<RectTransform*>& live = State().live;
  rect.liveSlot_ = live.size();
  rect.laidOutValid_ = false;
  live.push_back(&rect);
}

void UiLayout::Leave(RectTransform& rect) {
  if (rect.liveSlot_ == RectTransform::kNotLive) return;
  std::vector<RectTransform*>& live = State().live;
  RectTransform* last = live.back();
  live[rect.liveSlot_] = last;
  last->liveSlot_ = rect.liveSlot_;
  live.pop_back();
  rect.liveSlot_ = RectTransform::kNotLive;
}

void UiLayout::JoinCanvas(Canvas& canvas) {
  State().canvases.push_back(&canvas);
}

void UiLayout::LeaveCanvas(Canvas& canvas) {
  EraseOne(State().canvases, &canvas);
}

void UiLayout::JoinDriver(Component& driver) {
  State().drivers.push_back(&driver);
}

void UiLayout::LeaveDriver(Component& driver) {
  EraseOne(State().drivers, &driver);
}

}  // namespace kx

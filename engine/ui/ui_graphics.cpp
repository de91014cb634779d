#include "engine/ui/ui_graphics.h"

#include <algorithm>

#include "engine/anim/sorting_group.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace kx {

namespace {

struct Bucket {
  const Canvas* canvas = nullptr;
  int rank = 0;
  int order = 0;
  std::vector<Graphic*> graphics;
};

// The fields of the canvases and sorting groups the list was built from: documents and game code
// set them directly, so they are compared before the list is used.
struct CanvasFields {
  const Canvas* canvas;
  RenderMode renderMode;
  int sortingOrder;
  bool overrideSorting;
};
struct GroupFields {
  const SortingGroup* group;
  int sortingOrder;
};

struct Seen {
  std::vector<CanvasFields> canvases;
  std::vector<GroupFields> groups;
};

struct SharedOrder {
  std::vector<UiDrawItem> items;
  Seen seen;
  bool valid = false;
  std::uint64_t marks = 0;      // MarkDirty calls as of the build
  std::uint64_t hierarchy = 0;  // Transform::hierarchyVersion as of the build
  std::uint64_t groupSwitches = 0;
  std::uint64_t builds = 0;
};

SharedOrder& Shared() {
  static SharedOrder shared;
  return shared;
}

std::uint64_t& Marks() {
  static std::uint64_t marks = 0;
  return marks;
}

int Rank(const Canvas& canvas) {
  switch (canvas.rootCanvas()->renderMode) {
    case RenderMode::WorldSpace:
      return 0;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::ScreenSpaceOverlay:
      return 2;
  }
  return 2;
}

void Visit(const GameObject& object, int bucket, std::vector<Bucket>& buckets, Seen& seen) {
  if (!object.activeInHierarchy()) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    if (!canvas->enabled()) return;
    seen.canvases.push_back(
        {canvas, canvas->renderMode, canvas->sortingOrder, canvas->overrideSorting});
    if (bucket < 0 || canvas->overrideSorting) {
      buckets.push_back({canvas, Rank(*canvas), canvas->sortingOrder, {}});
      bucket = static_cast<int>(buckets.size()) - 1;
    }
  } else if (const SortingGroup* group = object.GetComponent<SortingGroup>();
             bucket >= 0 && group != nullptr && group->isActiveAndEnabled()) {
    const Bucket& outer = buckets[static_cast<std::size_t>(bucket)];
    seen.groups.push_back({group, group->sortingOrder});
    buckets.push_back({outer.canvas, outer.rank, group->sortingOrder, {}});
    bucket = static_cast<int>(buckets.size()) - 1;
  }
  if (bucket >= 0)
    for (Graphic* g : object.GetComponents<Graphic>())
      if (g->isActiveAndEnabled()) buckets[static_cast<std::size_t>(bucket)].graphics.push_back(g);
  const Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    Visit(*t->GetChild(i)->gameObject(), bucket, buckets, seen);
}

// True while nothing the shared list was built from changed. The pointers in `seen` are
// dereferenced only when no canvas or group went away since (that would have marked the list).
bool StillValid(const SharedOrder& shared) {
  if (!shared.valid || shared.marks != Marks() ||
      shared.hierarchy != Transform::hierarchyVersion() ||
      shared.groupSwitches != SortingGroup::switchCount())
    return false;
  for (const CanvasFields& c : shared.seen.canvases)
    if (c.canvas->renderMode != c.renderMode || c.canvas->sortingOrder != c.sortingOrder ||
        c.canvas->overrideSorting != c.overrideSorting)
      return false;
  for (const GroupFields& g : shared.seen.groups)
    if (g.group->sortingOrder != g.sortingOrder) return false;
  return true;
}

std::vector<UiDrawItem> Build(Seen& seen) {
  std::vector<Bucket> buckets;
  for (GameObject* root : SceneManager::RootsInSearchOrder()) Visit(*root, -1, buckets, seen);
  std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
  });
  std::vector<UiDrawItem> out;
  for (const Bucket& b : buckets)
    for (Graphic* g : b.graphics)
      out.push_back({g, b.canvas, b.order, static_cast<int>(out.size())});
  return out;
}

}  // namespace

std::vector<UiDrawItem> UiGraphics::InDrawOrder() {
  return DrawOrder();
}

const std::vector<UiDrawItem>& UiGraphics::DrawOrder() {
  SharedOrder& shared = Shared();
  if (StillValid(shared)) return shared.items;
  // Taken before the walk: a change during it (none is expected) leaves the list stale.
  shared.marks = Marks();
  shared.hierarchy = Transform::hierarchyVersion();
  shared.groupSwitches = SortingGroup::switchCount();
  shared.seen.canvases.clear();
  shared.seen.groups.clear();
  shared.items = Build(shared.seen);
  shared.valid = true;
  ++shared.builds;
  return shared.items;
}

void UiGraphics::MarkDirty() {
  ++Marks();
}

std::uint64_t UiGraphics::buildCount() {
  return Shared().builds;
}

}  // namespace kx

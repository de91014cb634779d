#include "engine/render/render_system.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace kx {

KX_ENGINE_SYSTEM(RenderSystem)

namespace {

struct Found {
  Component* component;
  Drawable* drawable;
  int layer;
};

// Where a drawable sits in the walk the frame would take (scenes in search order, roots in
// order, depth first, parents before children, components in order): the place of each object
// from its scene down, then the component's place on its object.
struct Place {
  std::vector<std::size_t> path;
  std::size_t component = 0;
  Component* owner = nullptr;
  Drawable* drawable = nullptr;
};

bool Before(const Place& a, const Place& b) {
  // A path that is a prefix of the other is an ancestor's: it comes first.
  if (a.path != b.path)
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
  return a.component < b.component;
}

// Every live-able drawable of the scenes in walk order, kept until drawables come or go, the
// hierarchy changes or the scenes do. Activation and enabling are read each frame.
struct WalkOrder {
  bool valid = false;
  std::uint64_t hierarchy = 0;
  std::uint64_t members = 0;
  std::vector<Scene*> scenes;
  std::vector<Place> places;
};

WalkOrder& Order() {
  static WalkOrder order;
  return order;
}

void Rebuild(WalkOrder& order) {
  order.places.clear();
  // Sibling places, found once per list of siblings that holds an ancestor of a drawable.
  std::unordered_map<const GameObject*, std::size_t> placeOf;
  std::unordered_set<const void*> listed;  // parents and scenes whose lists were read
  const auto place = [&](const GameObject& object) -> std::size_t {
    const auto found = placeOf.find(&object);
    if (found != placeOf.end()) return found->second;
    const Transform* parent = object.transform()->parent();
    if (parent != nullptr) {
      if (listed.insert(parent).second)
        for (std::size_t i = 0; i < parent->childCount(); ++i)
          placeOf[parent->GetChild(i)->gameObject()] = i;
    } else if (listed.insert(object.scene()).second) {
      const std::vector<GameObject*> roots = object.scene()->GetRootGameObjects();
      for (std::size_t i = 0; i < roots.size(); ++i) placeOf[roots[i]] = i;
    }
    const auto now = placeOf.find(&object);
    return now != placeOf.end() ? now->second : 0;
  };
  for (Drawable* d : Drawable::all()) {
    Component* c = d->component();
    GameObject* object = c != nullptr ? c->gameObject() : nullptr;
    if (object == nullptr) {
      order.valid = false;  // made but not yet on an object: looked at again next frame
      continue;
    }
    const auto scene = std::find(order.scenes.begin(), order.scenes.end(), object->scene());
    if (scene == order.scenes.end()) continue;
    Place p;
    p.owner = c;
    p.drawable = d;
    for (const GameObject* o = object; o != nullptr;) {
      p.path.push_back(place(*o));
      const Transform* up = o->transform()->parent();
      o = up != nullptr ? up->gameObject() : nullptr;
    }
    p.path.push_back(static_cast<std::size_t>(scene - order.scenes.begin()));
    std::reverse(p.path.begin(), p.path.end());
    const auto& components = object->components();
    for (std::size_t i = 0; i < components.size(); ++i)
      if (components[i].get() == c) p.component = i;
    order.places.push_back(std::move(p));
  }
  std::sort(order.places.begin(), order.places.end(), Before);
}

// The active and enabled drawables, in hierarchy order.
void Collect(std::vector<Found>& world, std::vector<Found>& overlay) {
  WalkOrder& order = Order();
  std::vector<Scene*> scenes = World::Get().SearchOrder();
  if (!order.valid || order.hierarchy != Transform::hierarchyVersion() ||
      order.members != Drawable::membersVersion() || order.scenes != scenes) {
    order.valid = true;  // Rebuild may take it back
    order.hierarchy = Transform::hierarchyVersion();
    order.members = Drawable::membersVersion();
    order.scenes = std::move(scenes);
    Rebuild(order);
  }
  for (const Place& p : order.places) {
    const GameObject& object = *p.owner->gameObject();
    if (!p.owner->isActiveAndEnabled() || !object.activeInHierarchy()) continue;
    (p.drawable->drawPass() == DrawPass::World ? world : overlay)
        .push_back({p.owner, p.drawable, object.layer()});
  }
}

// A drawable that throws loses its items for this frame, not the frame.
void Submit(const Found& f, DrawList& list, const DrawContext& context) {
  try {
    f.drawable->SubmitDraws(list, context);
  } catch (const std::exception& e) {
    Debug::LogError("Exception while drawing \"" + f.component->name() + "\": " + e.what());
  }
}

}  // namespace

RenderSystem::RenderSystem() : windowRun_(!Application::isHeadless()) {
  if (windowRun_) {
    renderer_ = Renderer::CreateWindow("kxm");
    if (renderer_ == nullptr) Debug::LogError("RenderSystem: the game window could not be opened");
  }
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<RenderSystem>() : nullptr;
}

RenderPoint RenderSystem::ScreenSize() {
  const RenderSystem* self = Current();
  if (self == nullptr)
    return {static_cast<float>(Renderer::kDefaultWidth),
            static_cast<float>(Renderer::kDefaultHeight)};
  if (self->hasWindow()) return self->renderer_->OutputSize();
  return self->headlessSize_;
}

void RenderSystem::SetHeadlessSize(int width, int height) {
  const RenderPoint size{static_cast<float>(std::max(1, width)),
                         static_cast<float>(std::max(1, height))};
  // The interface lays itself out on Screen: a headless frame of another size keeps it in step.
  if (!hasWindow()) Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
  if (size == headlessSize_) return;
  headlessSize_ = size;
  if (!hasWindow()) renderer_.reset();  // remade at the new size when next needed
}

void RenderSystem::RequestScreenshot(std::string path, std::int64_t frame) {
  screenshotPath_ = std::move(path);
  screenshotFrame_ = frame;
  screenshotResult_.reset();
}

void RenderSystem::Render() {
  const bool screenshotDue =
      screenshotFrame_ >= 0 && !screenshotResult_ && Time::frameCount() >= screenshotFrame_;
  const bool draw = windowRun_ || drawHeadless_ || screenshotDue;
  if (draw || keepLists_) BuildAndDraw(draw);
  if (screenshotDue) {
    screenshotResult_ = renderer_ != nullptr && renderer_->WritePng(screenshotPath_);
  }
  if (renderer_ != nullptr) renderer_->Present();
}

void RenderSystem::BuildAndDraw(bool draw) {
  static std::uint64_t serial = 0;
  ++serial;
  ++builtFrames_;
  std::vector<Found> world;
  std::vector<Found> overlay;
  Collect(world, overlay);

  const RenderPoint screen = ScreenSize();
  const std::vector<Camera*> cameras = Camera::allCameras();
  while (worldLists_.size() < cameras.size()) worldLists_.push_back(std::make_unique<DrawList>());
  std::vector<Camera2D> views;
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    views.push_back(cameras[i]->view());
    DrawList& list = *worldLists_[i];
    list.Clear();
    const DrawContext context{views.back(), screen, serial};
    for (const Found& f : world)
      if (cameras[i]->cullingMask.Contains(f.layer)) Submit(f, list, context);
  }
  drawnCameras_ = cameras.size();

  Camera2D whole;
  whole.screenWidth = static_cast<int>(screen.x);
  whole.screenHeight = static_cast<int>(screen.y);
  whole.position = {0.0f, 0.0f};
  overlay_.Clear();
  const DrawContext overlayContext{whole, screen, serial};
  for (const Found& f : overlay) Submit(f, overlay_, overlayContext);

  if (!draw) return;
  if (renderer_ == nullptr && !windowRun_)
    renderer_ = Renderer::CreateHeadless(static_cast<int>(headlessSize_.x),
                                         static_cast<int>(headlessSize_.y));
  if (renderer_ == nullptr) return;
  if (views.empty()) renderer_->Clear(whole.backgroundColor);
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (i == 0) {
      renderer_->Render(*worldLists_[i], views[i]);
    } else {
      renderer_->Draw(*worldLists_[i], views[i]);
    }
  }
  renderer_->Draw(overlay_, whole);
}

}  // namespace kx

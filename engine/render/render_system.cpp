#include "engine/render/render_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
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

// Depth-first in hierarchy order, active objects only.
void Collect(GameObject& object, std::vector<Found>& world, std::vector<Found>& overlay) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* d = dynamic_cast<Drawable*>(c.get())) {
      (d->drawPass() == DrawPass::World ? world : overlay).push_back({c.get(), d, object.layer()});
    }
  }
  Transform* t = object.transform();
  for (std::size_t i = 0; i < t->childCount(); ++i)
    Collect(*t->GetChild(i)->gameObject(), world, overlay);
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
  for (GameObject* root : SceneManager::RootsInSearchOrder()) Collect(*root, world, overlay);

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

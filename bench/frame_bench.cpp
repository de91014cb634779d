// Whole headless frames of scenes that do little, each beside its floor (a plain loop over the
// same number of things): an interface of 400 widgets under a moving finger, and 10,000 objects
// that do nothing at all. The gap between a frame and its floor is what the engine spends
// finding out that there is nothing to do.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/sprite_renderer.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/camera_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

constexpr int kWidgetColumns = 20;
constexpr int kWidgetRows = 20;  // 400 widgets
constexpr int kIdleObjects = 10000;
constexpr float kScreenW = 1920.0f, kScreenH = 1080.0f;

/// A component that is there and does nothing, as most of a scene's are between events.
class Idle final : public kx::Component {};

kx::Vector2 FingerAt(std::int64_t i) {
  return {static_cast<float>(100 + (i * 37) % 1700), static_cast<float>(100 + (i * 23) % 880)};
}

// ----- 400 widgets, a finger moving ----------------------------------------------------------

void BM_Frame_FourHundredWidgetsFingerMoving(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  kx::Engine engine(options);
  kx::Screen::SetResolution(static_cast<int>(kScreenW), static_cast<int>(kScreenH));
  kx::GameObject* canvas = kx::GameObject::Create("Canvas");
  canvas->AddComponent<kx::Canvas>();
  for (int y = 0; y < kWidgetRows; ++y)
    for (int x = 0; x < kWidgetColumns; ++x) {
      kx::GameObject* o = kx::GameObject::Create("Button");
      o->AddComponent<kx::Image>();
      o->AddComponent<kx::Button>();
      o->transform()->SetParent(canvas->transform(), false);
      auto* rt = static_cast<kx::RectTransform*>(o->transform());
      rt->anchoredPosition = {(static_cast<float>(x) - 9.5f) * 90.0f,
                              (static_cast<float>(y) - 9.5f) * 50.0f};
      rt->sizeDelta = {80.0f, 40.0f};
    }
  kx::Input::PushTouch(1, kx::TouchAction::Down, FingerAt(0));
  engine.Step();
  std::int64_t i = 1;
  for (auto _ : state) {
    kx::Input::PushTouch(1, kx::TouchAction::Move, FingerAt(i++));
    engine.Step();
  }
  kx::Input::PushTouch(1, kx::TouchAction::Up, FingerAt(i));
  engine.Step();
  state.SetItemsProcessed(state.iterations() * kWidgetColumns * kWidgetRows);
}
BENCHMARK(BM_Frame_FourHundredWidgetsFingerMoving)->Unit(benchmark::kMicrosecond);

// The floor: hit-testing the finger against 400 rectangles, topmost first.
void BM_Floor_FourHundredRects(benchmark::State& state) {
  struct R {
    float x0, y0, x1, y1;
  };
  std::vector<R> rects;
  for (int y = 0; y < kWidgetRows; ++y)
    for (int x = 0; x < kWidgetColumns; ++x) {
      const float cx = kScreenW / 2 + (static_cast<float>(x) - 9.5f) * 90.0f;
      const float cy = kScreenH / 2 + (static_cast<float>(y) - 9.5f) * 50.0f;
      rects.push_back({cx - 40, cy - 20, cx + 40, cy + 20});
    }
  std::int64_t i = 1;
  for (auto _ : state) {
    const kx::Vector2 p = FingerAt(i++);
    int hit = -1;
    for (int k = static_cast<int>(rects.size()) - 1; k >= 0; --k) {
      const R& r = rects[static_cast<std::size_t>(k)];
      if (p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1) {
        hit = k;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations() * kWidgetColumns * kWidgetRows);
}
BENCHMARK(BM_Floor_FourHundredRects)->Unit(benchmark::kMicrosecond);

// ----- 10,000 idle objects -------------------------------------------------------------------

void BM_Frame_TenThousandIdleObjects(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  kx::Engine engine(options);
  for (int i = 0; i < kIdleObjects; ++i) kx::GameObject::Create("Obj")->AddComponent<Idle>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kIdleObjects);
}
BENCHMARK(BM_Frame_TenThousandIdleObjects)->Unit(benchmark::kMicrosecond);

// The same idle world with a camera and 1,000 sprites among the objects, its draw lists built every
// frame (as a window run does): the sprites are found and asked for their items.
void BM_Frame_TenThousandObjectsThousandSpritesDrawn(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  kx::EngineOptions options;
  options.randomSeed = 1;
  kx::Engine engine(options);
  kx::GameObject::Create("Camera")->AddComponent<kx::Camera>();
  for (int i = 0; i < kIdleObjects; ++i) {
    kx::GameObject* o = kx::GameObject::Create("Obj");
    o->AddComponent<Idle>();
    if (i % 10 == 0) o->AddComponent<kx::SpriteRenderer>();
  }
  kx::RenderSystem::Current()->SetKeepDrawLists(true);
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * kIdleObjects);
}
BENCHMARK(BM_Frame_TenThousandObjectsThousandSpritesDrawn)->Unit(benchmark::kMicrosecond);

// The floor: one look at each of 10,000 objects' active flags.
void BM_Floor_TenThousandObjects(benchmark::State& state) {
  struct O {
    bool active = true;
    float x = 0, y = 0;
  };
  std::vector<O> objects(kIdleObjects);
  for (auto _ : state) {
    int live = 0;
    for (const O& o : objects) live += o.active ? 1 : 0;
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * kIdleObjects);
}
BENCHMARK(BM_Floor_TenThousandObjects)->Unit(benchmark::kMicrosecond);

// ----- drawing: 300 turned picture sprites on the headless (software) renderer ---------------

// A stage's worth of turning parts and shots, each a picture: what one drawn frame costs.
void BM_Render_ThreeHundredTurnedPictureSprites(benchmark::State& state) {
  kx::Debug::SetEcho(false);
  auto renderer = kx::Renderer::CreateHeadless(1280, 720);
  if (renderer == nullptr) {
    state.SkipWithError("no headless renderer");
    return;
  }
  kx::Camera2D camera;
  camera.orthographicSize = 5.0f;
  kx::DrawList list;
  for (int i = 0; i < 300; ++i) {
    kx::SpriteDraw s;
    s.image = "ItemImage/RewardItem/IT_Nut_001";
    s.center = {-8.0f + static_cast<float>(i % 20) * 0.85f,
                -4.5f + static_cast<float>(i / 20) * 0.65f};
    s.size = {0.8f, 0.8f};
    s.rotation = static_cast<float>(i * 7 % 360);
    list.Add(s);
  }
  for (auto _ : state) renderer->Render(list, camera);
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Render_ThreeHundredTurnedPictureSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

// The render system in a headless engine: drawables gathered per camera and for the overlay,
// cameras by depth with their culling masks and following, sorting layers from the data file,
// and a screenshot of a demo scene document.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/harness.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_content.h"

namespace kx {
namespace {

// Stand-ins for the sprite renderer and the interface's label, as real drawables feed them.
class DemoSprite final : public Component, public Drawable {
 public:
  std::string image;
  RenderColor color;
  Vector2 size{1.0f, 1.0f};
  int sortingOrder = 0;

  void SubmitDraws(DrawList& list, const DrawContext&) override {
    SpriteDraw s;
    s.image = image;
    const Vector3 p = transform()->position();
    const Vector3 scale = transform()->lossyScale();
    s.center = {p.x, p.y};
    s.size = {size.x * scale.x, size.y * scale.y};
    s.rotation = transform()->rotation();
    s.color = color;
    s.sortingOrder = sortingOrder;
    list.Add(s);
  }
};
KX_COMPONENT(DemoSprite, image, color, size, sortingOrder);

class DemoLabel final : public Component, public Drawable {
 public:
  std::string text;
  RenderColor color;
  Vector2 center;
  Vector2 size{400.0f, 60.0f};
  float fontSize = 32.0f;
  int sortingOrder = 0;

  DrawPass drawPass() const override { return DrawPass::Overlay; }
  void SubmitDraws(DrawList& list, const DrawContext&) override {
    TextDraw t;
    t.space = DrawSpace::Screen;
    t.text = text;
    t.center = {center.x, center.y};
    t.size = {size.x, size.y};
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.sortingOrder = sortingOrder;
    list.Add(t);
  }
};
KX_COMPONENT(DemoLabel, text, color, center, size, fontSize, sortingOrder);

// Two machines in the world (one on the "Player" layer), a mini-map camera that sees only that
// layer, and a Korean title over everything.
constexpr const char* kDemoScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      { "type": "Camera", "orthographicSize": 5, "backgroundColor": "#1A1A33" } ] },
  { "name": "MiniMap", "position": [0, 0, -10], "components": [
      { "type": "Camera", "depth": 1, "orthographicSize": 10, "rect": [0.75, 0.75, 0.25, 0.25],
        "cullingMask": ["Player"] } ] },
  { "name": "Mecha", "layer": "Player", "position": [-4, 0], "components": [
      { "type": "DemoSprite", "image": "Units/mecha", "color": [1, 0, 0, 1], "size": [3, 3] } ] },
  { "name": "Enemy", "position": [4, 1], "components": [
      { "type": "DemoSprite", "image": "Units/enemy", "color": [0.2, 0.8, 0.3, 1],
        "size": [2, 2] } ] },
  { "name": "Hidden", "active": false, "components": [
      { "type": "DemoSprite", "color": [1, 1, 1, 1] } ] },
  { "name": "Title", "components": [
      { "type": "DemoLabel", "text": "전투 시작 <color=#FFD700>보상</color>",
        "center": [240, 240], "size": [460, 50], "fontSize": 30, "sortingOrder": 5 } ] },
  { "name": "Under", "components": [
      { "type": "DemoLabel", "text": "아래", "center": [240, 40], "sortingOrder": 1 } ] } ] })";

class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.Write("scenes/Demo.json", kDemoScene);
    render_ = h_.engine().GetSystem<RenderSystem>();
    ASSERT_NE(render_, nullptr);
    render_->SetHeadlessSize(480, 270);
  }

  test::ScratchContent content_;
  test::Harness h_;
  RenderSystem* render_ = nullptr;
};

TEST_F(RenderSystemTest, HeadlessScreenshotOfADemoSceneDocument) {
  ASSERT_TRUE(h_.LoadScene("Demo"));
  const std::filesystem::path png = content_.root() / "demo.png";
  render_->RequestScreenshot(png.string(), 3);
  h_.Step(2);
  EXPECT_FALSE(render_->screenshotResult().has_value());
  EXPECT_EQ(render_->renderer(), nullptr);  // nothing drawn headless until a shot is due
  h_.Step();
  ASSERT_EQ(render_->screenshotResult(), std::optional<bool>(true));

  const test::PngPixels shot(png);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.width(), 480);
  EXPECT_EQ(shot.height(), 270);
  auto pixel = [&](int x, int yUp) { return shot.At(x, yUp); };
  // 27 pixels per unit: the red machine at (-4, 0), the green one at (4, 1), the background.
  EXPECT_EQ(pixel(240 - 4 * 27, 135), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(240 + 4 * 27, 135 + 27), (std::array<int, 3>{51, 204, 77}));
  EXPECT_EQ(pixel(10, 10), (std::array<int, 3>{0x1A, 0x1A, 0x33}));
  // The mini-map (the upper-right quarter, 3.375 pixels per unit, centre (420, 236)) draws the
  // red machine over the main view.
  EXPECT_EQ(pixel(static_cast<int>(420 - 4 * 3.375f), 236), (std::array<int, 3>{255, 0, 0}));
  // Glyphs of the Korean title: bright pixels in its band.
  int bright = 0;
  for (int y = 220; y < 260; ++y)
    for (int x = 20; x < 460; ++x)
      if (pixel(x, y)[0] > 150) ++bright;
  EXPECT_GT(bright, 150);
}

TEST_F(RenderSystemTest, DrawablesAreGatheredPerCameraAndForTheOverlay) {
  ASSERT_TRUE(h_.LoadScene("Demo"));
  h_.Step();
  ASSERT_EQ(render_->drawnCameraCount(), 2u);
  EXPECT_EQ(render_->worldDraws(0).size(), 2u);  // both machines; the inactive one is skipped
  EXPECT_EQ(render_->worldDraws(1).size(), 1u);  // the mini-map's mask: "Player" only
  const DrawList& overlay = render_->overlayDraws();
  ASSERT_EQ(overlay.size(), 2u);
  // "Under" comes later in the hierarchy but has the lower order: it is drawn first.
  EXPECT_EQ(std::get<TextDraw>(overlay.items()[overlay.DrawOrder().front()]).text, "아래");

  // A disabled drawable is no longer asked; a destroyed camera no longer draws.
  h_.Find("Enemy")->GetComponent<DemoSprite>()->SetEnabled(false);
  Object::Destroy(h_.Find("MiniMap"));
  h_.Step();
  EXPECT_EQ(render_->drawnCameraCount(), 1u);
  EXPECT_EQ(render_->worldDraws(0).size(), 1u);
  EXPECT_EQ(Camera::main()->name(), "Main Camera");
}

// The frame's walk over the scenes that the render system once took to find its drawables, kept
// here as the reference: the kept list must give the same lists.
struct WalkedDraws {
  std::vector<std::string> overlay;
  std::vector<std::vector<std::string>> perCamera;
};

std::string Describe(const DrawList::Item& item) {
  return std::visit(
      [](const auto& d) {
        std::string out = std::to_string(d.sortingLayer) + "/" + std::to_string(d.sortingOrder) +
                          " " + std::to_string(d.center.x) + "," + std::to_string(d.center.y);
        if constexpr (requires { d.text; }) out += " text " + d.text;
        if constexpr (requires { d.image; }) out += " image " + d.image;
        return out;
      },
      item);
}

std::vector<std::string> Described(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawList::Item& item : list.items()) out.push_back(Describe(item));
  return out;
}

void Walk(GameObject& object, std::vector<std::pair<Drawable*, int>>& world,
          std::vector<Drawable*>& overlay) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* d = dynamic_cast<Drawable*>(c.get())) {
      if (d->drawPass() == DrawPass::World)
        world.emplace_back(d, object.layer());
      else
        overlay.push_back(d);
    }
  }
  for (std::size_t i = 0; i < object.transform()->childCount(); ++i)
    Walk(*object.transform()->GetChild(i)->gameObject(), world, overlay);
}

WalkedDraws WalkTheScenes() {
  std::vector<std::pair<Drawable*, int>> world;
  std::vector<Drawable*> overlay;
  for (GameObject* root : SceneManager::RootsInSearchOrder()) Walk(*root, world, overlay);
  const RenderPoint screen = RenderSystem::ScreenSize();
  WalkedDraws out;
  for (Camera* camera : Camera::allCameras()) {
    const Camera2D view = camera->view();
    DrawList list;
    for (const auto& [d, layer] : world)
      if (camera->cullingMask.Contains(layer)) d->SubmitDraws(list, {view, screen, 0});
    out.perCamera.push_back(Described(list));
  }
  Camera2D whole;
  whole.screenWidth = static_cast<int>(screen.x);
  whole.screenHeight = static_cast<int>(screen.y);
  whole.position = {0.0f, 0.0f};
  DrawList list;
  for (Drawable* d : overlay) d->SubmitDraws(list, {whole, screen, 0});
  out.overlay = Described(list);
  return out;
}

GameObject* MakeSprite(const std::string& name, Transform* parent, Vector2 at, bool label = false) {
  GameObject* o = GameObject::Create(name);
  auto* s = o->AddComponent<DemoSprite>();
  s->image = name;
  if (label) o->AddComponent<DemoLabel>()->text = name;
  o->transform()->SetParent(parent, false);
  o->transform()->SetLocalPosition({at.x, at.y, 0.0f});
  return o;
}

// Drawables of two scenes and the kept scene, nested, with inactive, disabled and culled ones:
// after each change the frame's lists are the ones the walk over the scenes gives.
TEST_F(RenderSystemTest, KeptDrawableListsMatchTheWalkOverTheScenes) {
  ASSERT_TRUE(h_.LoadScene("Demo"));
  h_.Step();
  render_->SetKeepDrawLists(true);
  GameObject* a = MakeSprite("A", nullptr, {1, 1}, true);
  GameObject* a1 = MakeSprite("A1", a->transform(), {1, 0});
  MakeSprite("A1x", a1->transform(), {0, 1}, true);
  GameObject* a2 = MakeSprite("A2", a->transform(), {2, 0});
  GameObject* b = MakeSprite("B", nullptr, {-1, -1});
  b->SetLayer(LayerMask::NameToLayer("Player"));
  MakeSprite("B1", b->transform(), {0, -1}, true);
  GameObject* kept = MakeSprite("Kept", nullptr, {3, 3}, true);
  Object::DontDestroyOnLoad(kept);
  MakeSprite("KeptChild", kept->transform(), {0, 1});
  GameObject* hud = GameObject::Create("Hud");
  hud->AddComponent<Canvas>();
  for (const char* name : {"Back", "Front"}) {
    GameObject* image = GameObject::Create(name);
    image->AddComponent<Image>();
    image->transform()->SetParent(hud->transform(), false);
  }

  const auto expectSame = [&] {
    const WalkedDraws walked = WalkTheScenes();
    ASSERT_EQ(render_->drawnCameraCount(), walked.perCamera.size());
    for (std::size_t i = 0; i < walked.perCamera.size(); ++i)
      EXPECT_EQ(Described(render_->worldDraws(i)), walked.perCamera[i]) << "camera " << i;
    EXPECT_EQ(Described(render_->overlayDraws()), walked.overlay);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"made in code", [] {}},
      {"sibling order", [&] { a2->transform()->SetAsFirstSibling(); }},
      {"root order", [&] { b->transform()->SetAsFirstSibling(); }},
      {"new parent", [&] { a1->transform()->SetParent(b->transform(), false); }},
      {"deactivated", [&] { b->SetActive(false); }},
      {"activated", [&] { b->SetActive(true); }},
      {"disabled", [&] { a->GetComponent<DemoSprite>()->SetEnabled(false); }},
      {"a drawable added to an earlier object",
       [&] { h_.Find("Enemy")->AddComponent<DemoLabel>()->text = "late"; }},
      {"destroyed", [&] { Object::Destroy(a2); }},
      {"layer", [&] { a->SetLayer(LayerMask::NameToLayer("Player")); }},
      {"interface reordered", [&] { hud->transform()->GetChild(1)->SetAsFirstSibling(); }},
      {"second scene", [&] { ASSERT_TRUE(h_.LoadScene("Demo", LoadSceneMode::Additive)); }},
      {"kept child moved to the front",
       [&] { kept->transform()->GetChild(0)->SetParent(nullptr); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change();
    h_.Step();
    expectSame();
  }
}

TEST_F(RenderSystemTest, CameraFollowsItsTargetKeepingItsDepth) {
  ASSERT_TRUE(h_.LoadScene("Demo"));
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  Transform* target = h_.Find("Mecha")->transform();
  camera->SetFollowTarget(target);  // jumps onto it at once
  EXPECT_EQ(camera->transform()->position(), (Vector3{-4.0f, 0.0f, -10.0f}));

  camera->followSpeed = 0.5f;  // half the remaining distance per frame
  target->SetPosition({4.0f, 8.0f, 0.0f});
  h_.Step();
  EXPECT_EQ(camera->transform()->position(), (Vector3{0.0f, 4.0f, -10.0f}));
  h_.Step();
  EXPECT_EQ(camera->transform()->position(), (Vector3{2.0f, 6.0f, -10.0f}));
  h_.Step(30);
  EXPECT_NEAR(camera->transform()->position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(camera->transform()->position().y, 8.0f, 1e-4f);

  // The target sits in the middle of the screen; screen and world points map both ways.
  const Vector3 screen = camera->WorldToScreenPoint(target->position());
  EXPECT_NEAR(screen.x, 240.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 135.0f, 1e-2f);
  const Vector3 back = camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f});
  EXPECT_NEAR(back.x, 4.0f - 5.0f * 480.0f / 270.0f, 1e-3f);
  EXPECT_NEAR(back.y, 3.0f, 1e-3f);
  EXPECT_NEAR(back.z, 0.0f, 1e-6f);

  // A destroyed target leaves the camera where it is.
  Object::Destroy(target->gameObject());
  h_.Step(2);
  EXPECT_NEAR(camera->transform()->position().x, 4.0f, 1e-4f);
}

TEST(SortingLayers, NamesComeFromTheProjectFile) {
  test::ScratchContent content;
  content.Write("project/sorting_layers.json", R"({ "layers": ["Default", "Map", "Unit", "UI"] })");
  SortingLayers::Reload();
  EXPECT_EQ(SortingLayers::Rank("Map"), 1);
  EXPECT_EQ(SortingLayers::Rank("UI"), 3);
  EXPECT_EQ(SortingLayers::Rank("Nope"), 0);  // unknown: "Default", logged once
  content.Write("project/sorting_layers.json", R"({ "layers": "Map" })");
  SortingLayers::Reload();
  EXPECT_EQ(SortingLayers::Names(), std::vector<std::string>{"Default"});
  SortingLayers::Reload();  // the next user reads the real content again
}

}  // namespace
}  // namespace kx

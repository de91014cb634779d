// The renderer on its headless backend: screenshots, stand-in shapes, sorting, fills, text and
// the camera's mapping between world and screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/debug.h"
#include "engine/io/resources.h"
#include "engine/render/camera_2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

const RenderColor kBackground{0.0f, 0.0f, 0.0f, 1.0f};
const RenderColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
const RenderColor kBlue{0.0f, 0.0f, 1.0f, 1.0f};

bool Near(RenderColor a, RenderColor b) {
  const float e = 1.5f / 255.0f;
  return std::fabs(a.r - b.r) < e && std::fabs(a.g - b.g) < e && std::fabs(a.b - b.b) < e;
}

std::string Show(RenderColor c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A camera over the whole headless frame: 10 world units tall, centred on the origin.
Camera2D CameraFor(const Renderer& renderer) {
  Camera2D camera;
  const RenderPoint size = renderer.OutputSize();
  camera.screenWidth = static_cast<int>(size.x);
  camera.screenHeight = static_cast<int>(size.y);
  camera.orthographicSize = 5.0f;
  camera.backgroundColor = kBackground;
  return camera;
}

RectDraw Rect(RenderPoint center, RenderPoint size, RenderColor color, int layer, int order) {
  RectDraw r;
  r.center = center;
  r.size = size;
  r.color = color;
  r.sortingLayer = layer;
  r.sortingOrder = order;
  return r;
}

// Content in a temporary folder: images the test makes itself, so the renderer loads real PNGs.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = Resources::Root();
    root_ = fs::temp_directory_path() /
            ("kx_render_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "images" / "Units");
    Resources::SetRoot(root_);
    Debug::ClearRecent();
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A 16 x 16 PNG: left half red, right half white.
  void MakeImage(const std::string& relative) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_Rect left{0, 0, 8, 16};
    SDL_Rect right{8, 0, 8, 16};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (root_ / "images" / relative).string().c_str()), 0);
    SDL_FreeSurface(s);
  }

  fs::path root_;
  fs::path oldRoot_;
};

TEST_F(RenderTest, HeadlessScreenshotOfSpritesAndKoreanText) {
  MakeImage("Units/mecha.png");
  auto renderer = Renderer::CreateHeadless(640, 360);
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->backend(), Renderer::Backend::Headless);
  Camera2D camera = CameraFor(*renderer);
  camera.backgroundColor = {0.1f, 0.1f, 0.2f, 1.0f};

  DrawList list;
  SpriteDraw mecha;
  mecha.image = "Units\\mecha";
  mecha.center = {-4.0f, 0.0f};
  mecha.size = {4.0f, 4.0f};
  list.Add(mecha);
  SpriteDraw enemy;  // no such image: a flat circle
  enemy.image = "Units/enemy";
  enemy.fallback = FlatShape::Circle;
  enemy.center = {4.0f, 1.0f};
  enemy.size = {2.0f, 2.0f};
  enemy.color = {0.2f, 0.8f, 0.3f, 1.0f};
  list.Add(enemy);
  TextDraw title;
  title.space = DrawSpace::Screen;
  title.text = "전투 시작 <color=#FFD700>보상</color>";
  title.center = {320.0f, 300.0f};
  title.size = {600.0f, 60.0f};
  title.fontSize = 36.0f;
  title.alignment = TextAnchor::MiddleCenter;
  title.sortingLayer = 1;
  list.Add(title);

  renderer->Render(list, camera);
  const fs::path png = root_ / "shot.png";
  ASSERT_TRUE(renderer->WritePng(png.string()));
  renderer->Present();

  SDL_Surface* shot = IMG_Load(png.string().c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 640);
  EXPECT_EQ(shot->h, 360);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(rgba, nullptr);
  std::set<Uint32> colours;
  int textPixels = 0;  // bright pixels in the title's band, where nothing else is drawn
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = reinterpret_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + x * 4;
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      if (y < 90 && p[0] > 128) ++textPixels;
    }
  }
  SDL_FreeSurface(rgba);
  EXPECT_GT(colours.size(), 10u);  // background, sprite, circle and anti-aliased glyphs
  EXPECT_GT(textPixels, 200);

  // The sprite's image is really there: red on its left half, white on its right.
  const RenderPoint left = camera.WorldToScreenPoint({-5.0f, 0.0f});
  const RenderPoint right = camera.WorldToScreenPoint({-3.0f, 0.0f});
  EXPECT_TRUE(Near(renderer->ReadPixel(int(left.x), int(left.y)), kRed));
  EXPECT_TRUE(Near(renderer->ReadPixel(int(right.x), int(right.y)), {1, 1, 1, 1}));
}

TEST_F(RenderTest, MissingImageIsAFlatShapeInItsColour) {
  auto renderer = Renderer::CreateHeadless(200, 200);
  ASSERT_NE(renderer, nullptr);
  const Camera2D camera = CameraFor(*renderer);  // 20 pixels per unit
  const RenderColor colour{0.2f, 0.6f, 1.0f, 1.0f};
  DrawList list;
  SpriteDraw circle;
  circle.image = "Units/nothing";
  circle.fallback = FlatShape::Circle;
  circle.center = {-2.5f, 0.0f};
  circle.size = {4.0f, 4.0f};
  circle.color = colour;
  list.Add(circle);
  SpriteDraw box = circle;
  box.fallback = FlatShape::Rectangle;
  box.center = {2.5f, 0.0f};
  list.Add(box);
  for (int frame = 0; frame < 2; ++frame) {
    renderer->Render(list, camera);
    renderer->Present();
  }
  auto at = [&](float x, float y) {
    const RenderPoint p = camera.WorldToScreenPoint({x, y});
    return renderer->ReadPixel(int(p.x), int(p.y));
  };
  EXPECT_TRUE(Near(at(-2.5f, 0.0f), colour)) << Show(at(-2.5f, 0.0f));
  EXPECT_TRUE(Near(at(-4.2f, 1.7f), kBackground));  // in the circle's box, outside the circle
  EXPECT_TRUE(Near(at(2.5f, 0.0f), colour));
  EXPECT_TRUE(Near(at(0.8f, 1.8f), colour));  // the rectangle's corner
  EXPECT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_TRUE(Debug::HasLine("Image not found: images/Units/nothing.png (drawn as a flat shape)"));
}

TEST_F(RenderTest, SortingLayerThenOrderThenSubmission) {
  struct Case {
    int redLayer, redOrder, blueLayer, blueOrder;
    RenderColor top;
  };
  // Red is always submitted first.
  const Case cases[] = {
      {0, 0, 0, 0, kBlue},    // same keys: the later submission is on top
      {0, 5, 0, 1, kRed},     // higher order on top
      {1, 0, 0, 9, kRed},     // the layer beats the order
      {-1, 3, 0, -3, kBlue},  // ranks may be negative
  };
  auto renderer = Renderer::CreateHeadless(100, 100);
  ASSERT_NE(renderer, nullptr);
  const Camera2D camera = CameraFor(*renderer);
  for (const Case& c : cases) {
    DrawList list;
    list.Add(Rect({-0.5f, 0.0f}, {4.0f, 4.0f}, kRed, c.redLayer, c.redOrder));
    list.Add(Rect({0.5f, 0.0f}, {4.0f, 4.0f}, kBlue, c.blueLayer, c.blueOrder));
    renderer->Render(list, camera);
    EXPECT_TRUE(Near(renderer->ReadPixel(50, 50), c.top))
        << c.redLayer << "/" << c.redOrder << " vs " << c.blueLayer << "/" << c.blueOrder;
    EXPECT_TRUE(Near(renderer->ReadPixel(30, 50), kRed));  // only red reaches here
  }
}

TEST_F(RenderTest, FilledImagesDrawOnlyTheirPart) {
  auto renderer = Renderer::CreateHeadless(100, 100);
  ASSERT_NE(renderer, nullptr);
  Camera2D camera = CameraFor(*renderer);
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    RenderPoint filled;  // screen points in an 80 x 80 image centred on (50, 50)
    RenderPoint empty;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.5f, {30, 50}, {70, 50}},
      {FillMethod::Horizontal, 1, true, 0.25f, {85, 50}, {60, 50}},
      {FillMethod::Vertical, 0, true, 0.5f, {50, 30}, {50, 70}},
      {FillMethod::Vertical, 1, true, 0.5f, {50, 70}, {50, 30}},
      // From the top, a quarter turn clockwise: the upper-right quarter.
      {FillMethod::Radial360, 2, true, 0.25f, {70, 75}, {30, 75}},
      {FillMethod::Radial360, 2, false, 0.25f, {30, 75}, {70, 75}},
      // From the bottom, three quarters clockwise: all but the lower-right quarter.
      {FillMethod::Radial360, 0, true, 0.75f, {70, 75}, {70, 25}},
      // About the lower-left corner, half of the quarter turn: clockwise from the left edge (the
      // upper-left triangle), counter-clockwise from the bottom edge (the lower-right one).
      {FillMethod::Radial90, 0, true, 0.5f, {25, 70}, {70, 25}},
      {FillMethod::Radial90, 0, false, 0.5f, {70, 25}, {25, 70}},
      // About the upper-right corner, counter-clockwise from the top edge: a thin wedge under it.
      {FillMethod::Radial90, 2, false, 0.25f, {30, 85}, {85, 30}},
      // About the bottom edge's middle clockwise, and the top edge's: the left, the right half.
      {FillMethod::Radial180, 0, true, 0.5f, {30, 50}, {70, 50}},
      {FillMethod::Radial180, 2, true, 0.5f, {70, 50}, {30, 50}},
  };
  for (const Case& c : cases) {
    DrawList list;
    SpriteDraw bar;
    bar.space = DrawSpace::Screen;
    bar.center = {50.0f, 50.0f};
    bar.size = {80.0f, 80.0f};
    bar.color = kRed;
    bar.filled = true;
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.fillClockwise = c.clockwise;
    bar.fillAmount = c.amount;
    list.Add(bar);
    renderer->Render(list, camera);
    const std::string what = std::to_string(int(c.method)) + "/" + std::to_string(c.origin) + "/" +
                             std::to_string(c.clockwise) + "/" + std::to_string(c.amount);
    EXPECT_TRUE(Near(renderer->ReadPixel(int(c.filled.x), int(c.filled.y)), kRed)) << what;
    EXPECT_TRUE(Near(renderer->ReadPixel(int(c.empty.x), int(c.empty.y)), kBackground)) << what;
  }
}

TEST_F(RenderTest, HitFlashTurnsTheSpriteWhite) {
  MakeImage("Units/part.png");
  auto renderer = Renderer::CreateHeadless(100, 100);
  ASSERT_NE(renderer, nullptr);
  const Camera2D camera = CameraFor(*renderer);
  struct Case {
    float amount;
    RenderColor left;  // the image's red half
  };
  const Case cases[] = {{0.0f, kRed}, {1.0f, {1, 1, 1, 1}}, {0.5f, {1, 0.5f, 0.5f, 1}}};
  for (const Case& c : cases) {
    DrawList list;
    SpriteDraw part;
    part.image = "Units/part";
    part.size = {8.0f, 8.0f};
    part.flashAmount = c.amount;
    list.Add(part);
    SpriteDraw flat = part;  // a stand-in flashes too
    flat.image = "";
    flat.center = {0.0f, -4.5f};
    flat.size = {2.0f, 1.0f};
    flat.color = kBlue;
    list.Add(flat);
    renderer->Render(list, camera);
    const RenderColor left = renderer->ReadPixel(30, 50);
    EXPECT_NEAR(left.g, c.left.g, 2.5f / 255.0f) << c.amount;
    EXPECT_NEAR(left.b, c.left.b, 2.5f / 255.0f) << c.amount;
    EXPECT_NEAR(renderer->ReadPixel(50, 3).r, c.amount, 2.5f / 255.0f);
    EXPECT_TRUE(Near(renderer->ReadPixel(3, 50), kBackground));  // outside the sprite
  }
}

TEST_F(RenderTest, ASpriteFarLargerThanTheScreenKeepsItsImageStraight) {
  // A zoomed-in background: the image's red/white edge, at world x 0.5 (screen x 55), must run
  // down the screen in one column, and the tint of one draw must not stay on the image.
  MakeImage("Units/wide.png");
  auto renderer = Renderer::CreateHeadless(100, 100);
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  SpriteDraw big;
  big.image = "Units/wide";
  big.center = {0.5f, 0.0f};
  big.size = {400.0f, 400.0f};
  big.color = {1.0f, 1.0f, 1.0f, 1.0f};
  list.Add(big);
  SpriteDraw tinted = big;
  tinted.center = {0.0f, -4.0f};
  tinted.size = {2.0f, 1.0f};
  tinted.color = {0.5f, 0.5f, 0.5f, 1.0f};
  list.Add(tinted);
  renderer->Render(list, CameraFor(*renderer));
  for (int y : {25, 50, 80, 95}) {
    EXPECT_TRUE(Near(renderer->ReadPixel(52, y), kRed))
        << y << " " << Show(renderer->ReadPixel(52, y));
    EXPECT_TRUE(Near(renderer->ReadPixel(58, y), RenderColor{1, 1, 1, 1})) << y;
  }
  EXPECT_NEAR(renderer->ReadPixel(45, 10).g, 0.0f, 2.5f / 255.0f);  // the small one, half red
  EXPECT_NEAR(renderer->ReadPixel(45, 10).r, 0.5f, 2.5f / 255.0f);

  DrawList again;
  again.Add(big);
  renderer->Render(again, CameraFor(*renderer));
  EXPECT_TRUE(Near(renderer->ReadPixel(52, 50), kRed)) << "no tint left on the image";
}

TEST(Camera2D, WorldToScreenRoundTrip) {
  Camera2D camera;
  camera.position = {3.0f, -2.0f};
  camera.orthographicSize = 6.0f;
  camera.screenWidth = 1280;
  camera.screenHeight = 720;
  EXPECT_EQ(camera.WorldToScreenPoint({3.0f, -2.0f}), (RenderPoint{640.0f, 360.0f}));
  EXPECT_EQ(camera.WorldToScreenPoint({3.0f, 4.0f}), (RenderPoint{640.0f, 720.0f}));  // top edge
  EXPECT_FLOAT_EQ(camera.ViewBounds().width, 12.0f * 1280.0f / 720.0f);
  Camera2D miniMap = camera;  // the upper-right quarter of the screen
  miniMap.rect = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(miniMap.WorldToScreenPoint({3.0f, -2.0f}), (RenderPoint{960.0f, 540.0f}));
  for (const Camera2D& cam : {camera, miniMap}) {
    for (const RenderPoint p :
         {RenderPoint{0, 0}, RenderPoint{-7.5f, 2.25f}, RenderPoint{12, -9}}) {
      const RenderPoint back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-4f);
      EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
  }
  EXPECT_TRUE(camera.IsVisible({8.0f, 0.0f}, {20.0f, 1.0f}));  // reaches in from the right
  EXPECT_FALSE(camera.IsVisible({14.0f, 0.0f}, {20.0f, 1.0f}));
}

TEST(RichText, ColourTagsMakeRuns) {
  const RenderColor white{1, 1, 1, 0.5f};
  const auto runs =
      RichText::Parse("a<color=#FF0000>b<color=blue>c</color>d</color><b>e</b>", white, true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].color, white);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (RenderColor{1, 0, 0, 0.5f}));  // the label's alpha still fades it
  EXPECT_EQ(runs[2].color, (RenderColor{0, 0, 1, 0.5f}));
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].color, (RenderColor{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[4].text, "e");  // other tags are not drawn
  EXPECT_EQ(runs[4].color, white);
  // An unknown colour keeps the outer one; a stray close does not pop the base colour.
  const auto odd = RichText::Parse("<color=#GG0000>x</color></color>y", white, true);
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0].color, white);
  EXPECT_EQ(odd[1].color, white);
  EXPECT_EQ(RichText::Parse("<color=red>x</color>", white, false)[0].text, "<color=red>x</color>");
}

TEST_F(RenderTest, TextIsDrawnInItsTagColoursAndWraps) {
  auto renderer = Renderer::CreateHeadless(200, 100);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->text().available()) << "NanumGothic is missing (fonts-nanum)";
  DrawList list;
  TextDraw label;
  label.space = DrawSpace::Screen;
  label.text = "<color=#FF0000>가가</color><color=#00FF00>나나</color>";
  label.center = {100.0f, 50.0f};
  label.size = {200.0f, 100.0f};
  label.fontSize = 40.0f;
  label.alignment = TextAnchor::MiddleCenter;
  list.Add(label);
  renderer->Render(list, CameraFor(*renderer));
  int red = 0;
  int green = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const RenderColor c = renderer->ReadPixel(x, y);
      if (c.r > 0.8f && c.g < 0.2f) red += x < 100 ? 1 : -1000;
      if (c.g > 0.8f && c.r < 0.2f) green += x >= 100 ? 1 : -1000;
    }
  }
  EXPECT_GT(red, 50);    // red glyphs, all of them left of the middle
  EXPECT_GT(green, 50);  // green glyphs, all right of it

  TextRenderer& text = renderer->text();
  const RenderPoint one = text.Measure("전투 시작 전투 시작", 20.0f, true, 0.0f);
  const RenderPoint wrapped = text.Measure("전투 시작 전투 시작", 20.0f, true, one.x * 0.6f);
  EXPECT_NEAR(wrapped.y, 2.0f * one.y, 0.5f);
  EXPECT_LT(wrapped.x, one.x);
  EXPECT_EQ(text.Measure("a\nb\nc", 20.0f, true, 0.0f).y, 3.0f * one.y);
}

TEST_F(RenderTest, ACaretIsDrawnRightAfterTheLastCharacterOrAtTheStartOfAnEmptyLine) {
  auto renderer = Renderer::CreateHeadless(200, 100);
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->text().available()) << "NanumGothic is missing (fonts-nanum)";
  TextDraw label;
  label.space = DrawSpace::Screen;
  label.center = {100.0f, 50.0f};
  label.size = {200.0f, 100.0f};
  label.fontSize = 40.0f;
  label.alignment = TextAnchor::MiddleLeft;
  label.color = kRed;
  label.caretWidth = 4.0f;
  // Red pixels in the column band [x0, x1) along the middle row.
  auto redIn = [&](int x0, int x1) {
    int red = 0;
    for (int x = x0; x < x1; ++x) red += Near(renderer->ReadPixel(x, 50), kRed) ? 1 : 0;
    return red;
  };
  const struct {
    const char* text;
    float caret;
  } cases[] = {{"", 4.0f}, {"가나", 4.0f}, {"가나 ", 4.0f}, {"가나", 0.0f}};
  for (const auto& c : cases) {
    label.text = c.text;
    label.caretWidth = c.caret;
    DrawList list;
    list.Add(label);
    renderer->Render(list, CameraFor(*renderer));
    const std::string shown = c.text;
    const int end = static_cast<int>(renderer->text().Measure(shown + ".", 40.0f, true, 0.0f).x -
                                     renderer->text().Measure(".", 40.0f, true, 0.0f).x);
    EXPECT_EQ(redIn(end, end + 4), c.caret > 0.0f ? 4 : 0) << c.text << " " << c.caret;
    EXPECT_EQ(redIn(end + 6, 200), 0) << c.text;  // nothing past the caret
  }
}

TEST_F(RenderTest, MissingFontLogsOnceAndDrawsNoText) {
  auto renderer = Renderer::CreateHeadless(64, 64);
  ASSERT_NE(renderer, nullptr);
  renderer->text().SetFontPath((root_ / "no-font.ttf").string());
  DrawList list;
  TextDraw label;
  label.space = DrawSpace::Screen;
  label.text = "텍스트";
  label.center = {32.0f, 32.0f};
  label.size = {64.0f, 64.0f};
  list.Add(label);
  list.Add(Rect({0.0f, 0.0f}, {1.0f, 1.0f}, kRed, 0, 0));
  for (int i = 0; i < 3; ++i) renderer->Render(list, CameraFor(*renderer));
  EXPECT_EQ(Debug::RecentLines().size(), 1u);
  EXPECT_TRUE(Near(renderer->ReadPixel(32, 32), kRed));  // the rest of the frame still draws
}

// The window backend under SDL's dummy video driver: no display needed, same drawing path.
TEST_F(RenderTest, WindowBackendOpensAtThePhoneAspect) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto renderer = Renderer::CreateWindow("kxm test");
  if (renderer == nullptr) GTEST_SKIP() << "no dummy video driver in this SDL build";
  EXPECT_EQ(renderer->backend(), Renderer::Backend::Window);
  EXPECT_EQ(renderer->OutputSize(), (RenderPoint{1280.0f, 720.0f}));
  DrawList list;
  list.Add(Rect({0.0f, 0.0f}, {2.0f, 2.0f}, kRed, 0, 0));
  renderer->Render(list, CameraFor(*renderer));
  EXPECT_TRUE(Near(renderer->ReadPixel(640, 360), kRed));
  EXPECT_TRUE(renderer->WritePng((root_ / "window.png").string()));
  renderer->Present();
}

}  // namespace
}  // namespace kx

// The interface in the render system's overlay pass: a canvas document drawn over a sprite in a
// headless screenshot (fills, Korean rich text, a pressed button, a faded group, a mask), and
// document tweens fading the widgets.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/scratch_content.h"

namespace kx {
namespace {

// A 480 x 270 screen: the canvas's scaler halves its 960 x 540 units into pixels. A blue sprite
// fills the whole view, so every interface pixel checked lies over it.
constexpr const char* kDemoScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      { "type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0] } ] },
  { "name": "Ground", "components": [
      { "type": "SpriteRenderer", "color": [0, 0, 1], "size": [20, 12] } ] },
  { "name": "Canvas", "components": [
      { "type": "Canvas", "sortingOrder": 10 },
      { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
        "referenceResolution": [960, 540], "matchWidthOrHeight": 1 } ],
    "children": [
      { "name": "Gauge", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 300], "sizeDelta": [400, 100] },
          { "type": "Image", "color": [1, 0, 0], "imageType": "Filled",
            "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.5 } ] },
      { "name": "Title", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [0, 420], "sizeDelta": [960, 100] },
          { "type": "Text", "text": "전투 <color=#FF0000>시작</color>", "fontSize": 60,
            "alignment": "MiddleCenter", "color": [1, 1, 1] } ] },
      { "name": "Play", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [600, 100], "sizeDelta": [200, 100] },
          { "type": "Image", "sprite": "UI/missing_button", "color": [0, 1, 0] },
          { "type": "Button" } ] },
      { "name": "Faded", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 50], "sizeDelta": [200, 100] },
          { "type": "CanvasGroup", "alpha": 0 } ],
        "children": [
          { "name": "Panel", "components": [ { "type": "Image", "color": [1, 1, 1] } ] } ] },
      { "name": "Viewport", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [600, 300], "sizeDelta": [200, 100] },
          { "type": "RectMask2D" } ],
        "children": [
          { "name": "Content", "components": [
              { "type": "RectTransform", "anchoredPosition": [100, 0],
                "sizeDelta": [400, 200] },
              { "type": "Image", "color": [1, 1, 0] } ] } ] } ] } ] })";

using Rgb = std::array<int, 3>;
constexpr Rgb kBlue{0, 0, 255};

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.Write("scenes/UiDemo.json", kDemoScene);
    render_ = h_.engine().GetSystem<RenderSystem>();
    ASSERT_NE(render_, nullptr);
    render_->SetHeadlessSize(480, 270);
  }

  // The drawn frame's pixel at a screen point (origin bottom-left).
  Rgb Pixel(int x, int y) {
    const RenderColor c = render_->renderer()->ReadPixel(x, y);
    return {RenderColor::Byte(c.r), RenderColor::Byte(c.g), RenderColor::Byte(c.b)};
  }

  test::ScratchContent content_;
  test::Harness h_;
  test::TouchDriver touch_{h_};
  RenderSystem* render_ = nullptr;
};

TEST_F(UiRenderTest, HeadlessScreenshotDrawsTheCanvasOverTheWorld) {
  ASSERT_TRUE(h_.LoadScene("UiDemo"));
  const std::filesystem::path png = content_.root() / "ui.png";
  render_->RequestScreenshot(png.string(), 2);
  h_.Step(2);
  ASSERT_EQ(render_->screenshotResult(), std::optional<bool>(true));
  ASSERT_GT(std::filesystem::file_size(png), 0u);

  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 480);
  EXPECT_EQ(shot->h, 270);
  auto pixel = [&](int x, int yUp) {
    const auto* p =
        static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - yUp) * shot->pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
  };
  // The gauge covers screen (50, 150) to (250, 200); its half fill only the left half.
  EXPECT_EQ(pixel(60, 175), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(140, 175), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(160, 175), kBlue);
  EXPECT_EQ(pixel(240, 175), kBlue);
  // The button whose image file is missing: a flat green rectangle over the sprite.
  EXPECT_EQ(pixel(350, 75), (Rgb{0, 255, 0}));
  // The group at alpha 0 hides its panel: the sprite shows through.
  EXPECT_EQ(pixel(100, 50), kBlue);
  // The mask cuts the yellow content (screen 300..500 x 125..225) to (300, 150)..(400, 200).
  EXPECT_EQ(pixel(350, 175), (Rgb{255, 255, 0}));
  EXPECT_EQ(pixel(420, 175), kBlue);
  EXPECT_EQ(pixel(350, 140), kBlue);
  // The Korean title (screen y 210..260): white glyphs and red ones from the colour tag.
  int white = 0;
  int red = 0;
  for (int y = 210; y < 260; ++y) {
    for (int x = 0; x < 480; ++x) {
      const Rgb p = pixel(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++red;
    }
  }
  EXPECT_GT(white, 80);
  EXPECT_GT(red, 80);
  SDL_FreeSurface(shot);
}

TEST_F(UiRenderTest, PressedAndDarkenedButtonsAreTintedAndHiddenWidgetsAreLeftOut) {
  ASSERT_TRUE(h_.LoadScene("UiDemo"));
  render_->SetDrawHeadless(true);
  h_.Step();
  // Three images and the label draw; the faded panel adds nothing.
  EXPECT_EQ(render_->overlayDraws().size(), 4u);
  const Rgb green = Pixel(350, 75);
  EXPECT_EQ(green, (Rgb{0, 255, 0}));

  touch_.Down({350, 75});
  h_.Step();
  const Rgb pressed = Pixel(350, 75);
  EXPECT_EQ(pressed[0], 0);
  EXPECT_NEAR(pressed[1], 255 * 0.78, 2);
  touch_.Up({350, 75});
  h_.Step();
  EXPECT_EQ(Pixel(350, 75), green);

  // A material darkens by its tint; taking it off gives the normal look back.
  content_.Write("materials/HalfDark.json",
                 R"({ "name": "HalfDark", "floats": { "_Tint": 0.5 } })");
  Image* play = h_.Find("Canvas/Play")->GetComponent<Image>();
  play->material = "HalfDark";
  h_.Step();
  EXPECT_NEAR(Pixel(350, 75)[1], 255 * 0.5, 2);
  play->material.clear();
  h_.Step();
  EXPECT_EQ(Pixel(350, 75), green);

  // The group fading in shows the panel; switching the canvas off hides everything on it.
  h_.Find("Canvas/Faded")->GetComponent<CanvasGroup>()->alpha = 1.0f;
  h_.Step();
  EXPECT_EQ(Pixel(100, 50), (Rgb{255, 255, 255}));
  h_.Find("Canvas")->GetComponent<Canvas>()->SetEnabled(false);
  h_.Step();
  EXPECT_EQ(render_->overlayDraws().size(), 0u);
  EXPECT_EQ(Pixel(100, 50), kBlue);
}

TEST(UiTweens, DocumentTweensFadeAndColourTheWidgets) {
  test::ScratchContent content;
  content.Write("scenes/Fades.json", R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Icon", "components": [
          { "type": "Image", "color": [1, 1, 1, 1] },
          { "type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0,
            "duration": 0.5, "easeType": "Linear" } ] },
      { "name": "Label", "components": [
          { "type": "Text", "text": "보상" },
          { "type": "TweenAnimation", "animationType": "Color", "endValueColor": [1, 0, 0, 1],
            "duration": 0.5, "easeType": "Linear" } ] },
      { "name": "Popup", "components": [
          { "type": "RectTransform" }, { "type": "CanvasGroup" },
          { "type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0.25,
            "duration": 0.5, "easeType": "Linear" } ] } ] } ] })");
  test::Harness h;
  ASSERT_TRUE(h.LoadScene("Fades"));
  Image* icon = h.Find("Canvas/Icon")->GetComponent<Image>();
  Text* label = h.Find("Canvas/Label")->GetComponent<Text>();
  CanvasGroup* popup = h.Find("Canvas/Popup")->GetComponent<CanvasGroup>();
  h.Step(16);  // about half way
  EXPECT_GT(icon->color.a, 0.3f);
  EXPECT_LT(icon->color.a, 0.7f);
  h.Step(20);
  EXPECT_EQ(icon->color.a, 0.0f);
  EXPECT_EQ(icon->effectiveAlpha(), 0.0f);
  EXPECT_EQ(label->color, Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(popup->alpha, 0.25f);
  EXPECT_FALSE(h.HasLine("Icon: TweenAnimation finds no colour to animate"));
}

}  // namespace
}  // namespace kx

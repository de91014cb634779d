// A label in the world: drawn through the camera at its object, one line of its size, and
// nothing for an empty text.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "tests/support/harness.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_content.h"

namespace kx {
namespace {

constexpr const char* kLabelScene = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10], "components": [
      { "type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000" } ] },
  { "name": "Tile", "position": [4, 2], "components": [
      { "type": "TextMesh", "text": "00:30", "characterSize": 1, "color": [1, 1, 1, 1] } ] } ] })";

// Bright pixels in the box of half-size `half` pixels about (x, y) (y up).
int Bright(const test::PngPixels& shot, int x, int y, int half) {
  int n = 0;
  for (int py = y - half; py <= y + half; ++py)
    for (int px = x - half; px <= x + half; ++px)
      if (shot.At(px, py)[0] > 150) ++n;
  return n;
}

TEST(TextMesh, DrawsItsTextInTheWorldAtItsObject) {
  test::ScratchContent content;
  content.Write("scenes/Label.json", kLabelScene);
  test::Harness h;
  auto* render = h.engine().GetSystem<RenderSystem>();
  ASSERT_NE(render, nullptr);
  render->SetHeadlessSize(480, 270);
  ASSERT_TRUE(h.LoadScene("Label"));
  const std::filesystem::path first = content.root() / "label.png";
  render->RequestScreenshot(first.string(), Time::frameCount() + 1);
  h.Step();
  ASSERT_EQ(render->screenshotResult(), std::optional<bool>(true));
  const test::PngPixels shot(first);
  ASSERT_TRUE(shot.loaded());
  // 27 pixels per unit: the label's line is 27 pixels high about (240 + 4 * 27, 135 + 2 * 27).
  EXPECT_GT(Bright(shot, 240 + 4 * 27, 135 + 2 * 27, 13), 30);
  EXPECT_EQ(Bright(shot, 240 - 4 * 27, 135 - 2 * 27, 13), 0);

  h.Find("Tile")->GetComponent<TextMesh>()->text = "";
  const std::filesystem::path second = content.root() / "empty.png";
  render->RequestScreenshot(second.string(), Time::frameCount() + 1);
  h.Step();
  ASSERT_EQ(render->screenshotResult(), std::optional<bool>(true));
  const test::PngPixels empty(second);
  ASSERT_TRUE(empty.loaded());
  EXPECT_EQ(Bright(empty, 240 + 4 * 27, 135 + 2 * 27, 13), 0);
}

}  // namespace
}  // namespace kx

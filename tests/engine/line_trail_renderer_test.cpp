// Line and trail renderers: their points as plain data in a headless engine, the quads they hand
// the world pass, and a screenshot of both.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "engine/anim/line_renderer.h"
#include "engine/anim/trail_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "tests/support/harness.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_content.h"

namespace kx {
namespace {

class LineTrailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_ = h_.engine().GetSystem<RenderSystem>();
    ASSERT_NE(render_, nullptr);
    render_->SetHeadlessSize(480, 270);  // 27 pixels per unit with the camera below
    render_->SetKeepDrawLists(true);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }

  std::vector<RectDraw> Quads() const {
    std::vector<RectDraw> out;
    for (const DrawList::Item& item : render_->worldDraws(0).items())
      if (const auto* r = std::get_if<RectDraw>(&item)) out.push_back(*r);
    return out;
  }

  test::ScratchContent content_;
  test::Harness h_;
  RenderSystem* render_ = nullptr;
};

TEST_F(LineTrailTest, ALineKeepsItsPointsAndDrawsOneQuadPerSegmentWhileEnabled) {
  LineRenderer* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);  // a new line has two points

  line->SetPositionCount(3);
  line->SetPosition(0, {0.0f, 0.0f, 0.0f});
  line->SetPosition(1, {2.0f, 0.0f, 0.0f});
  line->SetPosition(2, {2.0f, 3.0f, 0.0f});
  line->SetPosition(3, {9.0f, 9.0f, 0.0f});  // no such point: nothing changes
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), (Vector3{2.0f, 3.0f, 0.0f}));
  EXPECT_EQ(line->GetPosition(3), Vector3{});
  line->startWidth = 0.0f;
  line->endWidth = 1.0f;
  line->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
  line->endColor = {0.0f, 0.0f, 1.0f, 1.0f};
  line->sortingOrder = 7;
  h_.Step();

  std::vector<RectDraw> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  // The first segment is 2 of 5 units long: its middle lies at 1/5 of the line.
  EXPECT_EQ(quads[0].center, (RenderPoint{1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(quads[0].size.x, 2.0f);
  EXPECT_FLOAT_EQ(quads[0].size.y, 0.2f);
  EXPECT_FLOAT_EQ(quads[0].rotation, 0.0f);
  EXPECT_FLOAT_EQ(quads[0].color.r, 0.8f);
  EXPECT_EQ(quads[0].sortingOrder, 7);
  EXPECT_EQ(quads[0].sortingLayer, SortingLayers::Rank("Default"));
  EXPECT_EQ(quads[1].center, (RenderPoint{2.0f, 1.5f}));
  EXPECT_FLOAT_EQ(quads[1].size.x, 3.0f);
  EXPECT_FLOAT_EQ(quads[1].size.y, 0.7f);
  EXPECT_FLOAT_EQ(quads[1].rotation, 90.0f);

  // Local points follow the object.
  line->useWorldSpace = false;
  line->transform()->SetPosition({1.0f, 1.0f, 0.0f});
  line->transform()->SetRotation(90.0f);
  h_.Step();
  quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[0].center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(quads[0].center.y, 2.0f, 1e-5f);

  // Switched off it keeps its points and draws nothing; all points in one place draw nothing.
  line->SetEnabled(false);
  h_.Step();
  EXPECT_TRUE(Quads().empty());
  EXPECT_EQ(line->GetPosition(1), (Vector3{2.0f, 0.0f, 0.0f}));
  line->SetEnabled(true);
  line->SetPositions({{4.0f, 4.0f, 0.0f}, {4.0f, 4.0f, 0.0f}});
  h_.Step();
  EXPECT_TRUE(Quads().empty());
  EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(LineTrailTest, ATrailLaysPointsAsItsObjectMovesAndTheyAgeOut) {
  GameObject* tracer = GameObject::Create("Tracer");
  TrailRenderer* trail = tracer->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.5f;

  // Moving 1 unit a frame: one point per frame, at the positions the frames ended at.
  for (int frame = 0; frame < 10; ++frame) {
    tracer->transform()->SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
    h_.Step();
  }
  ASSERT_EQ(trail->positionCount(), 10);
  EXPECT_EQ(trail->GetPosition(0), Vector3{});
  EXPECT_EQ(trail->GetPosition(9), (Vector3{9.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Quads().size(), 9u);  // back from the object through every point

  // Less than minVertexDistance adds nothing.
  tracer->transform()->SetPosition({9.25f, 0.0f, 0.0f});
  h_.Step();
  EXPECT_EQ(trail->positionCount(), 10);

  // Each point lives 0.5 s: 30 frames after the first the oldest ones are gone.
  tracer->transform()->SetPosition({20.0f, 0.0f, 0.0f});
  h_.Step(20);  // frame 31: the points of frames 1 and 2 have lived 30 and 29 frames
  EXPECT_EQ(trail->positionCount(), 10);
  EXPECT_EQ(trail->GetPosition(0), (Vector3{1.0f, 0.0f, 0.0f}));

  // Not emitting: no new points, the old ones run out.
  trail->emitting = false;
  tracer->transform()->SetPosition({30.0f, 0.0f, 0.0f});
  h_.Step(30);
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(LineTrailTest, ClearEmptiesATrailThatOutlivesSwitchingItsObjectOff) {
  GameObject* tracer = GameObject::Create("Tracer");
  TrailRenderer* trail = tracer->AddComponent<TrailRenderer>();
  trail->time = 10.0f;
  for (int frame = 0; frame < 4; ++frame) {
    tracer->transform()->SetPosition({0.0f, static_cast<float>(frame), 0.0f});
    h_.Step();
  }
  ASSERT_EQ(trail->positionCount(), 4);

  // A pooled tracer goes off and comes back elsewhere still holding its old points.
  tracer->SetActive(false);
  tracer->transform()->SetPosition({-5.0f, -5.0f, 0.0f});
  h_.Step();
  tracer->SetActive(true);
  EXPECT_EQ(trail->positionCount(), 4);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  h_.Step();
  ASSERT_EQ(trail->positionCount(), 1);
  EXPECT_EQ(trail->GetPosition(0), (Vector3{-5.0f, -5.0f, 0.0f}));
}

TEST_F(LineTrailTest, HeadlessScreenshotOfALineAndATrail) {
  LineRenderer* line = GameObject::Create("Beam")->AddComponent<LineRenderer>();
  line->SetPositions({{-6.0f, 2.0f, 0.0f}, {6.0f, 2.0f, 0.0f}});
  line->SetWidth(0.4f);
  line->startColor = line->endColor = {1.0f, 0.0f, 0.0f, 1.0f};

  GameObject* tracer = GameObject::Create("Tracer");
  TrailRenderer* trail = tracer->AddComponent<TrailRenderer>();
  trail->startWidth = trail->endWidth = 0.4f;
  trail->startColor = trail->endColor = {0.0f, 0.0f, 1.0f, 1.0f};
  for (int frame = 0; frame <= 6; ++frame) {
    tracer->transform()->SetPosition({-3.0f + static_cast<float>(frame), -2.0f, 0.0f});
    h_.Step();
  }

  const std::filesystem::path png = content_.root() / "lines.png";
  render_->RequestScreenshot(png.string(), Time::frameCount() + 1);
  h_.Step();
  ASSERT_EQ(render_->screenshotResult(), std::optional<bool>(true));

  const test::PngPixels shot(png);
  ASSERT_TRUE(shot.loaded());
  auto pixel = [&](float worldX, float worldY) {  // 27 pixels per unit about the centre
    return shot.At(static_cast<int>(240 + worldX * 27), static_cast<int>(135 + worldY * 27));
  };
  EXPECT_EQ(pixel(-5.0f, 2.0f), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(5.0f, 2.0f), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(0.0f, 2.5f), (std::array<int, 3>{0, 0, 0}));  // beyond the line's width
  EXPECT_EQ(pixel(-2.5f, -2.0f), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(pixel(2.5f, -2.0f), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(pixel(4.0f, -2.0f), (std::array<int, 3>{0, 0, 0}));  // ahead of the tracer
}

}  // namespace
}  // namespace kx

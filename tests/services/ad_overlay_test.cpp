// The advert overlay: while an advert plays, a dark veil with "AD" and the seconds left covers
// the world and the whole interface; it goes away when the advert ends.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/first_ad_network.h"
#include "services/ads/second_ad_network.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace kx::svc {
namespace {

// A white full-screen image on a canvas drawn above every other one.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 32000 } ],
    "children": [
      { "name": "Cover", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0] },
          { "type": "Image", "color": [1, 1, 1] } ] } ] } ] })";

std::vector<std::string> Texts(const kx::DrawList& list) {
  std::vector<std::string> texts;
  for (const std::size_t i : list.DrawOrder())
    if (const auto* t = std::get_if<kx::TextDraw>(&list.items()[i])) texts.push_back(t->text);
  return texts;
}

TEST(AdOverlay, VeilsTheScreenWithTheCountdownWhileAnAdvertShows) {
  kx::test::ScratchContent content;
  content.Write("scenes/Ads.json", kScene);
  kx::test::Harness h;
  auto* render = h.engine().GetSystem<kx::RenderSystem>();
  render->SetHeadlessSize(320, 180);
  render->SetDrawHeadless(true);
  ASSERT_TRUE(h.LoadScene("Ads"));

  CallbackQueue queue;
  FirstAdNetwork first(queue);
  SecondAdNetwork second(queue);
  ASSERT_TRUE(first.Initialize("app-id"));
  ASSERT_TRUE(second.Initialize("game-id"));
  auto* overlay = kx::GameObject::Create("Ads")->AddComponent<AdOverlay>();
  overlay->Watch([&first] { return first.Playback(); });
  overlay->Watch([&second] { return second.Playback(); });
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      h.Step();
      queue.DeliverPending();
    }
  };

  step(1);
  EXPECT_EQ(render->renderer()->ReadPixel(10, 10), (kx::RenderColor{1, 1, 1, 1}));
  EXPECT_TRUE(Texts(render->overlayDraws()).empty());

  second.Script().adSeconds = 2.0;
  second.Show("rewardedVideo", [](ShowResult) {});
  step(1);
  ASSERT_TRUE(overlay->Current().showing);
  EXPECT_EQ(Texts(render->overlayDraws()), (std::vector<std::string>{"AD", "2"}));
  // The veil darkens even the topmost canvas; the label is light on it.
  const kx::RenderColor veiled = render->renderer()->ReadPixel(10, 10);
  EXPECT_LT(veiled.r, 0.2f);
  EXPECT_EQ(veiled.r, veiled.b);
  int bright = 0;
  for (int y = 90; y < 135; ++y)
    for (int x = 120; x < 200; ++x)
      if (render->renderer()->ReadPixel(x, y).r > 0.6f) ++bright;
  EXPECT_GT(bright, 50);

  step(60);  // one second later
  EXPECT_EQ(Texts(render->overlayDraws()), (std::vector<std::string>{"AD", "1"}));
  step(90);
  EXPECT_FALSE(overlay->Current().showing);
  step(1);
  EXPECT_TRUE(Texts(render->overlayDraws()).empty());
  EXPECT_EQ(render->renderer()->ReadPixel(10, 10), (kx::RenderColor{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kx::svc

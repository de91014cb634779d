/*
 * Steps tweens through whole frames of 1/60 s and checks at which frame values, callbacks and
 * handles change. A static Tween helper starts a tween and returns a handle, chained setters
 * adjust it, and h.Step() moves it on. The fixture shares one transform, mask, as the usual
 * target, so what an earlier tween did to it is where the next one starts. A handle may outlive
 * its tween and then reports itself inactive. The last test reaches tweens through TweenAnimation
 * components loaded from a scene document.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/sprite_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_system.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

using ::testing::ElementsAre;

namespace {

// Shaped like the interface widgets: the typed helpers find their fields by name.
class Gauge final : public kx::Component {
 public:
  // Tween::Color writes color and Tween::Fill writes fillAmount, so renaming either field breaks
  // the helper's lookup.
  kx::Color color = kx::Color::white();
  float fillAmount = 0.0f;
};
class Label final : public kx::Component {
 public:
  std::string text;
};
class Group final : public kx::Component {
 public:
  float alpha = 1.0f;
};

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    mask = kx::GameObject::Create("Mask")->transform();
    mask->SetLocalScale(kx::Vector3::one());
  }
  // The time scale is static and would carry over into the next test.
  void TearDown() override { kx::Time::SetTimeScale(1.0f); }

  kx::test::Harness h;
  kx::Transform* mask = nullptr;
};

struct CompletionCase {
  const char* label;
  float seconds;
  float delay;
  bool unscaled;
  float timeScale;
  // Counted from the frame in which the tween was made, not from the start of the engine.
  std::optional<std::int64_t> completesAtFrame;  // nullopt: still running after 120 frames
};

TEST_F(Tweens, CompletesOnTheFrameItsTimeRunsOut) {
  // 0.3 s is 18 frames, or 36 at half speed; a delay of 0.2 s puts 12 frames in front, giving 30.
  // A tween of zero length still waits for the next frame instead of completing while it is being
  // built.
  const CompletionCase cases[] = {
      {"scaled", 0.3f, 0.0f, false, 1.0f, 18},
      {"scaled at half speed", 0.3f, 0.0f, false, 0.5f, 36},
      {"scaled while paused", 0.3f, 0.0f, false, 0.0f, std::nullopt},
      {"unscaled while paused", 0.3f, 0.0f, true, 0.0f, 18},
      {"delay then run", 0.3f, 0.2f, false, 1.0f, 30},
      {"zero length", 0.0f, 0.0f, false, 1.0f, 1},
  };
  for (const CompletionCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The previous case may have left the mask at scale 0, from which a tween to 0 would show no
    // change.
    mask->SetLocalScale(kx::Vector3::one());
    kx::Time::SetTimeScale(c.timeScale);
    const std::int64_t start = kx::Time::frameCount();
    std::optional<std::int64_t> doneAt;
    int completions = 0;
    kx::Tween t = kx::Tween::Scale(mask, kx::Vector3(0.0f, 0.0f, 0.0f), c.seconds)
                      .SetEase(kx::Ease::Linear)
                      .SetDelay(c.delay)
                      .SetUnscaled(c.unscaled)
                      .OnComplete([&] {
                        doneAt = kx::Time::frameCount() - start;
                        ++completions;
                      });
    h.Step(120);
    EXPECT_EQ(doneAt, c.completesAtFrame);
    if (c.completesAtFrame) {
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(mask->localScale(), kx::Vector3(0.0f, 0.0f, 0.0f));
      EXPECT_FALSE(t.IsActive());  // auto-killed
    } else {
      EXPECT_EQ(mask->localScale(), kx::Vector3::one());
      EXPECT_TRUE(t.IsPlaying());
      // Left alive, this paused tween would run on in a later case at time scale 1 and shrink the
      // same mask.
      t.Kill();
    }
  }
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
  // The delay lasts 30 frames and the run another 30. Read at the delay's end the start is 5, so
  // half way is 7.5; read at creation it would be 0 and half way would be 5.
  kx::Tween::LocalMove(mask, kx::Vector3(10.0f, 0.0f, 0.0f), 0.5f)
      .SetEase(kx::Ease::Linear)
      .SetDelay(0.5f);
  h.Step(10);
  mask->SetLocalPosition(kx::Vector3(5.0f, 0.0f, 0.0f));  // moved by someone during the delay
  h.Step(20 + 15);                                        // delay over, then half the run
  EXPECT_NEAR(mask->localPosition().x, 7.5f, 1e-4f);
}

TEST_F(Tweens, LoopsCallBackOncePerLoop) {
  float value = 0.0f;
  int loops = 0, completions = 0;
  // One loop of 0.1 s is 6 frames, so 9 frames are one loop forward and half of one back. The mask
  // is just the target the tween belongs to; the value itself passes through the two lambdas.
  kx::Tween::To(
      mask, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f)
      .SetEase(kx::Ease::Linear)
      .SetLoops(3, kx::LoopType::Yoyo)
      .OnStepComplete([&] { ++loops; })
      .OnComplete([&] { ++completions; });
  h.Step(9);  // one and a half loops: on the way back
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  h.Step(30);
  // The last loop counts as a step too, so OnStepComplete runs three times beside the single
  // OnComplete.
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(value, 1.0f);  // an odd number of yoyo loops ends forward

  int endless = 0, killed = 0;
  kx::Tween forever = kx::Tween::Scale(mask, 2.0f, 0.1f)
                          .SetLoops(-1)
                          .OnStepComplete([&] { ++endless; })
                          .OnComplete([&] { ++completions; })
                          .OnKill([&] { ++killed; });
  // 30 frames hold five loops of 6 frames, and a loop count of -1 never completes.
  h.Step(30);
  EXPECT_EQ(endless, 5);
  EXPECT_TRUE(forever.IsPlaying());
  forever.Kill();
  EXPECT_FALSE(forever.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(completions, 1);  // killed without completing
}

TEST_F(Tweens, KillPauseCompleteAndRestart) {
  int completions = 0;
  kx::Tween a = kx::Tween::Scale(mask, 3.0f, 1.0f).SetEase(kx::Ease::Linear).OnComplete([&] {
    ++completions;
  });
  h.Step(30);
  a.Pause();
  const kx::Vector3 held = mask->localScale();
  h.Step(30);
  EXPECT_EQ(mask->localScale(), held);
  // Completing on kill jumps from the held half-way scale to the end value and runs OnComplete
  // before the handle goes dead.
  a.Kill(/*complete=*/true);
  EXPECT_EQ(mask->localScale(), kx::Vector3(3.0f, 3.0f, 3.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(a.IsActive());
  a.Restart();  // a handle to an ended tween does nothing
  h.Step(5);
  EXPECT_EQ(mask->localScale(), kx::Vector3(3.0f, 3.0f, 3.0f));

  // Without auto-kill the finished tween stays alive, so its handle can still report completion
  // and be restarted.
  kx::Tween b =
      kx::Tween::Scale(mask, 1.0f, 0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
  h.Step(30);
  EXPECT_TRUE(b.IsComplete());
  b.Restart();
  // Restart puts the start value back at once, before the next frame is stepped.
  EXPECT_EQ(mask->localScale(), kx::Vector3(3.0f, 3.0f, 3.0f));  // back to its start value
  h.Step(30);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(mask->localScale(), kx::Vector3::one());

  EXPECT_EQ(kx::Tween::Kill(mask), 1);  // b, kept alive by SetAutoKill(false)
  EXPECT_FALSE(kx::Tween::IsTweening(mask));

  int replays = 0;  // restarting from its own completion replays it instead of ending it
  // Declared before it is assigned because the callback captures it by reference and needs the
  // finished handle when it runs. Three plays of 6 frames fit into the 30 stepped below.
  kx::Tween c;
  c = kx::Tween::Scale(mask, 2.0f, 0.1f).OnComplete([&] {
    if (++replays < 3) c.Restart();
  });
  h.Step(30);
  EXPECT_EQ(replays, 3);
  EXPECT_FALSE(c.IsActive());
}

TEST_F(Tweens, EndsSilentlyWhenItsTargetGoes) {
  auto* sprite = kx::GameObject::Create("Glow")->AddComponent<kx::SpriteRenderer>();
  int calls = 0;
  auto count = [&] { ++calls; };
  kx::Tween fade = kx::Tween::Fade(sprite, 0.0f, 1.0f).OnComplete(count).OnKill(count);
  kx::Tween shrink = kx::Tween::Scale(mask, 0.0f, 1.0f).OnComplete(count).OnKill(count);
  h.Step(10);
  kx::Object::Destroy(sprite->gameObject());
  // The object itself lives on; the changed generation alone is enough to end the tween, as
  // destruction is for the sprite.
  mask->gameObject()->BumpGeneration();  // sent back to its pool
  const kx::Vector3 pooled = mask->localScale();
  // Together with the first 10 frames this passes the 60 both tweens needed, so a survivor would
  // have completed and been counted.
  h.Step(70);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(shrink.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(mask->localScale(), pooled);
  EXPECT_EQ(h.engine().GetSystem<kx::TweenSystem>()->activeCount(), 0u);
}

TEST_F(Tweens, WidgetFieldsTweenThroughTheTypedHelpers) {
  kx::GameObject* panel = kx::GameObject::Create("Panel");
  auto* gauge = panel->AddComponent<Gauge>();
  auto* label = panel->AddComponent<Label>();
  auto* group = panel->AddComponent<Group>();
  kx::Tween::Fill(gauge, 1.0f, 0.5f).SetEase(kx::Ease::Linear);
  kx::Tween::Color(gauge, kx::Color::red(), 0.5f);
  kx::Tween::Fade(group, 0.0f, 0.5f).SetUnscaled(true);
  kx::Tween::Typed(label, "전투 시작", 0.5f);
  // Only the fill has its ease set to linear, which makes half the time half the value.
  h.Step(15);
  EXPECT_NEAR(gauge->fillAmount, 0.5f, 1e-5f);
  h.Step(15);
  EXPECT_FLOAT_EQ(gauge->fillAmount, 1.0f);
  EXPECT_EQ(gauge->color, kx::Color::red());
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(label->text, "전투 시작");
}

TEST_F(Tweens, TypesCharactersNotBytesAndSkipsTags) {
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  };
  // A syllable takes three bytes in UTF-8, so cutting by bytes would show broken text. Tags cost
  // no time, and a tag still open is closed in each partial string, so the markup stays valid at
  // any moment.
  const Case cases[] = {
      {"안녕하세요", {"", "안", "안녕", "안녕하", "안녕하세", "안녕하세요"}},
      {"<color=red>전투</color>!",
       {"", "<color=red>전</color>", "<color=red>전투</color>", "<color=red>전투</color>!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> seen;
    const float seconds = static_cast<float>(c.shown.size() - 1) / 60.0f;  // a character a frame
    kx::Tween t = kx::Tween::Typed(
                      mask, [&](const std::string& s) { seen.push_back(s); }, c.text, seconds)
                      .SetEase(kx::Ease::Linear)
                      .SetUnscaled(true);
    kx::Time::SetTimeScale(0.0f);  // the dialogue types while the stage is paused
    // Two frames beyond the end, so a setter called after completion would show up as an extra
    // entry in seen.
    h.Step(static_cast<int>(c.shown.size()) + 2);
    kx::Time::SetTimeScale(1.0f);
    EXPECT_EQ(seen, c.shown);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(TweenAnimations, DocumentTweenRestartsAndSurvivesThePool) {
  kx::test::ScratchContent content;
  content.Write("scenes/Hud.json", R"({ "objects": [
    { "name": "Damage", "components": [
        { "type": "TweenAnimation", "animationType": "LocalMove", "endValueV3": [0, 1, 0],
          "isRelative": true, "duration": 0.25, "easeType": "Linear", "autoPlay": false },
        { "type": "SpriteRenderer" },
        { "type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0,
          "duration": 0.5, "easeType": "Linear", "isIndependentUpdate": true } ] } ] })");
  kx::test::Harness h;
  ASSERT_TRUE(h.LoadScene("Hud"));
  kx::GameObject* damage = h.Find("Damage");
  // Document order decides the indices: 0 is the relative move of 15 frames, 1 the fade of 30.
  auto anims = damage->GetComponents<kx::TweenAnimation>();
  ASSERT_EQ(anims.size(), 2u);
  int moved = 0;
  anims[0]->onComplete = [&] { ++moved; };
  h.Step(31);           // built at Start in the first frame, running from the second
  EXPECT_EQ(moved, 0);  // not played on its own
  EXPECT_FLOAT_EQ(damage->GetComponent<kx::SpriteRenderer>()->color.a, 0.0f);

  anims[0]->DORestart();
  h.Step(15);
  EXPECT_EQ(moved, 1);
  EXPECT_NEAR(damage->transform()->localPosition().y, 1.0f, 1e-5f);
  anims[0]->DORestart();  // replays from the same start
  h.Step(15);
  EXPECT_EQ(moved, 2);
  // Still 1 and not 2: the relative offset is applied to the original start, not to where the
  // first play ended.
  EXPECT_NEAR(damage->transform()->localPosition().y, 1.0f, 1e-5f);

  damage->BumpGeneration();  // back to the pool: the old tween is gone
  EXPECT_FALSE(anims[0]->tween.IsActive());
  // The new tween takes its start from the current position, so the old end value has to be
  // cleared first. The onComplete set on the component outlives the old tween and counts this run
  // too.
  damage->transform()->SetLocalPosition(kx::Vector3());
  anims[0]->DORestart();  // taken out again: built anew
  h.Step(15);
  EXPECT_EQ(moved, 3);
  EXPECT_NEAR(damage->transform()->localPosition().y, 1.0f, 1e-5f);

  // A misspelt ease is a load error naming the place, not a silent default.
  content.Write("scenes/Typo.json", R"({ "objects": [ { "name": "T", "components": [
      { "type": "TweenAnimation", "easeType": "OutBak" } ] } ] })");
  h.ExpectError("scenes/Typo.json: /objects/0/components/0/easeType: expected one of");
  EXPECT_FALSE(h.LoadScene("Typo"));
  // File, field and misspelt value have to stand in the same log line.
  bool named = false;
  for (const std::string& line : h.LogLines())
    named = named || (line.find("scenes/Typo.json") != line.npos &&
                      line.find("easeType") != line.npos && line.find("OutBak") != line.npos);
  EXPECT_TRUE(named);
}

}  // namespace

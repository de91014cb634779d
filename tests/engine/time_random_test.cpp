/*
 * Pins down the numbers behind the frame clock, the random source and the layer table. The clock
 * tests step a Harness in whole frames of 1/60 s, then count fixed steps or read the static Time
 * values. The random tests put a known raw value in place of the source to check the ends of a
 * range, then seed it twice alike and compare the two runs. Time scale, raw source and seed are
 * static state, so they are set before the steps or draws they govern.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "tests/engine/probe_components.h"
#include "tests/support/harness.h"

namespace {

struct FixedCase {
  const char* name;
  float timeScale;
  int frames;
  int fixedSteps;
};

TEST(FixedStep, AccumulatesScaledFrameTimeInSteps) {
  // Three frames are 0.05 s, which holds two steps of 0.02 s and leaves 0.01 s over. At half speed
  // 60 frames give 0.5 s of scaled time, hence 25 steps.
  const FixedCase cases[] = {
      {"one second at 60 fps holds 50 steps", 1.0f, 60, 50},
      {"three frames hold two steps", 1.0f, 3, 2},
      {"time scale 0 runs none", 0.0f, 60, 0},
      {"half speed runs half", 0.5f, 60, 25},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.name);
    kx::test::Harness h;
    kx::Time::SetTimeScale(c.timeScale);
    int steps = 0;
    float stepTime = 0.0f;
    Probe* p = kx::GameObject::Create("F")->AddComponent<Probe>();
    p->onFixedUpdate = [&](Probe&) {
      ++steps;
      // Read inside the callback, where deltaTime is the fixed step and not the 1/60 s of the
      // frame.
      stepTime = kx::Time::deltaTime();
    };
    h.Step(c.frames);
    EXPECT_EQ(steps, c.fixedSteps);
    if (steps > 0) {
      EXPECT_FLOAT_EQ(stepTime, 0.02f);
    }
  }
}

TEST(FixedStep, TimeAdvancesByScaledAndUnscaledFrameTime) {
  kx::test::Harness h;
  h.Step(30);
  // The first 30 frames add 0.5 s to both clocks; from here time() stands still while
  // unscaledTime() and frameCount() go on.
  kx::Time::SetTimeScale(0.0f);
  h.Step(30);
  EXPECT_NEAR(kx::Time::time(), 0.5f, 1e-5f);
  EXPECT_NEAR(kx::Time::unscaledTime(), 1.0f, 1e-5f);
  EXPECT_EQ(kx::Time::deltaTime(), 0.0f);
  EXPECT_EQ(kx::Time::frameCount(), 60);
}

TEST(RandomRanges, IntegersNeverReachTheTopAndFloatsReachBothEnds) {
  struct Raw {
    std::uint32_t value;
    int integer;   // Range(3, 7)
    float number;  // Range(-1, 1)
  };
  // The raw value is scaled onto the range, not reduced by remainder: 0x80000000 is half of the
  // 32-bit span, so it lands on 3 + 4 / 2 = 5, where a remainder by 4 would give 3.
  const Raw cases[] = {
      {0u, 3, -1.0f},
      {0xffffffffu, 6, 1.0f},
      {0x80000000u, 5, 0.0f},
  };
  for (const Raw& c : cases) {
    kx::Random::SetRawSourceForTest([v = c.value] { return v; });
    EXPECT_EQ(kx::Random::Range(3, 7), c.integer) << c.value;
    EXPECT_NEAR(kx::Random::Range(-1.0f, 1.0f), c.number, 1e-6f) << c.value;
  }
  kx::Random::SetRawSourceForTest([] { return 0xffffffffu; });
  EXPECT_EQ(kx::Random::Range(-1.0f, 1.0f), 1.0f);  // exactly the top end
  EXPECT_EQ(kx::Random::Range(5, 5), 5);
  EXPECT_EQ(kx::Random::Range(0, 1), 0);

  kx::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) first.push_back(kx::Random::Range(0, 3));
  kx::Random::InitState(42);
  bool sawTwo = false;
  for (int i = 0; i < 200; ++i) {
    const int v = kx::Random::Range(0, 3);
    EXPECT_EQ(v, first[static_cast<std::size_t>(i)]);
    EXPECT_LT(v, 3);
    // The bound v < 3 would also hold if the top value 2 never came up, so its appearance is
    // checked apart.
    sawTwo = sawTwo || v == 2;
  }
  EXPECT_TRUE(sawTwo);
}

// Points inside the unit circle come from the seeded source (two draws each: the angle, then
// the radius), reach the edge, and cover the area evenly rather than crowding the centre.
TEST(RandomRanges, InsideUnitCircleIsSeededAndFillsTheArea) {
  kx::Random::SetRawSourceForTest([] { return 0xffffffffu; });  // angle 2 pi, radius 1
  const kx::Vector2 edge = kx::Random::insideUnitCircle();
  EXPECT_NEAR(edge.x, 1.0f, 1e-5f);
  EXPECT_NEAR(edge.y, 0.0f, 1e-5f);
  std::vector<std::uint32_t> raws = {0x40000000u, 0u};  // a quarter turn, radius 0
  kx::Random::SetRawSourceForTest([&raws, i = 0]() mutable { return raws[i++ % 2]; });
  const kx::Vector2 centre = kx::Random::insideUnitCircle();
  EXPECT_EQ(centre.x, 0.0f);
  EXPECT_EQ(centre.y, 0.0f);

  // Seeding has to replace the raw source above, which would give radius 0 for each point and
  // count all 4000 as inner.
  kx::Random::InitState(7);
  std::vector<kx::Vector2> first;
  for (int i = 0; i < 4000; ++i) first.push_back(kx::Random::insideUnitCircle());
  kx::Random::InitState(7);
  int inner = 0;  // within radius 0.5: a quarter of the area
  for (int i = 0; i < 4000; ++i) {
    const kx::Vector2 p = kx::Random::insideUnitCircle();
    ASSERT_EQ(p.x, first[static_cast<std::size_t>(i)].x);
    ASSERT_EQ(p.y, first[static_cast<std::size_t>(i)].y);
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-6f);
    if (p.x * p.x + p.y * p.y <= 0.25f) ++inner;
  }
  // A radius drawn evenly, without a square root, would put half of the points within 0.5, far
  // outside this tolerance.
  EXPECT_NEAR(inner / 4000.0, 0.25, 0.03);
}

TEST(Layers, NamesComeFromTheProjectData) {
  kx::LayerMask::ReloadNames();
  EXPECT_EQ(kx::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(kx::LayerMask::NameToLayer("UI"), 5);
  for (const char* name :
       {"Player", "PlayerBody", "PlayerWeapon", "PlayerWheel", "PlayerShield", "EnemyBody",
        "EnemyWheel", "EnemyWeapon", "EnemyShield", "Invisible", "Passing", "Obstacle",
        "ProjectileP", "ProjectileE", "ProjectileE_HighAngle", "ProjectileP_HighAngle", "Tile",
        "PickUp", "Drone"}) {
    const int layer = kx::LayerMask::NameToLayer(name);
    EXPECT_GE(layer, 0) << name;
    EXPECT_EQ(kx::LayerMask::LayerToName(layer), name);
  }
  // The numbers the game code names: the player's wheel unit, the hidden machine, the walls
  // that melee contacts ignore.
  EXPECT_EQ(kx::LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(kx::LayerMask::NameToLayer("Invisible"), 14);
  EXPECT_EQ(kx::LayerMask::NameToLayer("Obstacle"), 15);
  EXPECT_EQ(kx::LayerMask::NameToLayer("Nowhere"), -1);
  // The unknown name adds no bit: its -1 is no valid shift, and the mask stays 0x21.
  EXPECT_EQ(kx::LayerMask::GetMask({"Default", "UI", "Nowhere"}), (1u << 0) | (1u << 5));
}

}  // namespace

/*
 * Drives animators, particle systems and sprite renderers through small JSON scenes written to
 * scratch content, and checks their state frame by frame. The fixture writes a controller and a
 * scene, loads them, and hands each test the components it looks up by object name. Time moves
 * only through the harness's steps, so the durations in the documents turn into exact frame counts
 * at 60 frames a second. The last test needs no scene: it loads broken controllers directly and
 * reads the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sorting_layer.h"
#include "engine/anim/sprite_renderer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

using ::testing::ElementsAre;

namespace {

class Animation : public ::testing::Test {
 protected:
  // The controller document must be on disk before the scene loads, because the Tile object's
  // Animator names it. A failed ASSERT here keeps the test body from running, so the tests use
  // `anim` without checking it again.
  void SetUp() override {
    // The "Any" transition can fire from whichever state is current. Its trigger condition carries
    // no "is", while the bool conditions state the value they wait for. An "exitTime" of 1 means
    // one full length of the state, here 0.25 s of "Push".
    content.Write("animators/Tile.json", R"({
      "defaultState": "Idle",
      "parameters": [ { "name": "Active", "type": "bool" }, { "name": "Click", "type": "trigger" } ],
      "states": [ { "name": "Idle", "length": 1, "loop": true },
                  { "name": "Use", "length": 0.5 },
                  { "name": "Push", "length": 0.25 } ],
      "transitions": [
        { "from": "Idle", "to": "Use", "conditions": [ { "param": "Active", "is": true } ] },
        { "from": "Use", "to": "Idle", "conditions": [ { "param": "Active", "is": false } ] },
        { "from": "Push", "to": "Idle", "exitTime": 1 },
        { "from": "Any", "to": "Push", "conditions": [ { "param": "Click" } ] } ] })");
    // Both particle systems have "playOnAwake" off, so their clocks start at the test's own Play
    // call. The card's own order is 1 but its parent group has 300, which lets the draw test tell
    // which one wins.
    content.Write("scenes/Field.json", R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
      { "name": "Popup", "components": [ { "type": "SortingGroup", "sortingOrder": 300 } ],
        "children": [ { "name": "Card", "components": [
          { "type": "SpriteRenderer", "sprite": "UI/card", "sortingOrder": 1 } ] } ] },
      { "name": "Tile", "components": [ { "type": "Animator", "controller": "Tile" },
                                        { "type": "SpriteRenderer", "sprite": "Map/tile",
                                          "color": [1, 0.5, 0], "material": "Flash",
                                          "sortingLayerName": "Object", "sortingOrder": 3,
                                          "flipX": true } ] },
      { "name": "Heal", "components": [ { "type": "ParticleSystem",
          "main": { "duration": 1, "loop": false, "startLifetimeMultiplier": 0.5,
                    "playOnAwake": false },
          "emission": { "rateOverTimeMultiplier": 20, "burstCount": 5 } } ],
        "children": [ { "name": "Sparks", "components": [ { "type": "ParticleSystem",
          "main": { "duration": 0.5, "loop": false, "startLifetimeMultiplier": 1.5,
                    "playOnAwake": false } } ] } ] } ] })");
    ASSERT_TRUE(h.LoadScene("Field"));
    anim = h.Find("Tile")->GetComponent<kx::Animator>();
    ASSERT_NE(anim, nullptr);
  }
  // The time scale is static and outlives the fixture, so a test that leaves it at 0 would freeze
  // the next one.
  void TearDown() override { kx::Time::SetTimeScale(1.0f); }

  // Members are built in this order and destroyed in reverse: the scratch content exists before
  // the harness starts and outlasts it.
  kx::test::ScratchContent content;
  kx::test::Harness h;
  kx::Animator* anim = nullptr;
};

TEST_F(Animation, NormalizedTimeAndTransitions) {
  // The callback is attached after the scene has loaded, so the initial "Idle" is missing from the
  // list.
  std::vector<std::string> entered;
  anim->onStateEnter = [&](const std::string& s) { entered.push_back(s); };
  EXPECT_EQ(anim->currentStateName(), "Idle");

  anim->SetBool("Active", true);
  h.Step();
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Use"));
  // The step that takes a transition enters the new state at time 0 and spends none of the frame
  // on it. The count below therefore starts clean: 0.99 * 0.5 s * 60 = 29.7, reached on frame 30.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
  // The tile's use routine waits for 0.99 of a 0.5 s state: 30 frames at 60 per second.
  int frames = 0;
  // The limit of 100 ends the loop if the state never advances.
  while (anim->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.99f && frames < 100) {
    h.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);

  kx::Time::SetTimeScale(0.0f);  // paused: a Normal animator stands still
  const float held = anim->normalizedTime();
  h.Step(10);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), held);
  kx::Time::SetTimeScale(1.0f);

  anim->SetTrigger("Click");
  h.Step();
  EXPECT_EQ(anim->currentStateName(), "Push");
  h.Step(15);  // 0.25 s: the exit time is reached, back to Idle, the trigger used up
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // One step takes at most one transition here: the step that left "Push" stopped in "Idle", and
  // "Use" needs another.
  h.Step();
  EXPECT_EQ(anim->currentStateName(), "Use");  // "Active" is still set
  EXPECT_THAT(entered, ElementsAre("Use", "Push", "Idle", "Use"));

  anim->speed = 0.0f;  // a resting wheel: the pose holds
  const float at = anim->normalizedTime();
  h.Step(5);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), at);

  // Play switches state at once, without a step or a transition, and accepts the layer name as a
  // prefix. The zero speed set above does not hold it back.
  anim->Play("Base Layer.Push");
  EXPECT_EQ(anim->currentStateName(), "Push");
  anim->SetBool("Missing", true);
  anim->SetBool("Missing", true);
  // The lines are counted, not just searched for, because an unknown parameter must warn once
  // however often it is set.
  int warnings = 0;
  for (const std::string& line : h.LogLines())
    if (line.find("Parameter 'Missing' does not exist.") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);

  anim->gameObject()->SetActive(false);  // re-enabling starts over from the defaults
  anim->gameObject()->SetActive(true);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_FALSE(anim->GetBool("Active"));
}

// Frame arithmetic: "Heal" emits for 1 s and its particles live 0.5 s, so it is empty at 1.5 s, or
// frame 90. "Sparks" emits for 0.5 s with a lifetime of 1.5 s and lasts until 2 s. The argument of
// IsAlive decides whether children count, which is why the two calls disagree at frame 90.
TEST_F(Animation, ParticleSystemStopsAfterItsDuration) {
  auto* heal = h.Find("Heal")->GetComponent<kx::ParticleSystem>();
  auto* sparks = h.Find("Heal/Sparks")->GetComponent<kx::ParticleSystem>();
  EXPECT_FLOAT_EQ(heal->main.startLifetimeMultiplier, 0.5f);
  EXPECT_FALSE(heal->isPlaying());  // not played on awake

  heal->Play();  // with its children
  h.Step();
  EXPECT_TRUE(heal->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_GE(heal->particleCount(), 5);  // the burst
  h.Step(59);                           // one second: the cycle ends
  EXPECT_FALSE(heal->isEmitting());
  EXPECT_TRUE(heal->IsAlive(false));  // the last particles live on for their lifetime
  h.Step(30);
  EXPECT_FALSE(heal->IsAlive(false));
  EXPECT_FALSE(heal->isPlaying());
  EXPECT_TRUE(heal->IsAlive(true));  // the sparks live 1.5 s
  h.Step(60);
  EXPECT_FALSE(heal->IsAlive(true));
  EXPECT_TRUE(heal->isStopped());

  heal->main.loop = true;
  heal->Play();
  // Two seconds are twice the duration, so a system that did not loop would have stopped emitting.
  h.Step(120);
  EXPECT_TRUE(heal->isEmitting());  // a looping system runs on
  // Clearing removes the living particles immediately, children included, so no step is needed
  // before the check.
  heal->Stop(true, kx::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(heal->IsAlive(true));
}

TEST_F(Animation, SpriteRendererStateFromDocumentAndItsDraw) {
  // A layer's number is its place in this list, counted from 0, so "Object" is 2. An unknown name
  // falls back to "Default".
  kx::SortingLayers::Set({"Background", "Default", "Object"});
  auto* sprite = h.Find("Tile")->GetComponent<kx::SpriteRenderer>();
  EXPECT_EQ(sprite->color, kx::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(sprite->material.name, "Flash");
  EXPECT_EQ(sprite->sortingLayerID(), 2);
  EXPECT_EQ(kx::SortingLayer::NameToID("Nowhere"), kx::SortingLayer::NameToID("Default"));
  kx::Material original = sprite->material;  // a renderer's material is its own copy
  sprite->material.SetFloat("_FlashAmount", 0.75f);
  EXPECT_FLOAT_EQ(original.GetFloat("_FlashAmount"), 0.0f);

  // The draw list is filled during a step, so the flash amount has to be set before this one to
  // show up in the draw.
  h.Step();
  const kx::DrawList& draws = kx::RenderSystem::Current()->worldDraws(0);
  // These point into the draw list's own items, so they are read before anything steps again.
  const kx::SpriteDraw* tile = nullptr;
  const kx::SpriteDraw* card = nullptr;
  for (const auto& item : draws.items()) {
    // The list holds a variant, and get_if gives null for items that are not sprites.
    if (const auto* s = std::get_if<kx::SpriteDraw>(&item)) {
      if (s->image == "Map/tile") tile = s;
      if (s->image == "UI/card") card = s;
    }
  }
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(tile->flipX);
  EXPECT_EQ(tile->sortingLayer, 2);
  EXPECT_EQ(tile->sortingOrder, 3);
  EXPECT_FLOAT_EQ(tile->flashAmount, 0.75f);
  EXPECT_EQ(tile->color, (kx::RenderColor{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(card->sortingOrder, 300);  // sorted as its pop-up's group
  kx::SortingLayers::Reload();
}

TEST(AnimatorControllers, BrokenDocumentsNameTheFileAndPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  // Places in the expected texts are paths into the document with indices from 0. "On" gives no
  // type, and its condition without "is" is refused.
  const Case cases[] = {
      {"NoState", R"({ "states": [ { "name": "A" } ],
                       "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
       "animators/NoState.json: /transitions/0/to: no state \"B\""},
      {"NoParam", R"({ "states": [ { "name": "A" } ],
                       "transitions": [ { "from": "Any", "to": "A",
                                          "conditions": [ { "param": "Hit" } ] } ] })",
       "animators/NoParam.json: /transitions/0/conditions/0/param: no parameter \"Hit\""},
      {"BoolNeedsIs", R"({ "parameters": [ { "name": "On" } ], "states": [ { "name": "A" } ],
                           "transitions": [ { "from": "A", "to": "A",
                                              "conditions": [ { "param": "On" } ] } ] })",
       "animators/BoolNeedsIs.json: /transitions/0/conditions/0: a condition on \"On\" needs"},
  };
  kx::test::ScratchContent content;
  kx::test::Harness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected error is announced before the load that logs it.
    h.ExpectError(c.expected);
    content.Write(std::string("animators/") + c.name + ".json", c.text);
    EXPECT_EQ(kx::AnimatorController::Load(c.name), nullptr);
    bool found = false;
    // Each expected text contains its own file name, so a line from an earlier case cannot satisfy
    // a later one.
    for (const std::string& line : h.LogLines())
      found = found || line.find(c.expected) != line.npos;
    EXPECT_TRUE(found);
  }
}

}  // namespace

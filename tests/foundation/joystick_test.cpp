// The input service and the joystick together, fed the way the stage interface feeds them each
// frame: a touch becomes InputManager's flags, and the flags move the knob and ring.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "foundation/input/input_manager.h"
#include "foundation/input/joystick.h"
#include "foundation/records/option_data.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/scratch_content.h"

namespace {

// A 1280 x 720 canvas without scaling, so a screen point minus the centre (640, 360) is the
// local point of the stick's parent. The knob rests at (-400, -150): screen (240, 210).
constexpr const char* kStickScene = R"({ "objects": [
  { "name": "Input", "components": [ { "type": "InputManager" } ] },
  { "name": "Canvas", "layer": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Stick", "layer": "UI", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "Ring", "layer": "UI", "components": [
            { "type": "RectTransform", "anchoredPosition": [-400, -150], "sizeDelta": [200, 200] },
            { "type": "Image", "raycastTarget": false } ] },
        { "name": "Knob", "layer": "UI", "components": [
            { "type": "RectTransform", "anchoredPosition": [-400, -150], "sizeDelta": [100, 100] },
            { "type": "Joystick", "uiJoystickOut": { "ref": "Canvas/Stick/Ring" },
              "uiJoystickIn": { "ref": "Canvas/Stick/Knob/Image" },
              "outsideRt": { "ref": "Canvas/Stick/Ring" } } ],
          "children": [ { "name": "Image", "layer": "UI", "components": [
              { "type": "Image", "raycastTarget": false } ] } ] } ] } ] } ] })";

constexpr kx::Vector2 kCentre{640.0f, 360.0f};
constexpr kx::Vector2 kRest{-400.0f, -150.0f};

// The stage interface's per-frame feed: press, drag and release, each tested independently.
class StickFeed final : public kx::Component {
 public:
  kx::Ref<InputManager> input;
  kx::Ref<Joystick> stick;

 protected:
  void Update() override {
    InputManager* in = input.Get();
    Joystick* js = stick.Get();
    if (in == nullptr || js == nullptr) return;
    if (in->isPressed) js->OnPointerDownManual(in->inputPosition);
    if (in->isDrag) js->OnDragManual(in->inputPosition);
    if (in->isRelease) js->OnPointerUpManual(in->inputPosition);
  }
};

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::Screen::SetResolution(1280, 720);
    content.Write("scenes/Stick.json", kStickScene);
    ASSERT_TRUE(h.LoadScene("Stick"));
    input = h.Find("Input")->GetComponent<InputManager>();
    stick = h.Find("Canvas/Stick/Knob")->GetComponent<Joystick>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(stick, nullptr);
    input->StartRoutine(input->ManagerInitProcessing());
    h.Step(3);
    ASSERT_TRUE(input->isReady);
    StickFeed* feed = h.Find("Input")->AddComponent<StickFeed>();
    feed->input = input;
    feed->stick = stick;
  }
  void TearDown() override { OptionData::onJoystickReverse() = nullptr; }

  kx::Vector2 Knob() const { return stick->rt->anchoredPosition; }
  kx::Vector2 Ring() const { return stick->outsideRt->anchoredPosition; }
  /// The screen point over a local point of the stick's parent.
  static kx::Vector2 Screen(kx::Vector2 local) { return local + kCentre; }
  void Press(kx::Vector2 screen) {
    touch.Down(screen);
    h.Step();
  }
  void MoveTo(kx::Vector2 screen) {
    touch.Move(screen);
    h.Step();
  }
  void ExpectNear(kx::Vector2 actual, kx::Vector2 expected) const {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  }

  kx::test::ScratchContent content;
  kx::test::Harness h;
  kx::test::TouchDriver touch{h};
  InputManager* input = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, HalvesAreTakenAtInitAndTheLeftOneIsActive) {
  EXPECT_EQ(input->leftHalfRect, kx::Rect(0, 0, 640, 720));
  EXPECT_EQ(input->rightHalfRect, kx::Rect(640, 0, 640, 720));
  EXPECT_EQ(input->halfRect, input->leftHalfRect);
  // Created at rest with both images hidden; the options show them.
  EXPECT_EQ(Joystick::instance.Get(), stick);
  ExpectNear(stick->originPos, kRest);
  EXPECT_FALSE(stick->uiJoystickOut->activeSelf());
  stick->SetJoystickOption(false, false);
  EXPECT_TRUE(stick->uiJoystickOut->activeSelf());
  EXPECT_TRUE(stick->uiJoystickIn->activeSelf());
}

TEST_F(JoystickTest, FixedStickIsTakenOnlyByAPressNearerThanFiftyUnits) {
  struct Case {
    float distance;
    bool held;
  };
  for (const Case c : {Case{49.0f, true}, Case{50.0f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.distance);
    stick->SetJoystickOption(true, false);
    Press(Screen(kRest + kx::Vector2{0.0f, c.distance}));
    EXPECT_TRUE(input->isPressed);
    EXPECT_EQ(stick->IsPressed, c.held);
    ExpectNear(Knob(), kRest);  // a fixed stick does not jump to the finger
    touch.Up(Screen(kRest));
    h.Step();
    EXPECT_FALSE(stick->IsPressed);
  }
}

TEST_F(JoystickTest, FixedStickKnobStaysOnTheRadiusShiftedByThePressOffset) {
  stick->SetJoystickOption(true, false);
  Press(Screen(kRest + kx::Vector2{10.0f, 0.0f}));  // offset (-10, 0)
  ASSERT_TRUE(stick->IsPressed);
  MoveTo(Screen(kRest + kx::Vector2{40.0f, 0.0f}));
  ExpectNear(Knob(), kRest + kx::Vector2{30.0f, 0.0f});
  MoveTo(Screen(kRest + kx::Vector2{300.0f, 0.0f}));
  ExpectNear(Knob(), kRest + kx::Vector2{90.0f, 0.0f});
  ExpectNear(Ring(), kRest);  // the ring never moves in fixed mode
  h.Step(2);
  ExpectNear(kx::Vector2(stick->GetDir().x, stick->GetDir().y), {1.0f, 0.0f});
  EXPECT_EQ(stick->GetMoveForce(), 1.0f);
}

TEST_F(JoystickTest, FloatingStickLandsUnderTheFingerAndTheRingTrailsAtTheRadius) {
  stick->SetJoystickOption(false, false);
  const kx::Vector2 press{-340.0f, -60.0f};
  Press(Screen(press));
  ASSERT_TRUE(stick->IsPressed);
  ExpectNear(Knob(), press);
  ExpectNear(Ring(), press);
  // 150 units to the right in one move: the knob follows the finger, the ring 100 behind it.
  MoveTo(Screen(press + kx::Vector2{150.0f, 0.0f}));
  ExpectNear(Knob(), press + kx::Vector2{150.0f, 0.0f});
  ExpectNear(Ring(), press + kx::Vector2{50.0f, 0.0f});
  h.Step(2);  // the direction is taken in the physics step
  ExpectNear(kx::Vector2(stick->GetDir().x, stick->GetDir().y), {1.0f, 0.0f});
  EXPECT_EQ(stick->GetMoveForce(), 1.0f);

  // Back onto the ring's centre: no force, the last direction stays.
  MoveTo(Screen(press + kx::Vector2{50.0f, 0.0f}));
  h.Step(2);
  EXPECT_TRUE(stick->IsPressed);
  EXPECT_EQ(stick->GetMoveForce(), 0.0f);
  ExpectNear(kx::Vector2(stick->GetDir().x, stick->GetDir().y), {1.0f, 0.0f});

  // Released: back at rest, nothing until the next press.
  touch.Up(Screen(press));
  h.Step(2);
  EXPECT_FALSE(stick->IsPressed);
  ExpectNear(Knob(), kRest);
  ExpectNear(Ring(), kRest);
  EXPECT_EQ(stick->GetDir().x, 0.0f);
  EXPECT_EQ(stick->GetDir().y, 0.0f);
  EXPECT_EQ(stick->GetMoveForce(), 0.0f);
  ExpectNear(stick->moveDir, {0.0f, 0.0f});
}

TEST_F(JoystickTest, OnlyAPressInTheActiveHalfCountsButAHeldStickSteersAnywhere) {
  stick->SetJoystickOption(false, false);
  // Begun in the right half: no press; its moves report a drag that a free stick ignores.
  Press({900.0f, 300.0f});
  EXPECT_FALSE(input->isPressed);
  EXPECT_EQ(input->inputPosition, kx::Vector2::zero());
  MoveTo({950.0f, 300.0f});
  EXPECT_TRUE(input->isDrag);
  EXPECT_FALSE(stick->IsPressed);
  touch.Up({950.0f, 300.0f});
  h.Step();
  EXPECT_TRUE(input->isRelease);

  // Begun in the left half and carried into the right one: still held, still steering.
  Press({300.0f, 300.0f});
  ASSERT_TRUE(stick->IsPressed);
  MoveTo({1000.0f, 300.0f});
  h.Step(2);
  EXPECT_TRUE(stick->IsPressed);
  ExpectNear(kx::Vector2(stick->GetDir().x, stick->GetDir().y), {1.0f, 0.0f});
  EXPECT_EQ(stick->GetMoveForce(), 1.0f);
}

TEST_F(JoystickTest, ReversedLayoutTakesTheRightHalfAndMirrorsTheRestPosition) {
  OptionData option;
  option.SetJoystickReverse(true);  // the option record tells the input service
  EXPECT_EQ(input->halfRect, input->rightHalfRect);
  stick->SetJoystickOption(false, true);
  EXPECT_EQ(stick->reverseConst, -1);
  ExpectNear(stick->useOriginPos, {400.0f, -150.0f});
  ExpectNear(Knob(), {400.0f, -150.0f});

  Press({300.0f, 300.0f});  // the left half no longer counts
  EXPECT_FALSE(stick->IsPressed);
  touch.Up({300.0f, 300.0f});
  h.Step();

  Press({900.0f, 300.0f});
  ASSERT_TRUE(stick->IsPressed);
  ExpectNear(Knob(), {260.0f, -60.0f});  // under the finger in the right half
  touch.Up({900.0f, 300.0f});
  h.Step();
  ExpectNear(Knob(), {400.0f, -150.0f});

  input->SetReverse(false);
  EXPECT_EQ(input->halfRect, input->leftHalfRect);
}

TEST_F(JoystickTest, ACancelledTouchReleasesTheStick) {
  stick->SetJoystickOption(false, false);
  Press({300.0f, 300.0f});
  MoveTo({400.0f, 300.0f});
  h.Step(2);
  ASSERT_TRUE(stick->IsPressed);
  ASSERT_EQ(stick->GetMoveForce(), 1.0f);
  touch.Cancel();
  h.Step();
  EXPECT_TRUE(input->isRelease);
  EXPECT_FALSE(stick->IsPressed);
  EXPECT_EQ(stick->GetMoveForce(), 0.0f);
  ExpectNear(Knob(), kRest);
  h.Step(2);  // no finger left: nothing steers
  EXPECT_EQ(stick->GetDir().x, 0.0f);
}

}  // namespace

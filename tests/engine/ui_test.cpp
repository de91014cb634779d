/*
 * Builds small canvases in code, or one from a scene document, steps frames with a scripted finger
 * and checks which widgets react, where they lie and how often shared work is redone. Widgets,
 * recorders and bound methods append to one Events() log, which the tests compare in order. The
 * Make helpers build canvas, image and button on top of each other, and Rect() reaches the layout
 * fields. Layout and draw order are brought up to date by a frame step, or by a forced update
 * where no frame runs. Positions are pixels from the bottom left unless a CanvasScaler is present.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/sorting_group.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_graphics.h"
#include "engine/ui/ui_layout.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"
#include "tests/support/scratch_content.h"

using ::testing::ElementsAre;

namespace {

// A function-local static, so the log exists at its first use. It outlives each test and has to be
// cleared by whoever needs it empty.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Writes "Name.Event" for every pointer event it gets.
class PointerRecorder final : public kx::Component,
                              public kx::IPointerDownHandler,
                              public kx::IPointerUpHandler,
                              public kx::IPointerClickHandler,
                              public kx::IBeginDragHandler,
                              public kx::IDragHandler,
                              public kx::IEndDragHandler {
 public:
  void OnPointerDown(const kx::PointerEventData&) override { Log("Down"); }
  void OnPointerUp(const kx::PointerEventData&) override { Log("Up"); }
  void OnPointerClick(const kx::PointerEventData&) override { Log("Click"); }
  void OnBeginDrag(const kx::PointerEventData&) override { Log("BeginDrag"); }
  void OnDrag(const kx::PointerEventData&) override { Log("Drag"); }
  void OnEndDrag(const kx::PointerEventData&) override { Log("EndDrag"); }

 private:
  // The prefix is the name of the object the recorder sits on, which tells several recorders
  // apart.
  void Log(const char* what) { Events().push_back(name() + "." + what); }
};

/// A screen controller whose methods documents bind to buttons.
class MenuProbe final : public kx::Component {
 public:
  void Open() { Events().push_back("Menu.Open"); }
  void Pick(int n) { Events().push_back("Menu.Pick " + std::to_string(n)); }
};
// Registration lets a scene document name the component by type and its methods as
// "MenuProbe.Open" or "MenuProbe.Pick", the latter with an int argument. A name that is not
// registered here, such as Close, can't be bound.
KX_COMPONENT(MenuProbe);
KX_UI_METHOD(MenuProbe, Open);
KX_UI_METHOD_ARG(MenuProbe, Pick, int);

// Gives null for an object with a plain Transform, and the callers here dereference the result
// directly. So a widget or a RectTransform has to be added first, as MakeImage does with its
// Image.
kx::RectTransform* Rect(kx::GameObject* o) {
  return dynamic_cast<kx::RectTransform*>(o->transform());
}

kx::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
  kx::GameObject* o = kx::GameObject::Create(name);
  o->AddComponent<kx::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

/// An image of `size` centred at `at` (canvas units from the parent's centre).
kx::GameObject* MakeImage(kx::GameObject* parent, const std::string& name, kx::Vector2 at,
                          kx::Vector2 size) {
  kx::GameObject* o = kx::GameObject::Create(name);
  o->AddComponent<kx::Image>();
  o->transform()->SetParent(parent->transform(), false);
  // The offset counts from the centre as long as the anchors keep their defaults. Tests that move
  // the anchors afterwards turn the same numbers into an offset from the new anchor.
  Rect(o)->anchoredPosition = at;
  Rect(o)->sizeDelta = size;
  return o;
}

/// A button whose clicks append its name to Events().
kx::Button* MakeButton(kx::GameObject* parent, const std::string& name, kx::Vector2 at,
                       kx::Vector2 size = {200, 100}) {
  kx::GameObject* o = MakeImage(parent, name, at, size);
  auto* b = o->AddComponent<kx::Button>();
  // The name is captured by value because the listener lives as long as the button, longer than
  // the caller's string.
  b->onClick.AddListener([name] { Events().push_back(name + ".onClick"); });
  return b;
}

class Ui : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both the log and the screen size are static. Several tests change the resolution, and the
    // pixel positions used throughout rely on 1920 x 1080.
    Events().clear();
    kx::Screen::SetResolution(1920, 1080);
  }

  // The driver holds a reference to the harness, so the harness has to be declared, and thus
  // built, first.
  kx::test::Harness h;
  kx::test::TouchDriver touch{h};
};

// Screen 1920 x 1080, canvas without scaler: canvas units are pixels, (960, 540) is its centre.
constexpr kx::Vector2 kCentre{960, 540};

TEST_F(Ui, FingerClicksOnlyTheTopmostControlAndNoMouseButton) {
  kx::GameObject* low = MakeCanvas("Low", 0);
  kx::GameObject* high = MakeCanvas("High", 10);
  // "High" is made first but sorts above; inside "Low", the later sibling is on top.
  MakeButton(high, "Popup", {300, 0});
  MakeButton(low, "Back", {0, 0}, {400, 200});
  MakeButton(low, "Front", {50, 0});
  MakeButton(low, "Under", {300, 0});
  // A pop-up canvas nested under "Low" with its own order draws above "High".
  kx::GameObject* nested = MakeCanvas("Nested");
  nested->transform()->SetParent(low->transform(), false);
  // With overrideSorting the nested canvas goes by its own order of 300 and not by its place
  // inside "Low".
  nested->GetComponent<kx::Canvas>()->overrideSorting = true;
  nested->GetComponent<kx::Canvas>()->sortingOrder = 300;
  MakeButton(nested, "Top", {0, -300});
  MakeButton(high, "Hidden", {0, -300});
  // A sorting group lifts its subtree of "Low" above "High" too.
  kx::GameObject* group = kx::GameObject::Create("Group");
  group->AddComponent<kx::RectTransform>();
  group->AddComponent<kx::SortingGroup>()->sortingOrder = 20;
  group->transform()->SetParent(low->transform(), false);
  MakeButton(group, "Raised", {0, 300});
  MakeButton(high, "Covered", {0, 300});
  h.Step();

  bool mouseSeen = false;
  // Front spans x -50 to 150 and Back -200 to 200, so 60 hits Front on top of Back while -150
  // finds Back alone. The other three points each lie on two stacked buttons from different
  // canvases or groups, and the higher order has to win.
  for (kx::Vector2 offset : {kx::Vector2{60, 0}, {-150, 0}, {300, 0}, {0, -300}, {0, 300}}) {
    touch.Down(kCentre + offset);
    h.Step();
    // Sampled while the finger is down: a touch must not be reported as the left mouse button as
    // well.
    mouseSeen = mouseSeen || kx::Input::GetMouseButtonDown(0) || kx::Input::GetMouseButton(0);
    touch.Up(kCentre + offset);
    h.Step();
  }
  EXPECT_THAT(Events(), ElementsAre("Front.onClick", "Back.onClick", "Popup.onClick", "Top.onClick",
                                    "Raised.onClick"));
  EXPECT_FALSE(mouseSeen);

  // The list runs from bottom to top, the reverse of the order a hit-test prefers: Low at 0, High
  // at 10, the group at 20, the nested canvas at 300. Within one order, siblings keep their
  // sequence.
  std::vector<std::string> order;
  for (const kx::UiDrawItem& item : kx::UiGraphics::InDrawOrder())
    order.push_back(item.graphic->name());
  EXPECT_THAT(order,
              ElementsAre("Back", "Front", "Under", "Popup", "Hidden", "Covered", "Raised", "Top"));
}

// The draw order is one list shared by the hit-tests and the render pass: still frames under a
// moving finger reuse it, and each kind of change that can reorder the interface rebuilds it.
TEST_F(Ui, DrawOrderIsRebuiltOnlyWhenSomethingChanged) {
  kx::GameObject* low = MakeCanvas("Low", 0);
  kx::GameObject* high = MakeCanvas("High", 10);
  MakeButton(low, "A", {-300, 0});
  MakeButton(low, "B", {0, 0});
  kx::GameObject* c = MakeImage(high, "C", {300, 0}, {200, 100});
  h.Step();
  auto names = [] {
    std::vector<std::string> out;
    for (const kx::UiDrawItem& item : kx::UiGraphics::InDrawOrder())
      out.push_back(item.graphic->name());
    return out;
  };
  // This first read also makes sure the list is up to date before its build count is taken as the
  // baseline.
  ASSERT_THAT(names(), ElementsAre("A", "B", "C"));

  // A press, a drag across the buttons and a release: several hit-tests a frame, no rebuild.
  const std::uint64_t still = kx::UiGraphics::buildCount();
  touch.Down(kCentre + kx::Vector2{-300, 0});
  h.Step();
  for (float x = -300; x <= 300; x += 100) {
    touch.Move(kCentre + kx::Vector2{x, 0});
    h.Step();
  }
  touch.Up(kCentre + kx::Vector2{300, 0});
  h.Step(3);
  EXPECT_EQ(kx::UiGraphics::buildCount(), still);

  // The cases run in sequence on the same scene, so an expected order includes the changes of the
  // cases before it. Setting High to -1 in the first one keeps its graphics at the bottom from
  // then on.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"canvas order field",
       [&] { high->GetComponent<kx::Canvas>()->sortingOrder = -1; },
       {"C", "A", "B"}},
      {"sibling order", [&] { h.Find("Low/A")->transform()->SetAsLastSibling(); }, {"C", "B", "A"}},
      {"deactivated", [&] { c->SetActive(false); }, {"B", "A"}},
      {"activated", [&] { c->SetActive(true); }, {"C", "B", "A"}},
      {"graphic disabled", [&] { c->GetComponent<kx::Image>()->SetEnabled(false); }, {"B", "A"}},
      {"new parent",
       [&] {
         // The case before disabled this image, so it has to come back before its new place can be
         // seen. As the newest child of Low it is drawn last.
         c->GetComponent<kx::Image>()->SetEnabled(true);
         c->transform()->SetParent(low->transform(), false);
       },
       {"B", "A", "C"}},
      {"new graphic",
       [&] {
         MakeImage(high, "D", {0, 300}, {50, 50});
       },
       {"D", "B", "A", "C"}},
      {"destroyed", [&] { kx::Object::Destroy(h.Find("High/D")); }, {"B", "A", "C"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::uint64_t before = kx::UiGraphics::buildCount();
    k.change();
    h.Step();
    EXPECT_THAT(names(), ::testing::ElementsAreArray(k.order));
    // The number of rebuilds is left open; what counts is that the change caused at least one.
    EXPECT_GT(kx::UiGraphics::buildCount(), before);
    // Once rebuilt, further still frames reuse it.
    const std::uint64_t after = kx::UiGraphics::buildCount();
    h.Step(2);
    EXPECT_EQ(kx::UiGraphics::buildCount(), after);
  }
}

/// Moves its rectangle once, in its first Update: a change made by the frame's own updates.
class MovesInUpdate final : public kx::Component {
 public:
  kx::Vector2 to;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    // Disarming keeps the following still frames free of changes, which the layout counts depend
    // on.
    armed = false;
    Rect(gameObject())->anchoredPosition = to;
  }
};

// The layout runs once a frame over what changed: nothing under a moving finger, and each kind
// of change lays out the changed rectangle with what hangs below it, in one pass whether it came
// before the frame or from the frame's updates.
TEST_F(Ui, LayoutRunsOnlyOverWhatChanged) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  kx::GameObject* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 200});
  kx::GameObject* fill = MakeImage(panel, "Fill", {0, 0}, {0, 0});
  // Anchors spread over the whole parent with a zero sizeDelta make Fill the same size as Panel.
  // Any change to Panel therefore has to reach Fill as well.
  Rect(fill)->anchorMin = {0, 0};
  Rect(fill)->anchorMax = {1, 1};
  kx::GameObject* loose = MakeImage(canvas, "Loose", {-600, 0}, {100, 100});
  auto* mover = loose->AddComponent<MovesInUpdate>();
  h.Step();
  // Panel is centred on (960, 540), so its left edge is 960 - 200 = 760 and its lower edge 540 -
  // 100 = 440.
  EXPECT_EQ(Rect(fill)->screenRect(), (kx::Rect{760, 440, 400, 200}));

  const std::uint64_t passes = kx::UiLayout::passCount();
  const std::uint64_t rects = kx::UiLayout::rectCount();
  touch.Down(kCentre);
  h.Step();
  for (float x = 0; x <= 300; x += 100) {
    touch.Move(kCentre + kx::Vector2{x, 0});
    h.Step();
  }
  touch.Up(kCentre + kx::Vector2{300, 0});
  h.Step(3);
  // A moving finger hit-tests in each frame, but with no rectangle changed neither count may grow.
  EXPECT_EQ(kx::UiLayout::passCount(), passes);
  EXPECT_EQ(kx::UiLayout::rectCount(), rects);

  // These cases build on each other too: sizes, parents and active states carry over from one to
  // the next.
  struct Case {
    const char* what;
    std::function<void()> change;
    // Counts the changed rectangle plus the active ones below it. Zero means that no pass runs at
    // all.
    std::uint64_t laidOut;  // rectangles the pass brings up to date
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"rect field",
       [&] {
         Rect(panel)->sizeDelta = {600, 300};
       },
       2,
       [&] {
         EXPECT_EQ(Rect(fill)->screenRect(), (kx::Rect{660, 390, 600, 300}));
       }},
      {"rect field set in an update",
       [&] {
         // Nothing has changed yet when the frame begins; the component moves the rectangle during
         // its Update. The pass of that same frame has to pick it up, not the one after.
         mover->to = {-700, 0};
         mover->armed = true;
       },
       1, [&] { EXPECT_EQ(Rect(loose)->localPosition().x, -700.0f); }},
      {"moved through the transform",
       [&] {
         // Here the Transform is written and the anchored position has to follow. With anchors and
         // pivot at the centre, both hold the same numbers.
         loose->transform()->SetLocalPosition({-650, 10, 0});
       },
       1,
       [&] {
         EXPECT_EQ(Rect(loose)->anchoredPosition, (kx::Vector2{-650, 10}));
       }},
      {"new parent", [&] { loose->transform()->SetParent(panel->transform(), false); }, 1,
       [&] {
         // The anchored offset (-650, 10) is kept and now counts from Panel's centre, still (960,
         // 540). That puts the image's centre at (310, 550) and its corner 50 lower on both axes.
         EXPECT_EQ(Rect(loose)->screenRect(), (kx::Rect{260, 500, 100, 100}));
       }},
      {"deactivated", [&] { fill->SetActive(false); }, 0, [] {}},
      {"changed while inactive",
       [&] {
         // Fill is inactive and left out of the count, yet it must not miss this size: the next
         // case activates it and expects 800 x 400.
         Rect(panel)->sizeDelta = {800, 400};
       },
       2, [] {}},  // the panel and the loose image under it
      {"activated", [&] { fill->SetActive(true); }, 1,
       [&] {
         EXPECT_EQ(Rect(fill)->screenRect(), (kx::Rect{560, 340, 800, 400}));
       }},
      {"screen size", [&] { kx::Screen::SetResolution(1280, 720); }, 4,
       [&] {
         // A new resolution touches all four rectangles, the canvas included. Its centre moves to
         // (640, 360), so Fill's corner becomes 640 - 400 = 240 and 360 - 200 = 160.
         EXPECT_EQ(Rect(fill)->screenRect(), (kx::Rect{240, 160, 800, 400}));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::uint64_t passesBefore = kx::UiLayout::passCount();
    const std::uint64_t rectsBefore = kx::UiLayout::rectCount();
    k.change();
    h.Step();
    // However many rectangles changed, they share a single pass.
    EXPECT_EQ(kx::UiLayout::passCount(), passesBefore + (k.laidOut > 0 ? 1 : 0));
    EXPECT_EQ(kx::UiLayout::rectCount(), rectsBefore + k.laidOut);
    k.check();
    // Two more still frames show that the change was settled and is not laid out again.
    h.Step(2);
    EXPECT_EQ(kx::UiLayout::passCount(), passesBefore + (k.laidOut > 0 ? 1 : 0));
    EXPECT_EQ(kx::UiLayout::rectCount(), rectsBefore + k.laidOut);
  }
}

TEST_F(Ui, WhatLetsAPressThroughAndWhatSwallowsIt) {
  struct Case {
    const char* what;
    std::function<void(kx::GameObject& front)> change;
    std::vector<std::string> clicks;
  };
  // An empty list means the press was swallowed: a control that is not interactable still covers
  // what lies behind it. Switching off raycasts, by the image or by a group, takes it out of the
  // hit-test and lets Back be clicked.
  const std::vector<Case> cases = {
      {"nothing", [](kx::GameObject&) {}, {"Front.onClick"}},
      {"not interactable",
       [](kx::GameObject& f) { f.GetComponent<kx::Button>()->interactable = false; },
       {}},
      {"group not interactable",
       [](kx::GameObject& f) { f.AddComponent<kx::CanvasGroup>()->interactable = false; },
       {}},
      {"group lets touches through",
       [](kx::GameObject& f) { f.AddComponent<kx::CanvasGroup>()->blocksRaycasts = false; },
       {"Back.onClick"}},
      {"parent group lets touches through",
       [](kx::GameObject& f) {
         // The parent is Holder, which Back is not under, so the group opens the way through Front
         // without affecting Back.
         f.transform()->parent()->gameObject()->AddComponent<kx::CanvasGroup>()->blocksRaycasts =
             false;
       },
       {"Back.onClick"}},
      {"not a raycast target",
       [](kx::GameObject& f) { f.GetComponent<kx::Image>()->raycastTarget = false; },
       {"Back.onClick"}},
      {"inactive", [](kx::GameObject& f) { f.SetActive(false); }, {"Back.onClick"}},
      {"scaled to nothing",
       [](kx::GameObject& f) {
         // A scale of zero leaves the rectangle no area for the finger to hit.
         f.transform()->SetLocalScale({0, 0, 0});
       },
       {"Back.onClick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Events().clear();
    kx::GameObject* canvas = MakeCanvas("Canvas");
    MakeButton(canvas, "Back", {0, 0}, {400, 200});
    // Added to the canvas after Back, so everything under Holder lies on top of it.
    kx::GameObject* holder = kx::GameObject::Create("Holder");
    holder->AddComponent<kx::RectTransform>();
    holder->transform()->SetParent(canvas->transform(), false);
    kx::Button* front = MakeButton(holder, "Front", {0, 0});
    c.change(*front->gameObject());
    touch.Tap(kCentre);
    EXPECT_EQ(Events(), c.clicks);
    // The step lets the removal go through before the next case puts new buttons in the same
    // place.
    kx::Object::Destroy(canvas);
    h.Step();
  }
}

TEST_F(Ui, DragAndCancelDeliverTheirEvents) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  // The recorder handles presses as well as drags, so the pressed and the dragged object are the
  // same one. That is why the click survives the drag here, unlike under a ScrollRect, where the
  // parent takes the drag.
  MakeImage(canvas, "Pad", {0, 0}, {400, 400})->AddComponent<PointerRecorder>();

  touch.Down(kCentre);
  h.Step();
  touch.Move(kCentre + kx::Vector2{5, 0});  // below the drag threshold
  h.Step();
  touch.Move(kCentre + kx::Vector2{40, 0});
  h.Step();
  touch.Move(kCentre + kx::Vector2{80, 0});
  h.Step();
  touch.Up(kCentre + kx::Vector2{80, 0});
  h.Step();
  // A drag of the pressed object itself still clicks when it ends over it.
  EXPECT_THAT(Events(), ElementsAre("Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Up",
                                    "Pad.Click", "Pad.EndDrag"));

  Events().clear();
  touch.Down(kCentre);
  h.Step();
  // A cancelled touch still ends the press with Up, so a widget can drop its pressed look, but no
  // Click follows.
  touch.Cancel();
  h.Step();
  EXPECT_THAT(Events(), ElementsAre("Pad.Down", "Pad.Up"));

  Events().clear();
  // A plain tap afterwards shows that the cancelled touch left no state behind.
  touch.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("Pad.Down", "Pad.Up", "Pad.Click"));
}

TEST_F(Ui, ReleaseOverAnotherControlClicksNeither) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  MakeButton(canvas, "Left", {-300, 0});
  MakeButton(canvas, "Right", {300, 0});
  kx::EventSystem::current()->pixelDragThreshold = 10000;  // no drag handlers anyway
  // A click needs press and release on the same control. Left gets the press and Right the
  // release, so neither listener may run.
  touch.Down(kCentre + kx::Vector2{-300, 0});
  h.Step();
  touch.Move(kCentre + kx::Vector2{300, 0});
  h.Step();
  touch.Up(kCentre + kx::Vector2{300, 0});
  h.Step();
  EXPECT_TRUE(Events().empty());
}

TEST_F(Ui, ScrollRectDragMovesContentAndCancelsTheButtonsClick) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  kx::GameObject* view = MakeImage(canvas, "View", {0, 0}, {400, 300});
  auto* scroll = view->AddComponent<kx::ScrollRect>();
  scroll->horizontal = false;
  // Clamped movement stops at the ends at once, so positions can be compared straight after a
  // drag.
  scroll->movementType = kx::ScrollRect::MovementType::Clamped;
  kx::GameObject* content = kx::GameObject::Create("Content");
  content->AddComponent<kx::RectTransform>();
  content->transform()->SetParent(view->transform(), false);
  kx::RectTransform* crt = Rect(content);
  // Content hangs from the view's top edge, with its pivot there too. Its anchored y is therefore
  // the distance scrolled: 0 at the top and 900 - 300 = 600 at the bottom.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 900};  // 600 more than the view
  scroll->content = crt;
  kx::Button* item = MakeButton(content, "Item", {0, -150});
  // MakeButton placed the item relative to the content's centre; with the anchor at the top, -150
  // counts down from the top edge instead.
  Rect(item->gameObject())->anchorMin = Rect(item->gameObject())->anchorMax = {0.5f, 1};
  h.Step();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top

  // The item's centre: the view's top (540 + 150) less 150.
  const kx::Vector2 itemCentre{960, 540};
  touch.Tap(itemCentre);
  EXPECT_THAT(Events(), ElementsAre("Item.onClick"));

  Events().clear();
  // The drag starts on the item but is taken over by the ScrollRect around it, which cancels the
  // item's click. Content follows the finger for the full 300 of its 600 units, so the normalized
  // position falls from 1 to 0.5.
  touch.Drag(itemCentre, itemCentre + kx::Vector2{0, 300}, 6);
  EXPECT_TRUE(Events().empty());
  EXPECT_NEAR(crt->anchoredPosition.y, 300.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

  // The item has scrolled away from this point, so the press lands on the view itself. 300 + 2000
  // would pass the end and is held at 600.
  touch.Drag(itemCentre, itemCentre + kx::Vector2{0, 2000}, 4);  // clamped at the bottom end
  EXPECT_NEAR(crt->anchoredPosition.y, 600.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(crt->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(Ui, CanvasScalerFactorFollowsTheMatch) {
  struct Case {
    int screenW, screenH;
    float refW, refH, match;
    float factor;
  };
  // Match 0 takes the width ratio, match 1 the height ratio. Between them the blend is geometric:
  // ratios 1.25 and 1 at match 0.5 give the square root of 1.25, about 1.118, where a plain
  // average would give 1.125.
  const Case cases[] = {
      {1920, 1080, 1280, 720, 0.0f, 1.5f},
      {1920, 1080, 1280, 720, 1.0f, 1.5f},
      {2400, 1080, 1920, 1080, 0.0f, 1.25f},
      {2400, 1080, 1920, 1080, 1.0f, 1.0f},
      {2400, 1080, 1920, 1080, 0.5f, std::sqrt(1.25f)},
      {1440, 1080, 1920, 1080, 1.0f, 1.0f},
      {1440, 1080, 1920, 1080, 0.0f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " match " +
                 std::to_string(c.match));
    kx::Screen::SetResolution(c.screenW, c.screenH);
    kx::GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<kx::CanvasScaler>();
    scaler->uiScaleMode = kx::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {c.refW, c.refH};
    scaler->matchWidthOrHeight = c.match;
    // Asked for without stepping a frame, so the factor has to be worked out from the scaler's
    // current fields.
    EXPECT_NEAR(canvas->GetComponent<kx::Canvas>()->scaleFactor(), c.factor, 1e-5f);
    // The canvas's own rectangle is in canvas units: at 2400 pixels and a factor of 1.25 it is
    // 1920 wide. screenRect() below gives the same area in pixels.
    const kx::Rect r = Rect(canvas)->rect();
    EXPECT_NEAR(r.width * c.factor, static_cast<float>(c.screenW), 1e-2f);
    EXPECT_NEAR(r.height * c.factor, static_cast<float>(c.screenH), 1e-2f);
    const kx::Rect onScreen = Rect(canvas)->screenRect();
    EXPECT_NEAR(onScreen.x, 0.0f, 1e-2f);
    EXPECT_NEAR(onScreen.width, static_cast<float>(c.screenW), 1e-2f);
    kx::Object::Destroy(canvas);
  }
}

TEST_F(Ui, ScreenPointToLocalPointFollowsAnchorsPivotAndScale) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->AddComponent<kx::CanvasScaler>();
  scaler->uiScaleMode = kx::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {960, 540};  // scale 2 on 1920 x 1080
  kx::GameObject* panel = MakeImage(canvas, "Panel", {-50, 20}, {200, 100});
  kx::RectTransform* rt = Rect(panel);
  // Anchor and pivot share the corner, so the panel's lower right corner lies at (960 - 50, 20) in
  // canvas units, and local points inside the panel have a negative x.
  rt->anchorMin = rt->anchorMax = {1, 0};  // bottom right corner
  rt->pivot = {1, 0};
  kx::GameObject* fill = MakeImage(panel, "Fill", {0, 0}, {-20, -20});
  Rect(fill)->anchorMin = {0, 0};
  Rect(fill)->anchorMax = {1, 1};

  struct Case {
    kx::Vector2 screen;
    kx::Vector2 local;
    bool inside;
  };
  // The pivot sits at canvas (910, 20), screen (1820, 40).
  const Case cases[] = {
      {{1820, 40}, {0, 0}, false},  // the right and upper edges are not inside
      {{1620, 240}, {-100, 100}, false}, {{1819, 40}, {-0.5f, 0}, true},
      {{1620, 238}, {-100, 99}, true},   {{1420, 40}, {-200, 0}, true},
      {{1840, 40}, {10, 0}, false},
  };
  for (const Case& c : cases) {
    kx::Vector2 local;
    // The conversion succeeds for points outside the rectangle as well; whether a point is inside
    // is a separate question.
    ASSERT_TRUE(kx::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr,
                                                                             &local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    EXPECT_EQ(kx::RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen), c.inside);
  }
  // Stretched anchors make sizeDelta a difference from the parent: 200 - 20 by 100 - 20. The pivot
  // is in the middle, so the rectangle starts at minus half of each.
  EXPECT_EQ(Rect(fill)->rect(), kx::Rect(-90, -40, 180, 80));
  const kx::Rect fillOnScreen = Rect(fill)->screenRect();
  EXPECT_NEAR(fillOnScreen.x, 1440.0f, 1e-2f);  // (910 - 200 + 10) x 2
  EXPECT_NEAR(fillOnScreen.y, 60.0f, 1e-2f);    // (20 + 10) x 2
  EXPECT_NEAR(fillOnScreen.width, 360.0f, 1e-2f);

  // Moving it through the Transform keeps the anchored position in step.
  rt->SetLocalPosition(rt->localPosition() + kx::Vector3{-10, 5, 0});
  // No frame runs here, so the move has to be carried into the anchored fields by hand: (-50 - 10,
  // 20 + 5).
  rt->ForceUpdateRectTransforms();
  EXPECT_EQ(rt->anchoredPosition, kx::Vector2(-60, 25));
}

TEST_F(Ui, CloneKeepsItsAnchoredPlaceUnderItsNewParent) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  kx::GameObject* panel = MakeImage(canvas, "Panel", {-50, 20}, {200, 100});
  Rect(panel)->anchorMin = Rect(panel)->anchorMax = {1, 0};
  kx::GameObject* box = MakeImage(canvas, "Box", {0, 0}, {400, 400});
  // Laying out the original first gives it a real position under the canvas, centred on (1870,
  // 20), which the copy must not keep under the box.
  h.Step();
  kx::GameObject* copy = kx::Object::Instantiate(panel, box->transform());
  // Instantiate is not followed by a frame, so the copy's rectangle is brought up to date before
  // it is read.
  kx::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Rect(copy)->anchoredPosition, kx::Vector2(-50, 20));
  // The box's lower right corner is screen (1160, 340); the copy's centre 50 left, 20 up.
  EXPECT_EQ(Rect(copy)->screenRect().center(), kx::Vector2(1110, 360));
}

TEST_F(Ui, TweensDriveTheWidgetsPublicFields) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  auto* group = canvas->AddComponent<kx::CanvasGroup>();
  auto* image = MakeImage(canvas, "Gauge", {}, {100, 10})->GetComponent<kx::Image>();
  image->fillAmount = 0.0f;
  kx::GameObject* label = kx::GameObject::Create("Label");
  label->transform()->SetParent(canvas->transform(), false);
  auto* text = label->AddComponent<kx::Text>();
  kx::Tween::Fade(group, 0.0f, 0.5f);
  kx::Tween::Fill(image, 1.0f, 0.5f);
  kx::Tween::Typed(text, "<color=#FF0000>준비</color>", 0.5f);
  h.Step(40);
  // The tween lowered the alpha of the group on the canvas, not the image's colour; the effective
  // alpha combines both.
  EXPECT_FLOAT_EQ(image->effectiveAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(image->fill(), 1.0f);
  EXPECT_EQ(text->text, "<color=#FF0000>준비</color>");
}

TEST_F(Ui, GridLaysOutCellsAndTheFitterSizesItsContent) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  kx::GameObject* list = MakeImage(canvas, "List", {0, 0}, {300, 10});
  auto* grid = list->AddComponent<kx::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  // The order is left, right, top, bottom. Left 4 plus half a cell gives x = 54, and top 6 plus
  // half a cell gives y = -31, downwards from the upper left corner.
  grid->padding = {4, 0, 6, 2};
  grid->constraint = kx::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  list->AddComponent<kx::ContentSizeFitter>()->verticalFit =
      kx::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<kx::RectTransform*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(Rect(MakeImage(list, "Cell", {}, {1, 1})));
  // The cell behind it moves up into its place: cells[4] takes the second column of the second
  // row, at x = 4 + 100 + 10 + 50 = 164.
  cells[3]->gameObject()->SetActive(false);  // inactive children take no cell
  kx::Canvas::ForceUpdateCanvases();

  EXPECT_EQ(cells[0]->anchoredPosition, kx::Vector2(54, -31));
  EXPECT_EQ(cells[1]->anchoredPosition, kx::Vector2(164, -31));
  EXPECT_EQ(cells[2]->anchoredPosition, kx::Vector2(54, -86));
  EXPECT_EQ(cells[4]->anchoredPosition, kx::Vector2(164, -86));
  EXPECT_EQ(cells[5]->anchoredPosition, kx::Vector2(54, -141));
  // The grid replaces the child's own size of 1 x 1 with its cell size.
  EXPECT_EQ(cells[5]->sizeDelta, kx::Vector2(100, 50));
  // Five active cells in two columns fill three rows, and the fitter turns 6 + 150 + 10 + 2 = 168
  // into the list's height in place of the initial 10.
  EXPECT_FLOAT_EQ(Rect(list)->size().y, 6 + 3 * 50 + 2 * 5 + 2);
}

TEST_F(Ui, ToggleGroupKeepsOneOn) {
  kx::GameObject* canvas = MakeCanvas("Canvas");
  auto* group = canvas->AddComponent<kx::ToggleGroup>();
  std::vector<kx::Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 2; ++i) {
    kx::GameObject* o =
        MakeImage(canvas, std::string("T").append(std::to_string(i)),  // g++ 12 -O3 -Wrestrict
                  {i * 300.0f - 150, 0}, {200, 100});
    auto* t = o->AddComponent<kx::Toggle>();
    // The starting state is set before the listener is added, so it doesn't appear among the
    // recorded changes.
    t->isOn = i == 0;
    t->SetGroup(group);
    t->onValueChanged.AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "on" : "off")); });
    toggles.push_back(t);
  }
  touch.Tap(kCentre + kx::Vector2{150, 0});
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_TRUE(toggles[1]->isOn);
  touch.Tap(kCentre + kx::Vector2{150, 0});  // the one that is on stays on
  EXPECT_TRUE(toggles[1]->isOn);
  // The toggle that loses its state reports before the new one does, and the second tap on the one
  // already on reports nothing.
  EXPECT_THAT(changes, ElementsAre("0off", "1on"));
}

TEST_F(Ui, ScriptedTapOnAnObjectPathClicksItsButton) {
  kx::test::ScratchContent content;
  content.Write("scenes/Menu.json", R"({ "objects": [
    { "name": "Canvas", "components": [
        { "type": "Canvas" }, { "type": "MenuProbe" },
        { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
          "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
              "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [160, 60] },
            { "type": "Image", "sprite": "UI/play", "color": [1, 0.5, 0], "imageType": "Filled",
              "fillAmount": 0.25 },
            { "type": "Button", "onClick": [
                { "target": { "ref": "Canvas" }, "method": "MenuProbe.Open" },
                { "target": { "ref": "Canvas" }, "method": "MenuProbe.Pick", "argument": 3 },
                { "target": { "ref": "Canvas" }, "method": "MenuProbe.Close" } ] } ] },
        { "name": "Label", "components": [
            { "type": "Text", "text": "<color=#FF0000>시작</color>", "fontSize": 40,
              "alignment": "MiddleCenter", "raycastTarget": false } ] } ] } ] })");
  // Loading succeeds although the button names the unregistered method MenuProbe.Close.
  ASSERT_TRUE(h.LoadScene("Menu"));
  kx::GameObject* play = h.Find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  int clicks = 0;
  play->GetComponent<kx::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  const auto* image = play->GetComponent<kx::Image>();
  EXPECT_EQ(image->type, kx::Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fill(), 0.25f);
  EXPECT_EQ(image->color, kx::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(h.Find("Canvas/Label")->GetComponent<kx::Text>()->alignment,
            kx::Text::Anchor::MiddleCenter);
  // Scale 1.5: the button covers screen (150, 75) to (390, 165).
  EXPECT_EQ(Rect(play)->screenRect(), kx::Rect(150, 75, 240, 90));

  h.ExpectError("No interface method \"MenuProbe.Close\" (KX_UI_METHOD)");
  // The path finds the button wherever the layout puts it. The point [100, 100] is in screen
  // pixels, left of the button's edge at 150, and clicks nothing; the missing path is logged and
  // skipped without stopping the script.
  ASSERT_TRUE(touch.RunScript(R"([ { "frame": 3, "tap": "Canvas/Play" },
                                    { "frame": 6, "tap": [100, 100] },
                                    { "frame": 8, "tap": "Canvas/Missing" } ])"));
  h.Step(10);
  EXPECT_EQ(clicks, 1);
  // The document's bound calls run before the code's listeners.
  EXPECT_THAT(Events(), ElementsAre("Menu.Open", "Menu.Pick 3"));
  EXPECT_TRUE(h.HasLine("No interface method \"MenuProbe.Close\" (KX_UI_METHOD)"));
  EXPECT_TRUE(h.HasLine("Input script: no object at \"Canvas/Missing\"; action skipped"));
  // Tapping by path also works outside a script and adds a second click.
  ASSERT_TRUE(touch.TapObject("Canvas/Play"));
  EXPECT_EQ(clicks, 2);
}

}  // namespace

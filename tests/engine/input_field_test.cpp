// The one-line text field: focus by click, typed text within its limit, backspace, the end of
// an edit (return, a touch elsewhere), its label kept as one value with the field, the hint shown
// while it is empty and the caret blinking on unscaled time where typing goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/input_script.h"

using ::testing::ElementsAre;

namespace {

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::Screen::SetResolution(1920, 1080);
    kx::GameObject* canvas = kx::GameObject::Create("Canvas");
    canvas->AddComponent<kx::Canvas>();
    kx::GameObject* box = kx::GameObject::Create("Name");
    box->AddComponent<kx::Image>();
    box->transform()->SetParent(canvas->transform(), false);
    static_cast<kx::RectTransform*>(box->transform())->sizeDelta = {400, 100};
    field = box->AddComponent<kx::InputField>();
    kx::GameObject* text = kx::GameObject::Create("Text");
    label = text->AddComponent<kx::Text>();
    label->raycastTarget = false;
    text->transform()->SetParent(box->transform(), false);
    field->textComponent = kx::Ref<kx::Text>(label);
    kx::GameObject* hintObject = kx::GameObject::Create("Hint");
    hint = hintObject->AddComponent<kx::Text>();
    hint->text = "Name";
    hintObject->transform()->SetParent(box->transform(), false);
    field->placeholder = kx::Ref<kx::Graphic>(hint);
    field->characterLimit = 4;
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    h.Step();
  }

  void Type(const std::string& text) {
    kx::Input::PushText(text);
    h.Step();
  }
  void Key(const char* name) {
    kx::Input::PushKey(name, true);
    h.Step();
    kx::Input::PushKey(name, false);
    h.Step();
  }

  kx::test::Harness h;
  kx::test::TouchDriver touch{h};
  kx::InputField* field = nullptr;
  kx::Text* label = nullptr;
  kx::Text* hint = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TakesTypedTextOnlyWhileFocusedAndWithinItsLimit) {
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text, "");
  touch.Tap({960, 540});
  ASSERT_TRUE(field->isFocused());
  Type("한글");
  Type("ab\tcd");  // control characters are dropped; the limit counts characters, not bytes
  EXPECT_EQ(field->text, "한글ab");
  EXPECT_EQ(label->text, "한글ab");
  Key("backspace");
  Key("backspace");
  Key("backspace");
  EXPECT_EQ(field->text, "한");
  Key("return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(ended, ElementsAre("한"));
  Type("x");
  EXPECT_EQ(field->text, "한");
}

TEST_F(InputFieldTest, ATouchElsewhereEndsTheEditAndTheLabelSetsTheValue) {
  touch.Tap({960, 540});
  Type("Pilot");
  EXPECT_EQ(field->text, "Pilo");
  touch.Tap({100, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(ended, ElementsAre("Pilo"));

  label->text = "";  // emptied from outside, as a screen clears a refused entry
  h.Step();
  EXPECT_EQ(field->text, "");
  touch.Tap({960, 540});
  Type("Ace");
  EXPECT_EQ(label->text, "Ace");
  field->interactable = false;  // a disabled field loses the focus and takes nothing
  Type("z");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text, "Ace");
}

TEST_F(InputFieldTest, TheHintShowsOnlyWhileTheFieldIsEmpty) {
  EXPECT_TRUE(hint->enabled());
  touch.Tap({960, 540});
  EXPECT_TRUE(hint->enabled());  // focus alone types nothing
  Type("a");
  EXPECT_FALSE(hint->enabled());
  Key("backspace");
  EXPECT_TRUE(hint->enabled());
  field->SetText("Ace");
  EXPECT_FALSE(hint->enabled());
  label->text = "";  // emptied from outside
  h.Step();
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, TheCaretBlinksOnUnscaledTimeAndIsLitAfterEachChange) {
  EXPECT_FALSE(field->caretVisible());
  kx::Time::SetTimeScale(0.0f);  // a paused game: the caret still blinks
  touch.Tap({960, 540});
  // 0.85 blinks per second: lit for the first 0.588 s of each 1.176 s (frames of 1/60 s).
  std::vector<bool> lit;
  for (int frame = 0; frame < 80; ++frame) {
    lit.push_back(field->caretVisible());
    h.Step();
  }
  kx::Time::SetTimeScale(1.0f);
  EXPECT_TRUE(lit.front());
  EXPECT_EQ(std::count(lit.begin(), lit.end(), false), 35);  // one dark half, then lit again
  EXPECT_TRUE(lit.back());
  h.Step(30);  // into the dark half
  ASSERT_FALSE(field->caretVisible());
  Type("a");
  EXPECT_TRUE(field->caretVisible());  // a keystroke lights it at once
  Key("return");
  EXPECT_FALSE(field->caretVisible());
}

TEST_F(InputFieldTest, TheRenderPassDrawsTheLitCaretOnTheLabelEvenWhenEmpty) {
  auto* render = h.engine().GetSystem<kx::RenderSystem>();
  ASSERT_NE(render, nullptr);
  auto caretOnLabel = [&] {
    for (const auto& item : render->overlayDraws().items())
      if (const auto* t = std::get_if<kx::TextDraw>(&item); t != nullptr && t->caretWidth > 0.0f)
        return t->text == label->text ? t->caretWidth : -1.0f;
    return 0.0f;
  };
  field->caretWidth = 4.0f;
  h.Step();
  EXPECT_EQ(caretOnLabel(), 0.0f);  // not focused: no caret, and an empty label draws nothing
  touch.Tap({960, 540});
  EXPECT_GT(caretOnLabel(), 0.0f);  // lit, on the empty label
  Type("ab");
  EXPECT_GT(caretOnLabel(), 0.0f);
  h.Step(40);  // dark half
  EXPECT_EQ(caretOnLabel(), 0.0f);
}

}  // namespace

// The one-line text field: focus by click, typed text within its limit, backspace, the end of
// an edit (return, a touch elsewhere), and its label kept as one value with the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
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

}  // namespace

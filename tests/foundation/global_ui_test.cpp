// The pop-up registry's stacking orders and the scroll view that goes back to a set position.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/sorting_group.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/ui/global_ui.h"
#include "foundation/ui/scroll_rect_re_pos.h"
#include "tests/support/harness.h"
#include "tests/support/scratch_content.h"

namespace {

// The key doubles as the object's name, so one string serves both to find the object by its path
// and to open it through the registry.
std::string PopUpObject(const std::string& key) {
  return R"({ "name": ")" + key + R"(", "layer": "UI", "components": [
      { "type": "RectTransform" }, { "type": "SortingGroup" },
      { "type": "PopUp", "key": ")" +
         key + R"(" } ] })";
}

std::string RegistryScene() {
  return R"({ "objects": [
    { "name": "GlobalUI", "layer": "UI", "components": [ { "type": "Canvas" },
        { "type": "GlobalUI", "objPopUps": { "ref": "GlobalUI/PopUps" } } ],
      "children": [ { "name": "PopUps", "layer": "UI", "components": [ { "type": "RectTransform" } ],
        "children": [ )" +
         PopUpObject("A") + ", " + PopUpObject("B") + ", " + PopUpObject("C") + ", " +
         PopUpObject("D") + R"( ] } ] } ] })";
}

class GlobalUITest : public ::testing::Test {
 protected:
  // Both scenes must be written before the first load. A failed ASSERT in here makes the framework
  // skip the test body, so the tests can use the registry without checking it again.
  void SetUp() override {
    content.Write("scenes/Registry.json", RegistryScene());
    content.Write("scenes/Other.json", R"({ "objects": [ { "name": "Other" } ] })");
    ASSERT_TRUE(h.LoadScene("Registry"));
    registry = h.Find("GlobalUI")->GetComponent<GlobalUI>();
    ASSERT_NE(registry, nullptr);
    // The pop-ups register while shown, then hide themselves as the lobby's do.
    for (const char* key : {"A", "B", "C", "D"}) PopUp(key)->SetActive(false);
  }
  // The full path also finds hidden pop-ups, which the checks after closing depend on.
  kx::GameObject* PopUp(const std::string& key) const { return h.Find("GlobalUI/PopUps/" + key); }
  int Order(const std::string& key) const {
    return PopUp(key)->GetComponent<kx::SortingGroup>()->sortingOrder;
  }

  // Declared before the harness, so it is built first and destroyed last: the scratch scenes stay
  // in place for as long as the harness exists.
  kx::test::ScratchContent content;
  kx::test::Harness h;
  GlobalUI* registry = nullptr;
};

// The order given is 300 plus sortAddIndex, which then grows by one: A, B and C get 300, 301 and
// 302. Closing C gives its place back, so D receives 302 again and the index returns to 3.
TEST_F(GlobalUITest, OpenPopUpsStackFromThreeHundred) {
  EXPECT_EQ(registry->popUps.size(), 4u);
  EXPECT_EQ(registry->dicPopUpList.size(), 4u);
  registry->OpenPopUp("A");
  registry->OpenPopUp("B");
  registry->OpenPopUp("C");
  EXPECT_EQ(Order("A"), 300);
  EXPECT_EQ(Order("B"), 301);
  EXPECT_EQ(Order("C"), 302);
  EXPECT_TRUE(PopUp("C")->activeSelf());
  registry->ClosePopUp("C");
  EXPECT_FALSE(PopUp("C")->activeSelf());
  registry->OpenPopUp("D");
  EXPECT_EQ(Order("D"), 302);
  EXPECT_EQ(registry->sortAddIndex, 3);

  // An unknown key is logged and changes nothing.
  registry->OpenPopUp("Nope");
  EXPECT_EQ(registry->sortAddIndex, 3);
  EXPECT_TRUE(h.HasLine("GlobalUI: no pop-up \"Nope\""));
}

TEST_F(GlobalUITest, CloseAllHidesOnlyTheShownPopUpsAndTheRegistryOutlivesTheScene) {
  registry->OpenPopUp("A");
  registry->OpenPopUp("B");
  ASSERT_EQ(registry->sortAddIndex, 2);
  registry->CloseAllPopUp();
  // The index has to return to zero with the closing; otherwise C, opened next, would get 302 and
  // not 300.
  EXPECT_EQ(registry->sortAddIndex, 0);
  for (const char* key : {"A", "B", "C", "D"}) EXPECT_FALSE(PopUp(key)->activeSelf()) << key;
  registry->OpenPopUp("C");
  EXPECT_EQ(Order("C"), 300);

  ASSERT_TRUE(h.LoadScene("Other"));
  h.Step();
  EXPECT_NE(h.Find("GlobalUI"), nullptr);
}

// The content is 1200 high in a 300 high list, so it can travel 900 units. Position 1 is the top,
// and 0.25 lies 675 units below it. The resetValue of 1 therefore means that the list opens at its
// top.
TEST(ScrollRectRePos, AListShowsItsSetPositionEachTimeItOpens) {
  kx::test::ScratchContent content;
  content.Write("scenes/List.json", R"({ "objects": [
    { "name": "Canvas", "layer": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "List", "layer": "UI", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 300] },
          { "type": "ScrollRect", "content": { "ref": "Canvas/List/Content" },
            "horizontal": false },
          { "type": "ScrollRectRePos", "resetValue": 1 } ],
        "children": [ { "name": "Content", "layer": "UI", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "sizeDelta": [0, 1200] } ] } ] } ] } ] })");
  kx::test::Harness h;
  ASSERT_TRUE(h.LoadScene("List"));
  h.Step();
  kx::GameObject* list = h.Find("Canvas/List");
  auto* scroll = list->GetComponent<kx::ScrollRect>();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // Confirms that the list really left the top; without this the last check would pass even if
  // nothing had been reset.
  ASSERT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
  // No frame is stepped between hiding, showing and the check, so the position must be restored
  // during activation itself.
  list->SetActive(false);
  list->SetActive(true);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

}  // namespace

// The toolbox: screen ratio, multiset equality, day counting, the language switch and the
// object look-ups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "foundation/boot/core.h"
#include "foundation/boot/helper.h"
#include "foundation/tables/resource_manager.h"
#include "tests/foundation/boot_fixture.h"

using boot_test::BootTest;

// The result is one of two values: 0 when width / height is strictly below the reference,
// otherwise 1. An equal ratio gives 1, and so does an unset reference, because 0 / 0 is NaN and a
// less-than test against NaN is false.
TEST(CoreScreenRatio, NarrowerThanTheReferenceMatchesTheWidth) {
  struct Case {
    float width, height;
    kx::Vector2 base;
    float ratio;
  };
  const std::vector<Case> cases = {
      {2048, 1536, {16, 9}, 0.0f},  // 1.3333 < 1.7778
      {2340, 1080, {16, 9}, 1.0f},  // 2.1667
      {1920, 1080, {16, 9}, 1.0f},  // exactly the reference
      {1024, 768, {0, 0}, 1.0f},    // unset reference: 0 / 0 compares false
  };
  for (const Case& c : cases)
    EXPECT_EQ(Core::ScreenRatioFor(c.width, c.height, c.base), c.ratio)
        << c.width << " x " << c.height;
}

// The extra element is tried on each side, since a check that runs over only one list would miss
// one of the two. {1, 1} against {1, 3} has equal lengths and fails on the counts alone.
TEST(HelperScrambledEquals, CountsEveryElement) {
  EXPECT_TRUE(Helper::ScrambledEquals(std::vector<int>{1, 2, 2}, std::vector<int>{2, 1, 2}));
  EXPECT_FALSE(Helper::ScrambledEquals(std::vector<int>{1, 2}, std::vector<int>{1, 2, 2}));
  EXPECT_FALSE(Helper::ScrambledEquals(std::vector<int>{1, 1}, std::vector<int>{1, 3}));
  EXPECT_FALSE(Helper::ScrambledEquals(std::vector<int>{1, 2, 2}, std::vector<int>{1, 2}));
  EXPECT_TRUE(Helper::ScrambledEquals(std::vector<std::string>{}, std::vector<std::string>{}));
}

// The result is 365 for each year since the base year plus the day of the year, counted from 1.
// February 3 is day 31 + 3 = 34, so 2021 against 2020 gives 399.
TEST(HelperDays, CountsYearsAsThreeHundredSixtyFiveDays) {
  EXPECT_EQ(Helper::GetTotalDaysFromYear(kx::DateTime(2021, 2, 3), 2020), 365 + 34);
  EXPECT_EQ(Helper::GetTotalDaysFromYear(kx::DateTime(2020, 1, 1), 2020), 1);
  EXPECT_EQ(Helper::GetTotalDaysFromYear(kx::DateTime(2020, 12, 31), 2020), 366);  // leap year
}

TEST_F(BootTest, EveryLanguageRequestLeavesKoreanInForce) {
  ASSERT_TRUE(BootToTitle());
  ResourceManager* rss = Core::RSS();
  rss->localData.currentLanguage = "Russian";
  Helper::ChangeLanguageSetting(EGameLanuage::English);
  EXPECT_EQ(rss->localData.currentLanguage, "Korean");

  // The first request left "Korean" behind. Setting another value again makes it visible that
  // Count changes nothing.
  rss->localData.currentLanguage = "Russian";
  Helper::ChangeLanguageSetting(EGameLanuage::Count);
  EXPECT_EQ(rss->localData.currentLanguage, "Russian");
}

TEST_F(BootTest, LookUpsWalkInactiveObjectsInHierarchyOrder) {
  ASSERT_TRUE(BootToTitle());
  kx::GameObject* root = kx::GameObject::Create("Root");
  kx::GameObject* a = kx::GameObject::Create("A");
  kx::GameObject* b = kx::GameObject::Create("B");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(a->transform());
  b->SetActive(false);

  // The starting object is part of the result: root, a and b make three entries, with the inactive
  // b last.
  const std::vector<kx::Transform*> found = Helper::FindObjectInParent<kx::Transform>(root);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[2], b->transform());
  EXPECT_EQ(Helper::FindObjectByName<kx::GameObject>("B"), b);
  EXPECT_EQ(Helper::FindObjectByName<kx::GameObject>("Missing"), nullptr);
  // With a component type the look-up by name returns the component on the object, not the object
  // itself.
  EXPECT_NE(Helper::FindObjectByName<ResourceManager>("ResourceManager"), nullptr);
  // The title's own objects come first; the root made last ends the list with its children.
  const std::vector<kx::Transform*> inScene = Helper::FindObjectInScene<kx::Transform>();
  // Stops the test before end() - 3 below could step in front of the list's beginning.
  ASSERT_GE(inScene.size(), 3u);
  EXPECT_EQ(inScene.front(),
            kx::SceneManager::GetActiveScene()->GetRootGameObjects().front()->transform());
  EXPECT_EQ(std::vector<kx::Transform*>(inScene.end() - 3, inScene.end()),
            (std::vector<kx::Transform*>{root->transform(), a->transform(), b->transform()}));
}

TEST_F(BootTest, StartUpMeasuresTheScreenAgainstTheReferenceRatio) {
  // Must come before the boot, because start-up is when the ratio is measured: 2048 / 1536 is
  // 1.33, below 1.78, which gives 0.
  kx::Screen::SetResolution(2048, 1536);
  ASSERT_TRUE(BootToTitle());
  EXPECT_EQ(Core::instance->GetUIScreenRatio(), 0.0f);  // 4:3 is narrower than 16:9
}

// From the first scene to the title, as a player's launch runs it: the shipped scenes and
// tables load without a single error, the boot scenes go and the kept objects stay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/io/settings.h"
#include "foundation/boot/core.h"
#include "foundation/boot/game_engine.h"
#include "foundation/loading/loading_ui.h"
#include "foundation/tables/resource_manager.h"
#include "tests/support/harness.h"

TEST(BootE2E, ALaunchReachesTheTitleWithCleanContent) {
  GameEngine::SetOverrides({});
  kx::test::Harness harness;
  ASSERT_TRUE(harness.LoadScene("Start"));
  ASSERT_TRUE(harness.RunUntil(
      [] { return kx::SceneManager::IsLoaded("Title") && kx::Debug::HasLine("Call Title"); }, 600));

  EXPECT_EQ(kx::SceneManager::GetActiveScene()->name(), "Title");
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Start"));
  EXPECT_FALSE(kx::SceneManager::IsLoaded("Init"));
  EXPECT_TRUE(Core::instance->isCoreReady);
  EXPECT_TRUE(Core::RSS()->LoadErrors().empty());
  EXPECT_NE(LoadingUI::instance.Get(), nullptr);
  EXPECT_NE(harness.Find("GameEngine/ResourceManager"), nullptr);
  EXPECT_EQ(kx::Settings::GetString("Language"), "Korean");
  // Nothing else is logged on a clean launch: no table error, no time-out, no refused load.
  std::vector<std::string> expected;
  for (const auto& service : Core::instance->managerList)
    expected.push_back(service->name() + " Init Complete");
  for (const char* line : {"CoreInit()", "Call Title", "SetCurrentLanguage"})
    expected.emplace_back(line);
  EXPECT_EQ(harness.LogLines(), expected);
}

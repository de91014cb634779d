/*
 * Checks the log's in-memory history: it keeps lines in order up to a fixed capacity, and debug
 * lines only while they are switched on.
 */
#include "engine/core/debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DebugLog, KeepsRecentLinesInOrderAndDropsTheOldest) {
  kx::Debug::ClearRecent();
  kx::Debug::Log("CoreInit()");
  kx::Debug::LogWarning("second");
  auto lines = kx::Debug::RecentLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "CoreInit()");
  EXPECT_TRUE(kx::Debug::HasLine("second"));

  // Writes 0 to Capacity() + 4, five more than fit, so both earlier lines and 0 to 4 fall out and
  // "5" is the oldest left.
  for (std::size_t i = 0; i < kx::Debug::Capacity() + 5; ++i) kx::Debug::Log(std::to_string(i));
  lines = kx::Debug::RecentLines();
  EXPECT_EQ(lines.size(), kx::Debug::Capacity());
  EXPECT_EQ(lines.front(), "5");
  EXPECT_FALSE(kx::Debug::HasLine("CoreInit()"));
}

TEST(DebugLog, DebugLinesAreKeptOnlyWhileSwitchedOn) {
  kx::Debug::ClearRecent();
  ASSERT_FALSE(kx::Debug::DebugLinesOn());  // off by default
  kx::Debug::LogDebug("hidden");
  EXPECT_TRUE(kx::Debug::RecentLines().empty());
  kx::Debug::SetDebugLines(true);
  kx::Debug::LogDebug("shown");
  // Switched off again because the setting outlives this test.
  kx::Debug::SetDebugLines(false);
  EXPECT_EQ(kx::Debug::RecentLines(), std::vector<std::string>{"shown"});
}

// Shared setup for every test binary: quiet logs unless asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/debug.h"

namespace {

class QuietLog final : public ::testing::Environment {
 public:
  void SetUp() override { kx::Debug::SetEcho(std::getenv("KXM_TEST_LOG") != nullptr); }
};

const auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace

// Every program of the game says the one version of the build.
#include <gtest/gtest.h>

#include <string>

#include "platform/version.h"
#include "tools/tool_fixture.h"

namespace kavo::testing {
namespace {

class VersionFlagTest : public ToolFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  VersionFlagTest() : ToolFixture(GetParam()) {}
};

TEST_P(VersionFlagTest, PrintsTheBuildsVersionAndExitsZero) {
  EXPECT_EQ(Run("--version"), 0) << err_;
  EXPECT_EQ(out_, Version::Line(GetParam()) + "\n");
  EXPECT_EQ(err_, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionFlagTest,
                         ::testing::Values("kavo", "kavo-save", "kavo-sim", "kavo-model",
                                           "kavo-content"));

}  // namespace
}  // namespace kavo::testing

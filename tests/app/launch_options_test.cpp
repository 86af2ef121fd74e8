#include "launch_options.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(LaunchOptions, ParsesTheDocumentedFlags) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions(
      {"--data-dir", "/tmp/x", "--headless", "--frames", "12", "--seed", "42"}, o, error))
      << error;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12u);
  EXPECT_EQ(o.seed, 42u);
}

TEST(LaunchOptions, RefusesBadFlagsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames takes a whole number above 0"},
      {{"--frames", "-3"}, "--frames takes a whole number above 0"},
      {{"--frames", "5x"}, "--frames takes a whole number above 0"},
      {{"--seed", "99999999999"}, "--seed takes a whole number"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--fly"}, "unknown flag '--fly'"},
  };
  for (const auto& c : cases) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(c.args, o, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kavo

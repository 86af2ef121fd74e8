/*
 * Checks how command-line arguments become LaunchOptions, and when the debug panel is wanted.
 * Parsing takes the arguments, fills the options and reports a refusal through its return value
 * and an error text. The accepted flags are checked field by field, while the debug and refusal
 * rules run through tables with fresh options for each row.
 */
#include "launch_options.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(LaunchOptions, ParsesTheDocumentedFlags) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions(
      {"--data-dir", "/tmp/x", "--headless", "--frames", "12", "--seed", "42", "--verbose"}, o,
      error))
      << error;
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12u);
  EXPECT_EQ(o.seed, 42u);

  LaunchOptions w;
  ASSERT_TRUE(ParseLaunchOptions(
      {"--window", "720x1280", "--screenshot", "s.png", "--build-set", "7"}, w, error))
      << error;
  EXPECT_EQ(w.windowWidth, 720);
  EXPECT_EQ(w.windowHeight, 1280);
  EXPECT_EQ(w.screenshot, "s.png");
  EXPECT_EQ(w.buildSet, 7);
  // Neither flag was given, so these are the defaults: vsync on and autoplay off. The next parse
  // turns both round.
  EXPECT_TRUE(w.vsync);
  EXPECT_FALSE(w.autoplay);

  LaunchOptions a;
  ASSERT_TRUE(ParseLaunchOptions({"--no-vsync", "--autoplay"}, a, error)) << error;
  EXPECT_FALSE(a.vsync);
  EXPECT_TRUE(a.autoplay);
}

// The debug panel comes only with the flag or KAVO_DEBUG=1; a plain start never has it.
TEST(LaunchOptions, TheDebugPanelIsWantedOnlyWhenAskedFor) {
  struct Case {
    std::vector<std::string> args;
    const char* environment;
    bool wanted;
  };
  // For the variable, exactly "1" counts: "yes" and an empty value leave the panel off. The flag
  // wins over the variable, as the last row shows with --debug and "0".
  const Case cases[] = {
      {{}, nullptr, false},     {{}, "", false}, {{}, "0", false},
      {{}, "yes", false},       {{}, "1", true}, {{"--debug"}, nullptr, true},
      {{"--debug"}, "0", true},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions(c.args, o, error)) << error;
    EXPECT_EQ(DebugPanelWanted(o, c.environment), c.wanted)
        << c.args.size() << " flags, KAVO_DEBUG=" << (c.environment ? c.environment : "(unset)");
  }
}

TEST(LaunchOptions, RefusesBadFlagsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Several rows sit just past a limit: 0 frames, set id 100 where 99 is the last, and a seed too
  // large for 32 bits. "5x" shows that trailing characters are refused, and "10x10" that a
  // well-formed window size can still be turned down.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames takes a whole number above 0"},
      {{"--frames", "-3"}, "--frames takes a whole number above 0"},
      {{"--frames", "5x"}, "--frames takes a whole number above 0"},
      {{"--seed", "99999999999"}, "--seed takes a whole number"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--script", ""}, "--script needs a file name"},
      {{"--script", "a.txt", "--screenshot", "s.png"}, "--screenshot does not go with --script"},
      {{"--fly"}, "unknown flag '--fly'"},
      {{"--window", "540"}, "--window takes a size like 540x960"},
      {{"--window", "10x10"}, "--window takes a size like 540x960"},
      {{"--build-set", "100"}, "--build-set takes a set id from 0 to 99"},
      {{"--screenshot", "a.png", "--headless"}, "--screenshot needs a window"},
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

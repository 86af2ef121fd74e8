// The game executable, run as a program: how runs end and how start-up faults are reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/serial/test_support.h"

namespace kavo {
namespace {

using namespace serial::testing;

// Each test starts the built game as a separate process with a temporary folder of its own, so
// tests share no data, log or scripts. `Run` must come before reading `err_`, which holds the
// error output of the latest run.
class KavoRunTest : public ::testing::Test {
 protected:
  // A missing tool folder or executable skips the tests rather than failing them; GTEST_SKIP
  // returns from SetUp, and GoogleTest then leaves the test body out.
  void SetUp() override {
    const char* tools = std::getenv("KAVO_TOOLS_DIR");
    if (tools == nullptr)
      GTEST_SKIP() << "KAVO_TOOLS_DIR is not set; run the tests through ctest";
    game_ = std::string(tools) + "/kavo";
    if (!std::filesystem::exists(game_))
      GTEST_SKIP() << game_ << " is not built";
  }
  // `env` goes in front of the command, so it can hold an assignment such as KAVO_ASSETS_DIR=...
  // or an `env -u` call. The output files are overwritten by each run.
  int Run(const std::string& env, const std::string& args) {
    const int status =
        RunCommand(env + " " + Quote(game_) + " --data-dir " + Quote(dir_ / "data") + " " + args +
                   " >" + Quote(dir_ / "out") + " 2>" + Quote(dir_ / "err"));
    err_ = ReadText(dir_ / "err");
    return status;
  }

  std::string game_;
  TempDir dir_;
  std::string err_;
};

TEST_F(KavoRunTest, EveryFrameCountStopsAfterExactlyThatMany) {
  for (int frames : {1, 2, 7}) {
    ASSERT_EQ(Run("", "--headless --verbose --frames " + std::to_string(frames)), 0) << err_;
    EXPECT_NE(err_.find("ran " + std::to_string(frames) + " frames"), std::string::npos) << err_;
  }
}

// The full log goes to the data folder; the terminal shows information lines only when asked.
TEST_F(KavoRunTest, TheLogGoesToTheDataFolderAndTheTerminalShowsOnlyWarningsAndErrors) {
  ASSERT_EQ(Run("", "--headless --frames 2"), 0) << err_;
  EXPECT_EQ(err_.find("[info]"), std::string::npos) << err_;
  const std::string log = ReadText(dir_ / "data/log.txt");
  EXPECT_NE(log.find("[info] Kavo Bricks ran 2 frames"), std::string::npos) << log;
}

TEST_F(KavoRunTest, NoDisplayWithoutHeadlessIsRefused) {
  // Unsetting the variables keeps the result the same on a machine whose desktop session provides
  // a display.
  EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1"), 1);
  EXPECT_NE(err_.find("DISPLAY"), std::string::npos) << err_;
  EXPECT_NE(err_.find("WAYLAND_DISPLAY"), std::string::npos) << err_;
  EXPECT_NE(err_.find("--headless"), std::string::npos) << err_;
}

TEST_F(KavoRunTest, ContentThatCannotBeLoadedEndsTheRun) {
  // This folder is never created, which covers missing content; the second run below finds a
  // catalog that is not valid JSON.
  EXPECT_EQ(Run("KAVO_ASSETS_DIR=" + Quote(dir_ / "nowhere"), "--headless --frames 1"), 1);
  EXPECT_NE(err_.find("content cannot be loaded"), std::string::npos) << err_;
  EXPECT_NE(err_.find("nowhere"), std::string::npos) << err_;

  std::filesystem::create_directories(dir_ / "assets/sets");
  WriteText(dir_ / "assets/sets/catalog.json", "{ broken");
  EXPECT_EQ(Run("KAVO_ASSETS_DIR=" + Quote(dir_ / "assets"), "--headless --frames 1"), 1);
  EXPECT_NE(err_.find("catalog.json"), std::string::npos) << err_;
}

// Status 0 means the script finished, 1 that an expectation failed or the frames ran out first,
// and 2 that the script could not be read or understood.
TEST_F(KavoRunTest, ScriptOutcomesGiveTheExitStatus) {
  WriteText(dir_ / "pass.txt", "log hello\nquit\n");
  WriteText(dir_ / "fail.txt", "log hello\nexpect-visible HUD/Nothing\n");
  WriteText(dir_ / "bad.txt", "log hello\nfly away\n");
  EXPECT_EQ(Run("", "--headless --build-set 0 --script " + Quote(dir_ / "pass.txt")), 0) << err_;
  EXPECT_EQ(ReadText(dir_ / "out"), "hello\n");
  EXPECT_EQ(Run("", "--headless --build-set 0 --script " + Quote(dir_ / "fail.txt")), 1);
  EXPECT_NE(err_.find("fail.txt:2: 'HUD/Nothing' does not resolve"), std::string::npos) << err_;
  EXPECT_EQ(Run("", "--headless --build-set 0 --script " + Quote(dir_ / "bad.txt")), 2);
  EXPECT_NE(err_.find("bad.txt:2: unknown command 'fly'"), std::string::npos) << err_;
  // The `x` lands after the closing quote, so the shell joins it to the name and the game is given
  // pass.txtx, which does not exist.
  EXPECT_EQ(Run("", "--headless --frames 3 --script " + Quote(dir_ / "pass.txt") + "x"), 2);
  WriteText(dir_ / "long.txt", "wait 60\n");
  EXPECT_EQ(Run("", "--headless --frames 5 --script " + Quote(dir_ / "long.txt")), 1);
  EXPECT_NE(err_.find("long.txt:1: the run stopped after 5 frames"), std::string::npos) << err_;
}

}  // namespace
}  // namespace kavo

// kavo-sim --days, run as a program: the day lines, repeatability, kills, and invariants that
// fire on a data folder the game did not leave as it should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kavo-sim/balance_report.h"
#include "platform/files.h"
#include "platform/serial/test_support.h"
#include "tools/tool_fixture.h"

namespace kavo {
namespace {

using namespace serial::testing;
using sim::ParseDaysCsv;
using sim::SimDay;

class KavoSimDaysTest : public testing::ToolFixture {
 protected:
  KavoSimDaysTest() : ToolFixture("kavo-sim") {}
  std::string Data(const std::string& name) const { return "--data-dir " + Quote(dir_ / name); }
  // The day lines of a run's output (the summary follows them).
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("day=", 0) == 0)
        lines.push_back(line);
    return lines;
  }
  // The summary row's cells (minutes, complete, coins@7, coins@30, coins@60, idle days,
  // packs, ads, kills).
  static std::vector<std::string> Summary(const std::string& text) {
    const auto header = text.find("minutes  complete");
    if (header == std::string::npos)
      return {};
    std::istringstream row(text.substr(text.find('\n', header) + 1));
    std::vector<std::string> cells;
    for (std::string cell; row >> cell;)
      cells.push_back(cell);
    return cells;
  }
  std::vector<SimDay> Report(const std::string& name) const {
    std::vector<SimDay> days;
    std::string text, error;
    EXPECT_TRUE(Files::ReadAllText((dir_ / name) + "/days.csv", text)) << name;
    EXPECT_TRUE(ParseDaysCsv(text, days, error)) << error;
    return days;
  }
};

TEST_F(KavoSimDaysTest, EachDayPrintsOneLineAndASeedRepeatsTheRun) {
  ASSERT_EQ(Run("--days 2 --minutes 1 --seed 5 " + Data("a")), 0) << err_;
  const std::vector<std::string> lines = Lines(out_);
  ASSERT_EQ(lines.size(), 2u) << out_;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i].rfind("day=" + std::to_string(i + 1) + " coins=", 0), 0u) << lines[i];
    for (const char* key :
         {" packs=", " pieces=", " level=", " exp=", " sets_unlocked=", " sets_complete=",
          " quests_claimed=", " calendar_week=", " calendar_day=", " problems=0"})
      EXPECT_NE(lines[i].find(key), std::string::npos) << key << " in " << lines[i];
  }
  // The first day claims the calendar's first day.
  EXPECT_NE(lines[0].find("calendar_day=1 "), std::string::npos) << lines[0];
  // Then the summary: one row for the player.
  const std::vector<std::string> summary = Summary(out_);
  ASSERT_EQ(summary.size(), 9u) << out_;
  EXPECT_EQ(summary[0], "1");
  EXPECT_EQ(summary[2], "-") << "no day 7 was played";
  const std::string first = out_;
  ASSERT_EQ(Run("--days 2 --minutes 1 --seed 5 " + Data("b")), 0) << err_;
  EXPECT_EQ(out_, first);
}

// A person looks for each brick; the instant player taps it as it lands. In the same minute
// the person places fewer, and the day is still a minute of game time.
TEST_F(KavoSimDaysTest, AHumanPlacesFewerBricksInAMinuteThanTheInstantPlayer) {
  const std::string report = " --report " + Quote(dir_ / "rh"),
                    other = " --report " + Quote(dir_ / "ri");
  ASSERT_EQ(Run("--days 1 --minutes 1.5 --seed 2 --pace human " + Data("h") + report), 0) << err_;
  ASSERT_EQ(Run("--days 1 --minutes 1.5 --seed 2 --pace instant " + Data("i") + other), 0) << err_;
  const std::vector<SimDay> human = Report("rh"), instant = Report("ri");
  ASSERT_EQ(human.size(), 1u);
  ASSERT_EQ(instant.size(), 1u);
  EXPECT_GT(human[0].bricksPlaced, 0);
  EXPECT_LT(human[0].bricksPlaced * 3, instant[0].bricksPlaced * 2)
      << human[0].bricksPlaced << " against " << instant[0].bricksPlaced;
  EXPECT_NEAR(human[0].minutesPlayed, 1.5, 0.3);
}

// Every day killed at a random moment and restarted from its data folder: nothing earned is
// lost, the calendar is claimed once a day.
TEST_F(KavoSimDaysTest, DaysKilledAndRestartedStillHold) {
  EXPECT_EQ(Run("--days 3 --minutes 1 --seed 9 --kill-rate 1 --clock-jumps " + Data("k")), 0)
      << out_ << err_;
  EXPECT_EQ(Lines(out_).size(), 3u) << out_;
  // A kill drawn for a day happens within its play, however few frames the day runs.
  const std::vector<std::string> summary = Summary(out_);
  ASSERT_EQ(summary.size(), 9u) << out_;
  EXPECT_EQ(summary[8], "3") << out_;
}

// A file the game cannot read in the data folder breaks the day: named with its invariant.
TEST_F(KavoSimDaysTest, AFileThatDoesNotParseFailsTheDay) {
  std::filesystem::create_directories(dir_ / "bad");
  { std::ofstream(dir_ / "bad/notes.json") << "{\"half\":"; }
  EXPECT_EQ(Run("--days 1 --minutes 0.5 " + Data("bad")), 1) << out_ << err_;
  EXPECT_NE(err_.find("day 1: files: notes.json is not JSON"), std::string::npos) << err_;
  EXPECT_NE(out_.find("problems=1"), std::string::npos) << out_;
}

TEST_F(KavoSimDaysTest, BadFlagsAreRefused) {
  for (const char* args :
       {"--days 0", "--days 2 --minutes 0", "--days 2 --kill-rate 1.5", "--days 2 --seed -1",
        "--days 2 --wobble 1", "--days", "--days 2 --pace slow"}) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(err_.find("usage:"), std::string::npos) << args << ": " << err_;
  }
}

}  // namespace
}  // namespace kavo

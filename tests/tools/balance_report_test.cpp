// kavo-sim's balance report: the day table, the day the collection became complete, and the
// plot's files.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>
#include <vector>

#include "kavo-sim/balance_plot.h"
#include "kavo-sim/balance_report.h"
#include "platform/files.h"
#include "platform/serial/test_support.h"

namespace kavo::sim {
namespace {

using serial::testing::ReadBytes;
using serial::testing::ReadText;
using serial::testing::TempDir;
using serial::testing::WriteText;

// A run of `count` days over a collection of 8 sets, one more complete every `pace` days.
std::vector<SimDay> SampleRun(int count, int pace) {
  // The values follow simple formulas of the day, so that most columns change from row to row and
  // a swapped or lost column shows up in the comparison.
  std::vector<SimDay> days;
  for (int i = 1; i <= count; ++i) {
    SimDay d;
    d.day = i;
    d.coins = 150LL * i + (i % 3) * 40;
    d.packs = i % 4;
    d.pieces = 4000000000LL + i;  // beyond 32 bits: the table keeps it whole
    d.level = 1 + i / 5;
    d.exp = (i * 37) % 100;
    d.setsTotal = 8;
    d.setsUnlocked = std::min(8, 2 + i / 3);
    // One set more every pace days, capped at the 8 there are: with a pace of 6 the collection is
    // complete from day 48.
    d.setsComplete = std::min(8, i / pace);
    d.questsClaimed = 3 * i;
    // Weeks and their days both count from 1, so day 7 is week 1 day 7 and day 8 is week 2 day 1.
    d.calendarWeek = (i - 1) / 7 + 1;
    d.calendarDay = (i - 1) % 7 + 1;
    d.problems = i == 5 ? 1 : 0;
    // Steps of 1/16 are exact in binary and short in decimal; day 1 gives 9.8125, which the table
    // test looks up as text.
    d.minutesPlayed = 9.75 + i * 0.0625;
    days.push_back(d);
  }
  return days;
}

// Compares every column of the table, the minutes by exact equality, since the written text must
// read back to the same double. A field added to SimDay needs a line here too, or its loss would
// go unnoticed.
bool Same(const SimDay& a, const SimDay& b) {
  return a.day == b.day && a.coins == b.coins && a.packs == b.packs && a.pieces == b.pieces &&
         a.level == b.level && a.exp == b.exp && a.setsUnlocked == b.setsUnlocked &&
         a.setsComplete == b.setsComplete && a.setsTotal == b.setsTotal &&
         a.questsClaimed == b.questsClaimed && a.calendarWeek == b.calendarWeek &&
         a.calendarDay == b.calendarDay && a.problems == b.problems &&
         a.minutesPlayed == b.minutesPlayed;
}

TEST(BalanceReport, TheDayTableReadsBackEveryField) {
  std::vector<SimDay> days = SampleRun(12, 2);
  days[3].minutesPlayed = 0.1;  // no short decimal form in binary
  days[4].coins = -3;           // a broken run's rows are still written as they are
  const std::string csv = DaysCsv(days);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "day,coins,packs,pieces,level,exp,sets_unlocked,sets_complete,sets_total,"
            "quests_claimed,calendar_week,calendar_day,problems,minutes_played");
  std::vector<SimDay> back;
  std::string error;
  ASSERT_TRUE(ParseDaysCsv(csv, back, error)) << error;
  ASSERT_EQ(back.size(), days.size());
  for (size_t i = 0; i < days.size(); ++i)
    EXPECT_TRUE(Same(back[i], days[i])) << "row " << i;

  // The first row ends in the short form of its minutes, without padding zeros, and a plain
  // newline.
  EXPECT_NE(csv.find(",9.8125\n"), std::string::npos) << csv;
}

TEST(BalanceReport, ALocaleWithADecimalCommaChangesNothing) {
  std::vector<SimDay> days = SampleRun(12, 2);
  const std::string csv = DaysCsv(days);
  // Copied into a string because the pointer from setlocale may be overwritten by the next call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no German or French locale installed (scripts/install-deps.sh with "
                    "KAVO_TEST_DEPS=1 installs locales-all)";
  // Both directions run under the decimal comma: writing here, and reading below the text written
  // before the switch.
  const std::string written = DaysCsv(days);
  std::vector<SimDay> back;
  std::string error;
  const bool read = ParseDaysCsv(csv, back, error);
  // The locale belongs to the whole process. It is restored before the checks, as a failing ASSERT
  // leaves the test at once and would pass the comma on to later tests.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(written, csv);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(back.size(), days.size());
  for (size_t i = 0; i < days.size(); ++i)
    EXPECT_TRUE(Same(back[i], days[i])) << "row " << i;
}

TEST(BalanceReport, ABrokenTableIsRefusedNamingTheLine) {
  // An empty run gives the header line alone; the + 1 keeps its newline, so rows can be appended
  // directly.
  const std::string header = DaysCsv({}).substr(0, DaysCsv({}).find('\n') + 1);
  const std::string row = DaysCsv(SampleRun(1, 1)).substr(header.size());
  // Each text is broken in one way, and the message is the expected start of the error. The last
  // case keeps day 1 but puts 2.5 in place of the 190 coins: the search from position 2 finds the
  // comma after the coins, and the rest of the row follows unchanged.
  struct Case {
    std::string text, message;
  } cases[] = {
      {"", "line 1"},
      {"day,coins\n1,2\n", "line 1"},
      {header + row + "1,2,3\n", "line 3"},
      {header + "x" + row, "line 2: day"},
      {header + row.substr(0, row.size() - 1) + ",7\n", "line 2: the end of the row"},
      {header + "1,2.5" + row.substr(row.find(',', 2)), "line 2: coins"},
  };
  for (const Case& c : cases) {
    // Starts with two rows, so the check for an empty list shows that a refused table also drops
    // what the caller had.
    std::vector<SimDay> days = SampleRun(2, 1);
    std::string error;
    EXPECT_FALSE(ParseDaysCsv(c.text, days, error)) << c.text;
    // A search from the end limited to position 0 succeeds only if the error starts with the
    // message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_TRUE(days.empty());
  }
  std::vector<SimDay> days;
  std::string error;
  // A header without rows is a valid table of no days.
  EXPECT_TRUE(ParseDaysCsv(header, days, error)) << error;
  // A blank last line, even one with a carriage return, does not count as a row.
  EXPECT_TRUE(ParseDaysCsv(header + row + "\r\n", days, error) && days.size() == 1) << error;
}

TEST(BalanceReport, TheCollectionIsCompleteOnTheFirstDayEverySetIs) {
  // The asked number is the length of run named in the answer when the collection is never
  // complete; 0 means the number of days given, so three rows yield "not within 3 days". The
  // second case shows that the first complete day stands, even if a later day falls back to 7 of
  // 8.
  struct Case {
    std::vector<std::pair<int, int>> completeOfTotal;  // per day, from day 1
    int asked;
    std::string text;
  } cases[] = {
      {{{0, 8}, {7, 8}, {8, 8}, {8, 8}}, 0, "collection complete on day 3"},
      {{{0, 8}, {8, 8}, {7, 8}, {8, 8}}, 0, "collection complete on day 2"},
      {{{0, 8}, {7, 8}, {7, 8}}, 60, "not within 60 days"},
      {{{0, 8}, {7, 8}, {7, 8}}, 0, "not within 3 days"},
      {{{2, 8}}, 1, "not within 1 day"},
      // More sets arrive with the level: complete means all of those there are that day.
      {{{4, 4}, {4, 6}, {6, 6}}, 0, "collection complete on day 1"},
      // An empty collection is never complete.
      {{{0, 0}, {0, 0}}, 0, "not within 2 days"},
  };
  for (const Case& c : cases) {
    std::vector<SimDay> days;
    for (const auto& [complete, total] : c.completeOfTotal) {
      SimDay d;
      d.day = static_cast<int>(days.size()) + 1;
      d.setsComplete = complete;
      d.setsTotal = total;
      days.push_back(d);
    }
    EXPECT_EQ(CollectionCompleteText(days, {10, c.asked}), c.text);
  }
  EXPECT_EQ(CollectionCompleteDay({}), std::nullopt);
  EXPECT_EQ(CollectionCompleteText({}, {10, 14}), "not within 14 days");
}

TEST(BalanceReport, TicksAreRoundAndCoverTheValues) {
  struct Case {
    double low, high;
    // Holds the low end, the high end and the step. Both ends are multiples of the step and
    // enclose the values: 0 to 9400 becomes 0 to 10000 by 2000, and -3 to 42 becomes -10 to 50 by
    // 10. A range of no width, 0 to 0, still gets an axis from 0 to 1.
    AxisTicks want;
  } cases[] = {
      {0, 9400, {0, 10000, 2000}}, {0, 7, {0, 8, 2}},    {0, 0, {0, 1, 1}},
      {-3, 42, {-10, 50, 10}},     {0, 60, {0, 60, 20}},
  };
  for (const Case& c : cases) {
    const AxisTicks t = NiceTicks(c.low, c.high, 5, true);
    EXPECT_EQ(t.low, c.want.low) << c.high;
    EXPECT_EQ(t.high, c.want.high) << c.high;
    EXPECT_EQ(t.step, c.want.step) << c.high;
  }
}

TEST(BalanceReport, WritesTheTableAndThePlotIntoANewFolder) {
  TempDir dir;
  // Neither of the two folder levels exists yet, so the report has to make the parent as well.
  const std::string out = dir / "reports/sixty";
  std::string error;
  ASSERT_TRUE(WriteBalanceReport(out, SampleRun(60, 6), {10, 60}, error)) << error;
  std::vector<SimDay> back;
  ASSERT_TRUE(ParseDaysCsv(ReadText(out + "/days.csv"), back, error)) << error;
  EXPECT_EQ(back.size(), 60u);
  const std::vector<std::uint8_t> png = ReadBytes(out + "/balance.png");
  // The size is read from bytes 16 to 23 below, so a shorter file must stop the test here.
  ASSERT_GT(png.size(), 24u);
  // The first byte of a PNG file is not a letter; the three after it spell the name.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // The picture's size, from its header.
  auto word = [&](size_t at) {
    // PNG stores numbers with the highest byte first. The width starts at byte 16, after the
    // 8-byte signature and the length and type of the header chunk, and the height follows at byte
    // 20.
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  EXPECT_EQ(word(16), 1200);
  EXPECT_EQ(word(20), 700);
}

TEST(BalanceReport, NothingToReportOrNowhereToWriteIsAClearError) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteBalanceReport(dir / "empty", {}, {10, 60}, error));
  EXPECT_EQ(error, "There are no simulated days to report");
  // The empty run is refused before anything is created, so no folder is left behind.
  EXPECT_FALSE(Files::DirectoryExists(dir / "empty"));

  EXPECT_FALSE(WriteBalanceReport("", SampleRun(3, 1), {}, error));
  EXPECT_EQ(error, "No report folder was given");

  // The folder cannot be made: a file stands where its parent should be.
  WriteText(dir / "file", "x");
  EXPECT_FALSE(WriteBalanceReport(dir / "file/report", SampleRun(3, 1), {}, error));
  EXPECT_EQ(error, "The report folder " + (dir / "file/report") + " could not be created");

  // The folder is there but refuses the table.
  Files::FailNthForTests(FileStep::Write, 1, EACCES);
  // The folder itself can be made, and the first write after that is the day table, so the error
  // names days.csv and not the folder.
  EXPECT_FALSE(WriteBalanceReport(dir / "refused", SampleRun(3, 1), {}, error));
  // Clears the injected fault before the checks, so that it cannot reach another test.
  Files::ClearFaultsForTests();
  EXPECT_EQ(error, "The day table " + (dir / "refused/days.csv") + " could not be written");
  // A failed write leaves no partial table that a later reader could take for a whole one.
  EXPECT_FALSE(Files::Exists(dir / "refused/days.csv"));
}

}  // namespace
}  // namespace kavo::sim

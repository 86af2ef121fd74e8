/*
 * Checks the three places a log line can go: the list kept in memory, the terminal and a file.
 * Each has its own rule: the list drops its oldest lines, the terminal filters by level, and the
 * file is moved aside when it grows too large. All of this is static state, so the fixture
 * silences and empties the log before each test and restores the echo settings after it.
 */
#include "platform/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  // The file is closed here too, so that a test that stops early does not leave later tests
  // writing to its file.
  void TearDown() override {
    Log::CloseFile();
    Log::Clear();
    Log::SetEchoLevel(LogLevel::Info);
    Log::SetEcho(true);
  }
};

TEST_F(LogTest, ReadsBackRussianTextAndEmojiByteForByte) {
  Log::Info("📅 Неделя: 1, День награды: 2");
  Log::Warning("❌ Некорректный день: 9");
  Log::Error("[ParticleManager] Key 'x' не найден в entries.");

  std::vector<LogEntry> entries = Log::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[0].text, "📅 Неделя: 1, День награды: 2");
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[2].level, LogLevel::Error);

  EXPECT_TRUE(Log::Contains("Некорректный"));
  // With a level given, only lines of that level are searched: the same sign is found among
  // warnings and not among infos.
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "❌"));
  EXPECT_FALSE(Log::Contains(LogLevel::Info, "❌"));
  EXPECT_FALSE(Log::Contains("Награда уже получена"));
  EXPECT_EQ(Log::Count(LogLevel::Info), 1u);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1u);

  Log::Clear();
  EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(LogTest, KeepsOnlyTheMostRecentLines) {
  for (std::size_t i = 0; i < Log::kMaxEntries + 5; ++i) {
    Log::Info("line " + std::to_string(i));
  }
  std::vector<LogEntry> entries = Log::Entries();
  ASSERT_EQ(entries.size(), Log::kMaxEntries);
  EXPECT_EQ(entries.front().text, "line 5");
  EXPECT_EQ(entries.back().text, "line " + std::to_string(Log::kMaxEntries + 4));
}

TEST_F(LogTest, TheTerminalShowsWarningsAndErrorsUnlessEveryLevelIsAsked) {
  Log::SetEcho(true);
  // The log is not cleared between the passes, so the info line is counted twice at the end
  // although only the second pass prints it.
  for (LogLevel lowest : {LogLevel::Warning, LogLevel::Info}) {
    Log::SetEchoLevel(lowest);
    ::testing::internal::CaptureStderr();
    Log::Info("Coins Update:5");
    Log::Warning("a warning");
    Log::Error("an error");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("[info] Coins Update:5") != std::string::npos, lowest == LogLevel::Info);
    EXPECT_NE(printed.find("[warning] a warning"), std::string::npos);
    EXPECT_NE(printed.find("[error] an error"), std::string::npos);
  }
  EXPECT_EQ(Log::Count(LogLevel::Info), 2u) << "every line is kept whatever is printed";
}

TEST_F(LogTest, TheFileGetsEveryLineAndKeepsOnePreviousFileOnceItPassesOneMegabyte) {
  testing::TempFolder folder;
  const std::string path = folder.File("log.txt");
  EXPECT_EQ(Log::PreviousFilePath(path), folder.File("log.1.txt"));
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("первая строка 🧱");
  Log::Error("second line");
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(path, text));
  // The leading space separates the level from whatever the line starts with, which is not
  // checked; the line break shows the line was written whole.
  EXPECT_NE(text.find(" [info] первая строка 🧱\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" [error] second line\n"), std::string::npos) << text;

  // Each line is a little over 1000 bytes, so 2100 of them pass the limit twice. The second move
  // replaces the first previous file, and the opening lines go with it.
  const std::string filler(1000, 'x');
  for (int i = 0; i < 2100; ++i)  // a little over two megabytes
    Log::Info(std::to_string(i) + filler);
  Log::CloseFile();
  std::string current, previous;
  ASSERT_TRUE(Files::ReadAllText(path, current));
  ASSERT_TRUE(Files::ReadAllText(folder.File("log.1.txt"), previous));
  EXPECT_LE(current.size(), Log::kMaxFileBytes);
  EXPECT_LE(previous.size(), Log::kMaxFileBytes);
  // A file is moved aside only when it is nearly full: the unused rest has to be smaller than two
  // of these lines.
  EXPECT_GT(previous.size(), Log::kMaxFileBytes - 2000);
  EXPECT_NE(current.find("2099" + filler), std::string::npos) << "the newest line is kept";
  EXPECT_EQ(previous.find("первая строка"), std::string::npos) << "only one previous file";
  EXPECT_FALSE(Files::Exists(folder.File("log.2.txt")));
  Log::Info("after closing");
  // Reading into the same string replaces the earlier text, so the search sees the file as it is
  // after the late line.
  ASSERT_TRUE(Files::ReadAllText(path, current));
  EXPECT_EQ(current.find("after closing"), std::string::npos);
}

// The log writes only a regular file of its own: a pipe in its place would block the game, and
// a link could point anywhere outside the data folder. Both are refused, saying why.
TEST_F(LogTest, TheFileIsRefusedWhenItIsAPipeOrALink) {
  testing::TempFolder folder;
  testing::TempFolder outside;
  const std::string pipe = folder.File("log.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string problem;
  EXPECT_FALSE(Log::OpenFile(pipe, problem));
  EXPECT_EQ(problem, "it is not a regular file");

  const std::string target = outside.File("elsewhere.txt");
  ASSERT_TRUE(Files::WriteAllText(target, "kept"));
  const std::string link = folder.File("log2.txt");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // The link is refused even though it leads to a regular file, and the line logged next must not
  // reach that file.
  EXPECT_FALSE(Log::OpenFile(link, problem));
  EXPECT_EQ(problem, "it is a link");
  Log::Info("a line that goes nowhere");
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(target, text));
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace kavo

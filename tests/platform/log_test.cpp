#include "platform/log.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    Log::Clear();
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

}  // namespace
}  // namespace kavo

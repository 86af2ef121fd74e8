/*
 * Checks the quest pools and calendar weeks as shipped, then feeds in malformed tables and expects
 * the bad entries to be logged and dropped. The malformed files go into a temporary assets folder,
 * and teardown clears the folder override and the loader's cache so that the next test reads the
 * real content again.
 */
#include "content/engagement_tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/content_loader.h"
#include "engagement/weekly_reward.h"
#include "profile/game_data_fixture.h"

namespace kavo {
namespace {

class EngagementTablesTest : public testing::GameDataTest {
 protected:
  void TearDown() override {
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    ContentLoader::ResetCache();
    GameDataTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = assets_.File(relative);
    // The temporary folder has no "texts" or "tables" folder at first, and an output stream does
    // not create missing folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  testing::TempFolder assets_;
};

TEST_F(EngagementTablesTest, TheShippedPoolsAndWeeksAreComplete) {
  const auto quests = EngagementTables::Quests();
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
  std::set<std::string> ids, pools;
  int unique = 0;
  for (const auto& q : quests) {
    ids.insert(q.id);
    pools.insert(q.pool);
    unique += q.unique ? 1 : 0;
    EXPECT_TRUE(q.reward && q.reward->icon) << q.id;
    for (const auto& title : q.titles)
      EXPECT_FALSE(title.empty()) << q.id;
  }
  // A set drops repeats, so equal sizes mean that no two quests share an id.
  EXPECT_EQ(ids.size(), quests.size());
  EXPECT_EQ(pools.size(), 5u);
  EXPECT_GE(unique, 2);
  EXPECT_GE(quests.size() - static_cast<std::size_t>(unique), 5u);  // enough for a full day

  const auto weeks = EngagementTables::CalendarWeeks();
  EXPECT_GE(weeks.size(), 4u);
  for (const auto& week : weeks)
    EXPECT_EQ(week->dailyRewards.size(), 7u);
}

TEST_F(EngagementTablesTest, MalformedEntriesAreLoggedAndLeftOut) {
  ContentLoader::SetAssetsDirForTests(assets_.Path());
  // Quests "a" and "b" have their six titles here, so their entries can fail only for other
  // reasons; "c" is one title long to trip the title check.
  Write("texts/quests.json",
        R"({"a": ["1","2","3","4","5","6"], "b": ["1","2","3","4","5","6"], "c": ["x"]})");
  // The first "a" is the one valid quest: the second repeats its id, "b" has target 0, "c" lacks
  // titles, one entry has no id, and the last pool is an object.
  Write("tables/quests.json", R"({"pools": {
      "setQuests": [{"id": "a", "target": 1, "reward": {"type": "Coins", "amount": 5}},
                    {"id": "a", "target": 2, "reward": {"type": "Coins", "amount": 5}}],
      "pieceQuests": [{"id": "b", "target": 0, "reward": {"type": "Coins", "amount": 5}},
                      {"id": "c", "target": 1, "reward": {"type": "Coins", "amount": 5}},
                      {"target": 1}],
      "packsQuests": {"id": "d"}}})");
  // The first week has one day, and the second has seven but opens with an unknown reward type, so
  // neither is returned.
  Write("tables/calendar.json", R"({"weeks": [
      {"days": [{"type": "Coins", "amount": 1}]},
      {"days": [{"type": "Gold", "amount": 1}, {}, {}, {}, {}, {}, {}]}]})");
  const auto quests = EngagementTables::Quests();
  ASSERT_EQ(quests.size(), 1u);
  EXPECT_EQ(quests[0].id, "a");
  EXPECT_EQ(quests[0].target, 1);
  for (const char* why : {"used twice", "needs a target", "needs six titles", "has no id",
                          "packsQuests is not a list"})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, why)) << why;
  EXPECT_TRUE(EngagementTables::CalendarWeeks().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "week 1 needs seven days"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown reward type 'Gold'"));
}

}  // namespace
}  // namespace kavo

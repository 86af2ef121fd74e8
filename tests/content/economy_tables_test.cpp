/*
 * Loads the shipped economy tables, which must be free of errors and varied enough, and then
 * broken ones, where a bad entry must be named in the log and left out while the good ones stay.
 * For a broken table the fixture copies part of the assets, replaces one file and points the
 * loader at the copy. The log is not cleared between tables, so error counts add up over a test.
 * The asset folder and the caches are static, so teardown puts them back for the tests that
 * follow.
 */
#include "content/economy_tables.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "content/content_loader.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "profile/economy_fixture.h"

namespace kavo {
namespace {

class EconomyTablesTest : public testing::EconomyTest {
 protected:
  void TearDown() override {
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    ContentLoader::ResetCache();
    EconomyTables::ResetCache();
    EconomyTest::TearDown();
  }
  // A copy of the catalog with one table replaced.
  void UseBrokenTable(const std::string& file, const std::string& text) {
    // The override is lifted first: on a second call in the same test, AssetsDir would otherwise
    // name the copy, which would then be copied onto itself.
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    const std::string real = ContentLoader::AssetsDir();
    // Overwriting makes the table broken by an earlier call whole again, so only one is broken at
    // a time. The pictures are not among the folders copied.
    for (const char* folder : {"sets", "models", "tables", "texts"})
      std::filesystem::copy(real + "/" + folder, assets_.File(folder),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    // Written after the copy, which would otherwise put the shipped table back over it.
    std::ofstream(assets_.File(file)) << text;
    ContentLoader::SetAssetsDirForTests(assets_.Path());
    ContentLoader::ResetCache();
  }
  testing::TempFolder assets_;
};

TEST_F(EconomyTablesTest, ShippedTablesExerciseEveryKindAndLoadCleanly) {
  auto list = GameObject::Create("Rewards")->AddComponent<RewardList>();
  ASSERT_TRUE(EconomyTables::LoadPacks(*list));
  ASSERT_TRUE(EconomyTables::LoadGamePass(*list));
  EconomyTables::Shop shop;
  // The second argument picks the language: 1 gives the Russian names, as the check on displayName
  // below shows.
  ASSERT_TRUE(EconomyTables::LoadShop(shop, 1));
  std::vector<PromoEntry> codes;
  ASSERT_TRUE(EconomyTables::LoadPromoCodes(codes));
  // The log holds what all four loads above wrote, so an error in one of them fails here with its
  // text.
  for (const auto& e : Log::Entries())
    EXPECT_NE(e.level, LogLevel::Error) << e.text;

  // Gathers the reward types over the four rarity lists together, so one list alone need not have
  // all five.
  std::set<RewardType> kinds;
  for (auto* l :
       {&list->commonRewards, &list->rareRewards, &list->epicRewards, &list->legendaryRewards}) {
    EXPECT_FALSE(l->empty());
    for (auto& r : *l) {
      kinds.insert(r->type);
      EXPECT_TRUE(r->RewardBoxFront && r->RewardBoxBack) << "every pack reward has box faces";
      // What came out shows on the box: a set's box art, or the picture of the reward.
      const auto art = r->RewardBoxFront ? r->RewardBoxFront->GetTexture("_MainTex") : nullptr;
      EXPECT_TRUE(art && Files::Exists(art->path)) << RewardTypeName(r->type);
    }
  }
  EXPECT_EQ(kinds.size(), 5u);
  EXPECT_FALSE(list->gamePassFreeRewards.empty());
  EXPECT_FALSE(list->gamePassProRewards.empty());

  // Each flag is set by at least one bundle somewhere in the shop; a bundle that is neither for an
  // advert nor for real money counts as sold for coins.
  bool coin = false, ad = false, real = false, once = false, repeat = false;
  for (auto* section : {&shop.popular, &shop.sets, &shop.packs, &shop.coins}) {
    EXPECT_FALSE(section->empty());
    for (auto& b : *section) {
      ad |= b->forReward;
      real |= b->isRealCurrency;
      coin |= !b->forReward && !b->isRealCurrency;
      once |= !b->canBePurchasedMultipleTimes;
      repeat |= b->canBePurchasedMultipleTimes;
    }
  }
  EXPECT_TRUE(coin && ad && real && once && repeat);
  // Compares the pointers, so both sections must hold the same bundle and not two equal ones.
  EXPECT_EQ(shop.popular[1], shop.sets[0]) << "a section may list a bundle of another by id";
  EXPECT_EQ(shop.popular[0]->displayName, "Набор новичка");
  EXPECT_FALSE(codes.empty());
}

TEST_F(EconomyTablesTest, BrokenEntriesAreNamedAndLeftOut) {
  // Only the last of six entries is right. The amount 3000000000 is above 2147483647, the largest
  // value of a 32-bit signed integer.
  UseBrokenTable("tables/promo.json", R"({"codes": [
      {"code": "  ", "reward": {"type": "Coins", "amount": 5}},
      {"code": "ok", "reward": {"type": "Gems", "amount": 5}},
      {"code": "big", "reward": {"type": "Coins", "amount": 3000000000}},
      {"code": "set", "reward": {"type": "Set", "set": 99}},
      {"code": 7},
      {"code": "good", "reward": {"type": "Pieces", "amount": 5}}]})");
  std::vector<PromoEntry> codes;
  // Loading still succeeds: bad entries are dropped one by one and do not fail the table.
  EXPECT_TRUE(EconomyTables::LoadPromoCodes(codes));
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0].code, "good");
  for (const char* line : {"codes[0].code: a code must not be blank",
                           "codes[1].reward.type: unknown reward type 'Gems'",
                           "codes[2].reward.amount", "codes[3].reward.set", "codes[4].code"})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("tables/promo.json: ") + line)) << line;

  // Four of the five entries are bad: an id no bundle has, a bare number, a negative price, and
  // the second "b", whose id is taken. The first "b" stays, which is why the price below is 1.
  UseBrokenTable("tables/shop.json", R"({"Popular": ["nothing", 5,
      {"id": "a", "price": -1}, {"id": "b", "price": 1}, {"id": "b", "price": 2}]})");
  EconomyTables::Shop shop;
  EXPECT_TRUE(EconomyTables::LoadShop(shop, 0));
  ASSERT_EQ(shop.popular.size(), 1u);
  EXPECT_EQ(shop.popular[0]->price, 1.0f);
  // Five errors from the promo codes above and four from this shop, since the log was not cleared
  // in between.
  EXPECT_EQ(Log::Count(LogLevel::Error), 5u + 4u);

  // A face's picture outside the assets, or missing, leaves the face in its colours.
  UseBrokenTable("tables/packs.json", R"({"faces": {
      "Out": {"front": [1, 0, 0, 1], "art": "../../secret.png"},
      "Gone": {"front": [0, 1, 0, 1], "art": "images/boxes/none.png"}},
      "Common": [{"type": "Coins", "amount": 5, "faces": "Out"},
                 {"type": "Coins", "amount": 6, "faces": "Gone"}]})");
  auto printed = GameObject::Create("Rewards")->AddComponent<RewardList>();
  EXPECT_TRUE(EconomyTables::LoadPacks(*printed));
  ASSERT_EQ(printed->commonRewards.size(), 2u);
  for (const auto& r : printed->commonRewards) {
    ASSERT_TRUE(r->RewardBoxFront);
    EXPECT_FALSE(r->RewardBoxFront->GetTexture("_MainTex"));
  }
  EXPECT_EQ(printed->commonRewards[0]->RewardBoxFront->Color(), glm::vec4(1, 0, 0, 1));
  // A path that leads out of the assets is an error, while a picture that is only missing is a
  // warning.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "faces.Out.art"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "images/boxes/none.png is missing"));

  // A list in place of an object fails the whole table, and the common chance is still 60
  // afterwards.
  UseBrokenTable("tables/packs.json", "[1, 2]");
  auto list = GameObject::Create("Rewards")->AddComponent<RewardList>();
  EXPECT_FALSE(EconomyTables::LoadPacks(*list));
  EXPECT_FLOAT_EQ(list->chanceCommon, 60.0f);
}

TEST_F(EconomyTablesTest, TheGamePassTrackPaysAtRisingLevelsAndNeverInExperience) {
  const auto shipped = EconomyTables::LoadGamePassTrack();
  ASSERT_FALSE(shipped.empty());
  for (std::size_t i = 0; i < shipped.size(); ++i) {
    ASSERT_TRUE(shipped[i].reward && shipped[i].reward->icon) << i;
    EXPECT_NE(shipped[i].reward->type, RewardType::Experience) << i;
    if (i > 0) {
      // Strictly above, so two steps may not share a level.
      EXPECT_GT(shipped[i].level, shipped[i - 1].level) << i;
    }
  }

  // Three steps stay. The first has no level and gets 1, and the second has 4. The next 4 is not
  // above it, "six" is no number, and experience is refused. The last has no level and gets 5, one
  // above the last step kept, so the refused step at 9 does not count.
  UseBrokenTable("tables/gamepass.json", R"({"free": [
    {"type": "Coins", "amount": 5},
    {"level": 4, "type": "Pack", "amount": 1},
    {"level": 4, "type": "Coins", "amount": 7},
    {"level": "six", "type": "Coins", "amount": 7},
    {"level": 9, "type": "Experience", "amount": 50},
    {"type": "Pieces", "amount": 3}]})");
  const auto steps = EconomyTables::LoadGamePassTrack();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].level, 1);  // no level: the one after the step before
  EXPECT_EQ(steps[1].level, 4);
  EXPECT_EQ(steps[2].level, 5);
  EXPECT_EQ(steps[2].reward->type, RewardType::Pieces);
  // Both messages give 4 as the level before, because the entry refused in between did not move
  // it.
  for (const char* line : {"free[2].level: must be a whole number above the level before (4)",
                           "free[3].level: must be a whole number above the level before (4)",
                           "free[4]: experience cannot be a level's reward"})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("tables/gamepass.json: ") + line))
        << line;
}

}  // namespace
}  // namespace kavo

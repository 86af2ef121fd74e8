/*
 * Feeds chosen rolls to RewardList::RewardForRoll and checks which of its four quality lists
 * answers. The fixture puts a single reward in each list, with amounts 1 to 4 from common to
 * legendary, so the amount that comes back names the band that was hit. The tests then change the
 * lists or the chances and roll again, and the last one samples the random draw.
 */
#include "profile/reward_list.h"

#include "economy_fixture.h"

namespace kavo {
namespace {

class RewardListTest : public testing::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    list = GameObject::Create("Rewards")->AddComponent<RewardList>();
  }
  // One reward per quality, told apart by amount.
  void FillAll() {
    list->commonRewards = {MakeReward(RewardType::Coins, 1)};
    list->rareRewards = {MakeReward(RewardType::Coins, 2)};
    list->epicRewards = {MakeReward(RewardType::Coins, 3)};
    list->legendaryRewards = {MakeReward(RewardType::Coins, 4)};
  }
  // Maps a null reward to 0, which stays distinct from the qualities as long as FillAll uses no
  // amount of 0.
  int Quality(float roll) const {
    auto reward = list->RewardForRoll(roll);
    return reward ? reward->amount : 0;
  }
  Handle<RewardList> list;
};

TEST_F(RewardListTest, DefaultBandsAreStrictlyLessThanAndExactlyHundredGivesNothing) {
  FillAll();
  EXPECT_FLOAT_EQ(list->chanceCommon, 60.0f);
  EXPECT_FLOAT_EQ(list->chanceLegendary, 5.0f);
  // The band edges are running sums of the chances: 60, 85, 95 and 100. A roll equal to an edge
  // falls into the next band, so 60.0 is rare.
  const struct {
    float roll;
    int quality;
  } cases[] = {{0.0f, 1},   {59.99f, 1}, {60.0f, 2},  {84.99f, 2}, {85.0f, 3},
               {94.99f, 3}, {95.0f, 4},  {99.99f, 4}, {100.0f, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Quality(c.roll), c.quality) << "roll " << c.roll;
  EXPECT_TRUE(Log::Contains(
      LogLevel::Warning,
      "⚠️ Не удалось выбрать награду. Вернём null."));
}

TEST_F(RewardListTest, EmptyListsHandTheRollOnToTheNextQualityWithRewards) {
  FillAll();
  list->commonRewards.clear();
  EXPECT_EQ(Quality(30.0f), 2) << "30 with no common rewards is rare";
  list->rareRewards.clear();
  list->epicRewards.clear();
  EXPECT_EQ(Quality(30.0f), 4);
  EXPECT_EQ(Quality(99.0f), 4);
  list->legendaryRewards.clear();
  Log::Clear();
  for (float roll : {0.0f, 50.0f, 100.0f})
    EXPECT_EQ(list->RewardForRoll(roll), nullptr);
  EXPECT_EQ(list->GetRandomRewardFromPack(), nullptr);
  // Three fixed rolls and one random draw, one warning each.
  EXPECT_EQ(Log::Count(LogLevel::Warning), 4u);
}

TEST_F(RewardListTest, ChancesBelowHundredLeaveTheRestOfTheRangeEmpty) {
  FillAll();
  list->chanceCommon = 10.0f;
  list->chanceRare = list->chanceEpic = list->chanceLegendary = 10.0f;
  // Four bands of 10 end at 40, and nothing fills 40 to 100.
  EXPECT_EQ(Quality(39.9f), 4);
  EXPECT_EQ(Quality(40.0f), 0);
}

TEST_F(RewardListTest, RandomDrawsStayWithinTheTable) {
  FillAll();
  int seen[5] = {};
  for (int i = 0; i < 2000; ++i) {
    auto reward = list->GetRandomRewardFromPack();
    ++seen[reward ? reward->amount : 0];
  }
  EXPECT_GT(seen[1], seen[2]);
  EXPECT_GT(seen[2], seen[3]);
  EXPECT_GT(seen[4], 0);
}

}  // namespace
}  // namespace kavo

/*
 * Hands rewards of each kind to RewardManager::GiveReward and reads the result from the profile,
 * the save files and the log. The fixture's profile starts with 5 coins, 25 auto-build pieces and
 * 1 pack, which the expected sums build on. A set reward takes one of two paths: a locked set is
 * unlocked and saved, an owned one pays its duplicate coins instead.
 */
#include "profile/reward_manager.h"
#include "profile/session_profile.h"

#include "economy_fixture.h"
#include "profile/event_saving_system.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class RewardManagerTest : public testing::EconomyTest {};

TEST_F(RewardManagerTest, DuplicateSetPaysItsCoinsAfterTheSoundAndUnlocksNothing) {
  MakeAudio();
  auto set = MakeSetWithModel(3, "Robot");
  set->duplicateBoxCoinReward = 40;
  // Ownership is held in two places, the profile's flag and the set's own, so the duplicate case
  // raises both.
  Profile::SetSetUnlocked(3, true);
  set->FindThisSet();
  set->set->Unlocked = true;
  bool soundBeforeCoins = false;
  // Runs at the moment the coins change and notes whether the claim sound has played by then. If
  // the coins were paid first, the flag would stay false.
  GameSession::Current().OnCoinsUpdate.Subscribe(
      [&] { soundBeforeCoins = SoundPlayed(Sounds::kClaim); });
  RewardManager::GiveReward(MakeReward(RewardType::Set, 0, set));
  EXPECT_TRUE(soundBeforeCoins);
  EXPECT_EQ(SessionProfile().Coins, 5 + 40);
  EXPECT_FALSE(Files::Exists(ProgressFile(3))) << "a duplicate writes no progress";
}

TEST_F(RewardManagerTest, LockedSetIsUnlockedEverywhereAndSaved) {
  auto set = MakeSetWithModel(7, "Cake");
  RewardManager::GiveReward(MakeReward(RewardType::Set, 0, set));
  EXPECT_TRUE(set->set->Unlocked);
  EXPECT_TRUE(Profile::IsSetUnlocked(7));
  EXPECT_TRUE(Files::Exists(ProgressFile(7)));
  EXPECT_EQ(SessionProfile().Coins, 5) << "no duplicate coins";
  EXPECT_TRUE(Log::Contains("🔓 Разблокирован набор: Cake"));
  // Clearing the profile in memory leaves the file as the only source of the unlock.
  SessionProfile() = {};  // a fresh run
  Profile::LoadAll();
  EXPECT_TRUE(Profile::IsSetUnlocked(7)) << "the unlock is in the save file";
}

TEST_F(RewardManagerTest, EachKindReachesTheProfile) {
  RewardManager::GiveReward(MakeReward(RewardType::Coins, 20));
  RewardManager::GiveReward(MakeReward(RewardType::Pieces, 5));
  // 90 + 50 = 140 crosses one level of 100 and leaves 40.
  SessionProfile().GamePassExpNow = 90;
  RewardManager::GiveReward(MakeReward(RewardType::Experience, 50));
  // A null reward is accepted and ignored; the totals below come from the first three calls.
  RewardManager::GiveReward(nullptr);
  RewardManager::GiveReward(MakeReward(RewardType::Set, 0));  // no set: nothing
  EXPECT_EQ(SessionProfile().Coins, 25);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 30);
  EXPECT_TRUE(Log::Contains("📘 Игрок получил 50 XP (заглушка)"));
  EXPECT_EQ(SessionProfile().GamePassLevel, 1) << "experience rewards count on the game pass";
  EXPECT_EQ(SessionProfile().GamePassExpNow, 40);
}

TEST_F(RewardManagerTest, PackRewardNeedsAPacksManagerInTheScene) {
  // Without the manager the two packs are dropped with a warning, not kept for later, so the
  // second call ends at 1 + 2 = 3.
  RewardManager::GiveReward(MakeReward(RewardType::Pack, 2));
  EXPECT_EQ(SessionProfile().Packs, 1);
  EXPECT_TRUE(
      Log::Contains(LogLevel::Warning, "⚠️ PacksManager не найден в сцене"));
  GameObject::Create("Packs")->AddComponent<PacksManager>();
  RewardManager::GiveReward(MakeReward(RewardType::Pack, 2));
  EXPECT_EQ(SessionProfile().Packs, 3);
  EXPECT_TRUE(Log::Contains("🎁 Выдано паков: +2"));
}

TEST_F(RewardManagerTest, RewardsTabShowsExactlyTheChosenPanel) {
  auto manager = GameObject::Create("Rewards")->AddComponent<RewardManager>();
  manager->GamePassView = GameObject::Create("GamePass");
  manager->CalendarView = GameObject::Create("Calendar");
  manager->DailyQuestsView = GameObject::Create("Quests");
  // The panel to show is passed as an object; the other two have to be hidden by the same call.
  manager->ShowRewardsTabView(manager->CalendarView.Get());
  EXPECT_FALSE(manager->GamePassView->ActiveSelf());
  EXPECT_TRUE(manager->CalendarView->ActiveSelf());
  EXPECT_FALSE(manager->DailyQuestsView->ActiveSelf());
}

}  // namespace
}  // namespace kavo

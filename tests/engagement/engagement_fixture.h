#pragma once

#include <memory>
#include <string>

#include "engagement/daily_quest_manager.h"
#include "engagement/notification_manager.h"
#include "engagement/quest_slot.h"
#include "engagement/request_permissions.h"
#include "engagement/weekly_reward_manager.h"
#include "platform/clock.h"
#include "profile/game_data_fixture.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo::testing {

// The game's data folder in a temporary folder and a clock set by hand, at offset +00:00 so
// that local and universal time read alike (unless a test picks another offset).
class EngagementTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    EventSavingSystem::DeleteAll();
    SetClock(2026, 5, 1, 10, 0, 0);
  }
  void TearDown() override {
    Clock::UseSystemClock();
    GameDataTest::TearDown();
  }

  static void SetClock(int y, int mo, int d, int h = 10, int mi = 0, int s = 0, int offset = 0) {
    Clock::SetForTests(DateTime::Make(y, mo, d, h, mi, s, DateTimeKind::Utc), offset);
  }
  static void AddDays(double days) { Clock::Advance(days * 86400.0); }

  static std::shared_ptr<Reward> Coins(int amount) {
    auto reward = std::make_shared<Reward>();
    reward->type = RewardType::Coins;
    reward->amount = amount;
    return reward;
  }
};

}  // namespace kavo::testing

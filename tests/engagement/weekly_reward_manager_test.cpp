/*
 * Plays the reward calendar over many days by moving the hand-set clock and rebuilding the menu.
 * Opening the calendar compares today with the profile's last visit, settles the week and day and
 * draws the seven cells; a claim pays the coins and moves the position on. Week, day, last visit
 * and last claim live in the profile, so leaving the menu, reloading the file and opening again
 * shows whether they were saved. Tests read the outcome as one letter per cell and as the coins
 * gained.
 */
#include "engagement/weekly_reward_manager.h"
#include "profile/session_profile.h"

#include "engagement/weekly_reward.h"
#include "engagement_fixture.h"

namespace kavo::testing {
namespace {

using Profile = EventSavingSystem;

// A calendar of two weeks whose day d of week w pays 100·(w+1) + d + 1 coins, and seven day
// cells with all their labels.
class CalendarTest : public EngagementTest {
 protected:
  void SetUp() override {
    EngagementTest::SetUp();
    auto tableObject = GameObject::Create("Rewards");
    table_ = tableObject->AddComponent<RewardList>();
    // Each amount tells its week and day apart from the others: the third day of the second week
    // has w = 1 and d = 2 and pays 203. A wrong position therefore shows up as a wrong sum.
    for (int w = 0; w < 2; ++w) {
      auto week = std::make_shared<WeeklyReward>();
      for (int d = 0; d < 7; ++d)
        week->dailyRewards.push_back(Coins(100 * (w + 1) + d + 1));
      table_->weeklyRewards.push_back(week);
    }
  }

  Handle<WeeklyRewardManager> OpenCalendar() {
    auto object = GameObject::Create("Calendar");
    auto manager = object->AddComponent<WeeklyRewardManager>();
    manager->_rewardList = table_;
    for (int i = 0; i < 7; ++i) {
      auto cell = GameObject::Create("Day" + std::to_string(i), object.Get());
      auto slot = cell->AddComponent<WeeklyRewardSlot>();
      slot->background = cell->AddComponent<Image>();
      slot->countText = GameObject::Create("Count", cell.Get())->AddComponent<StyledText>();
      slot->descriptionText = GameObject::Create("Kind", cell.Get())->AddComponent<StyledText>();
      slot->dayText = GameObject::Create("Day", cell.Get())->AddComponent<StyledText>();
      slot->claimButton = GameObject::Create("Claim", cell.Get())->AddComponent<Button>();
      // One word per language, in the order of the language numbers: language 1 gives "День".
      slot->FieldText = {"Day", "День", "Día", "Dia", "Jour", "Tag"};
      const int index = i;
      slot->claimButton->AddListener([manager, index] { manager->OnRewardSlotClicked(index); });
      manager->rewardSlots.push_back(slot);
    }
    // The manager works out the day and draws the cells in its first frame, so the table and the
    // seven cells must be in place before it.
    RunFrames(1);
    calendar_ = manager;
    return manager;
  }
  // Leaves the menu and comes back (the profile as the file has it).
  void Restart() {
    // The old menu has to be gone before the profile is read again. Loading drops whatever was
    // changed in memory but not saved, so checks after a restart speak for the file.
    GameObject::Destroy(&calendar_->gameObject());
    RunFrames(1);
    Profile::LoadAll();
    OpenCalendar();
  }
  WeeklyRewardSlot& Cell(int i) { return *calendar_->rewardSlots[static_cast<std::size_t>(i)]; }
  // "T" today (yellow, clickable), "C" claimed (green), "N" normal (blue), per cell.
  std::string States() {
    std::string out;
    for (int i = 0; i < 7; ++i) {
      WeeklyRewardSlot& c = Cell(i);
      const glm::vec4 color = c.background->color;
      const bool on = c.claimButton->interactable;
      // Colour and button must agree. A yellow cell that cannot be clicked, or a green one that
      // can, gives '?' and fails the comparison.
      out += color == c.todayColor && on      ? 'T'
             : color == c.claimedColor && !on ? 'C'
             : color == c.normalColor && !on  ? 'N'
                                              : '?';
    }
    return out;
  }
  // Claims through today's cell; the coins it paid.
  int ClaimToday() {
    const int before = SessionProfile().Coins;
    // A claim moves VisitDayIndex on, so a second call on the same day presses the next cell.
    // InvokeListeners skips the interactable check that makes Click return false, so the request
    // reaches the manager and a result of 0 means that the manager itself refused.
    Cell(SessionProfile().VisitDayIndex).claimButton->InvokeListeners();
    return SessionProfile().Coins - before;
  }

  Handle<RewardList> table_;
  Handle<WeeklyRewardManager> calendar_;
};

TEST_F(CalendarTest, NewProfileClaimsTheFirstDayOnceAndARestartShowsIt) {
  OpenCalendar();
  EXPECT_EQ(States(), "TNNNNNN");
  EXPECT_EQ(Cell(0).countText->text, "x101");
  EXPECT_EQ(Cell(0).descriptionText->text, "Coins");
  EXPECT_EQ(Cell(6).dayText->text, "Day 7");
  EXPECT_EQ(SessionProfile().LastVisitDate, "2026-05-01");
  EXPECT_TRUE(Log::Contains("📅 Неделя: 1, День награды: 1"));

  EXPECT_FALSE(Cell(3).claimButton->Click());  // not today's cell
  // The same refusal past the button: the manager has to check the index itself, and the coins
  // stay at the starting 5.
  calendar_->OnRewardSlotClicked(3);
  EXPECT_EQ(SessionProfile().Coins, 5);

  // The coins' save already holds the claim: a game killed right after it cannot pay twice.
  std::string claimSeenAtPayment = "(not paid)";
  // Reads the profile at the moment the coins change. Claim date and day index must already be the
  // new ones then, because that is the state saved together with the coins.
  ScopedSubscription<> paid(GameSession::Current().OnCoinsUpdate, [&] {
    claimSeenAtPayment = SessionProfile().LastClaimedRewardDate + " day " +
                         std::to_string(SessionProfile().VisitDayIndex);
  });
  EXPECT_TRUE(Cell(0).claimButton->Click());
  EXPECT_EQ(claimSeenAtPayment, "2026-05-01 day 1");
  EXPECT_EQ(SessionProfile().Coins, 5 + 101);
  EXPECT_EQ(SessionProfile().VisitDayIndex, 1);
  EXPECT_EQ(SessionProfile().LastClaimedRewardDate, "2026-05-01");
  EXPECT_TRUE(Log::Contains("🎁 Награда за день 1 недели 1 получена"));
  EXPECT_EQ(States()[0], 'C');

  Restart();
  // The position is already day 2, but its cell stays blue until the date changes, as today's
  // claim has been used.
  EXPECT_EQ(States(), "CNNNNNN");
  // The static call goes round the cells, so the refusal rests on the claim date in the profile.
  WeeklyRewardManager::ClaimDailyReward();
  EXPECT_TRUE(Log::Contains("📛 Награда уже получена сегодня."));
  EXPECT_EQ(SessionProfile().Coins, 5 + 101);
}

TEST_F(CalendarTest, ConsecutiveDaysPayEveryRewardInTurnAndTheWeeksWrap) {
  OpenCalendar();
  int paid = 0;
  for (int day = 0; day < 15; ++day) {
    SCOPED_TRACE(day);
    // Day 8 is in week 8 / 7 = 1 at day 8 % 7 = 1 and pays 202. Day 14 has 14 / 7 = 2, which wraps
    // to week 0, and pays 101 again.
    const int want = 100 * ((day / 7) % 2 + 1) + day % 7 + 1;
    EXPECT_EQ(States()[static_cast<std::size_t>(day % 7)], 'T');
    EXPECT_EQ(ClaimToday(), want);
    paid += want;
    AddDays(1);
    Restart();
  }
  // Two full weeks (the second is the table's last) and back to the first week's first day.
  EXPECT_EQ(SessionProfile().WeeklyRewardIndex, 0);
  EXPECT_EQ(SessionProfile().VisitDayIndex, 1);
  // Each week adds 1 to 7, together 28, to its seven base amounts: 728 + 1428 + 101 = 2257 coins.
  EXPECT_EQ(paid, 7 * 100 + 28 + 7 * 200 + 28 + 101);
}

// From 28 April to 1 May is three days, so day index 4 falls back to 0. The week index stays at 1,
// which is why the claim pays 201 and not 101.
TEST_F(CalendarTest, AGapOfTwoDaysOrMoreRestartsTheWeekAtItsFirstDay) {
  SessionProfile().WeeklyRewardIndex = 1;
  SessionProfile().VisitDayIndex = 4;
  SessionProfile().LastVisitDate = "2026-04-28";  // three days ago
  Profile::SaveAll();
  OpenCalendar();
  EXPECT_EQ(SessionProfile().VisitDayIndex, 0);
  EXPECT_EQ(SessionProfile().WeeklyRewardIndex, 1);
  EXPECT_EQ(States(), "TNNNNNN");
  EXPECT_EQ(ClaimToday(), 201);
}

TEST_F(CalendarTest, TheClockSetBackAndForwardNeverPaysADayTwice) {
  OpenCalendar();
  EXPECT_EQ(ClaimToday(), 101);
  // On 30 April the last claim, dated 1 May, lies ahead of the clock. It counts as claimed, or
  // setting the clock back would open a second claim.
  AddDays(-1);
  Restart();
  EXPECT_EQ(States(), "CNNNNNN");  // claimed "in the future": nothing to claim
  EXPECT_EQ(ClaimToday(), 0);
  AddDays(1);
  Restart();
  EXPECT_EQ(ClaimToday(), 0);
  // 2 May is the first date after the last claim, so the second day opens and pays 102.
  AddDays(1);
  Restart();
  EXPECT_EQ(States(), "CTNNNNN");
  EXPECT_EQ(ClaimToday(), 102);
}

// A day with the clock set back, then the next real day: the week goes on, nothing was missed.
TEST_F(CalendarTest, ADaySetBackKeepsTheWeekGoingOnTheNextRealDay) {
  OpenCalendar();
  EXPECT_EQ(ClaimToday(), 101);
  AddDays(-1);
  Restart();
  EXPECT_EQ(SessionProfile().LastVisitDate, "2026-05-01");  // the later visit stays the last one
  EXPECT_EQ(ClaimToday(), 0);
  // From 30 April to 2 May. Measured from the kept visit of 1 May this is the next day, so the
  // week goes on; had the visit been overwritten with 30 April, the two-day gap would have put the
  // player back on the first day.
  AddDays(2);
  Restart();
  EXPECT_EQ(States(), "CTNNNNN");
  EXPECT_EQ(ClaimToday(), 102);
}

TEST_F(CalendarTest, DamagedCalendarFieldsStartOverAndStillDrawTheCells) {
  struct Case {
    const char* lastVisit;
    int week, day;
    int wantWeek, wantDay;
    const char* warning;
  };
  // An unreadable visit date resets the day but keeps a valid week, as in the second case. A week
  // outside the table goes back to 0 but keeps the day: week 9 at day 2 becomes week 0 at day 2
  // and pays 103.
  const Case cases[] = {
      {"", 0, 3, 0, 0, "Дата последнего визита"},
      {"31.12.2025", 1, 2, 1, 0, "Дата последнего визита"},
      {"2026-05-01", 9, 2, 0, 2, "Неделя 9"},
      {"2026-05-01", -1, 0, 0, 0, "Неделя -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastVisit + std::string("/") + std::to_string(c.week));
    SessionProfile().LastVisitDate = c.lastVisit;
    SessionProfile().WeeklyRewardIndex = c.week;
    SessionProfile().VisitDayIndex = c.day;
    // The previous case claimed on this same date, which would leave this one without a cell to
    // claim.
    SessionProfile().LastClaimedRewardDate = "";
    Profile::SaveAll();
    // Two cases expect the same warning text, so one left over from the case before could pass for
    // a new one.
    Log::Clear();
    OpenCalendar();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.warning));
    EXPECT_EQ(SessionProfile().WeeklyRewardIndex, c.wantWeek);
    EXPECT_EQ(SessionProfile().VisitDayIndex, c.wantDay);
    EXPECT_EQ(SessionProfile().LastVisitDate, "2026-05-01");
    EXPECT_EQ(States()[static_cast<std::size_t>(c.wantDay)], 'T');
    EXPECT_EQ(ClaimToday(), 100 * (c.wantWeek + 1) + c.wantDay + 1);
    Profile::LoadAll();  // the repaired week is in the file
    EXPECT_EQ(SessionProfile().WeeklyRewardIndex, c.wantWeek);
    // The next case opens its own calendar, and this one must not remain beside it.
    GameObject::Destroy(&calendar_->gameObject());
    RunFrames(1);
  }
}

TEST_F(CalendarTest, ALanguageChangeRedrawsTheDayWordAndKeepsThePosition) {
  OpenCalendar();
  ClaimToday();
  LanguageManager::SetLanguage(1);
  EXPECT_EQ(Cell(0).dayText->text, "День 1");
  EXPECT_EQ(States(), "CNNNNNN");
  // Redrawing must not count as another visit or claim, so the index stays where the claim left
  // it.
  EXPECT_EQ(SessionProfile().VisitDayIndex, 1);
}

// Today is 1 May. An empty or unreadable date means not claimed, while a later date counts as
// claimed, the rule that stops a clock set back from paying again.
TEST_F(CalendarTest, ClaimedTodayReadsTheLastClaimDate) {
  struct Case {
    const char* claimed;
    bool want;
  };
  for (const Case c : {Case{"", false}, Case{"junk", false}, Case{"2026-04-30", false},
                       Case{"2026-05-01", true}, Case{"2026-05-02", true}}) {
    SCOPED_TRACE(c.claimed);
    SessionProfile().LastClaimedRewardDate = c.claimed;
    EXPECT_EQ(Profile::CheckClaimedRewardToday(), c.want);
  }
}

TEST_F(CalendarTest, AShortWeekStopsTheRefreshAtItsLastRewardAndACellOutOfRangeIsRefused) {
  // Three rewards for seven cells: the refresh warns at the fourth day and stops, so just the
  // first three cells have a state to compare.
  table_->weeklyRewards[0]->dailyRewards.resize(3);
  OpenCalendar();
  EXPECT_EQ(States().substr(0, 3), "TNN");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "дня 4"));
  // Index 5 fits the seven cells but not the three rewards. The claim must be refused before its
  // date is written, or the player would lose the day without being paid.
  SessionProfile().VisitDayIndex = 5;
  WeeklyRewardManager::ClaimDailyReward();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "❌ Некорректный день: 5"));
  EXPECT_EQ(SessionProfile().LastClaimedRewardDate, "");
}

}  // namespace
}  // namespace kavo::testing

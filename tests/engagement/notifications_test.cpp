/*
 * Drives the weekly reminders and the notification front against a recording service and reads
 * back what they asked of it. Time comes from the hand-set clock at +03:00, and the week's
 * scheduling time is kept as universal text under LastWeeklySchedule in PreferenceStore. Enabling
 * a DailyNotification is what triggers scheduling, so a test sets the clock, the stored time and
 * the language first, then enables a component and looks at the recorded calls. Records and stored
 * time carry over between steps of one test, which is why many steps clear them.
 */
#include "engagement/daily_notification.h"
#include "engagement/notification_manager.h"
#include "engagement/request_permissions.h"
#include "engagement_fixture.h"
#include "platform/preference_store.h"
#include "platform/services/recording_notification_service.h"
#include "profile/game_session.h"

namespace kavo::testing {
namespace {

class NotificationsTest : public EngagementTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because world() reaches into the engine that it creates.
    EngagementTest::SetUp();
    service_ = std::make_shared<RecordingNotificationService>();
    // The world and the fixture share the service, so tests can read its records and change its
    // Android settings while the game code uses it.
    world().AddSystem(service_);
  }
  // Local time at +03:00 on the given day of May.
  static void SetLocal(int day, int h, int m, int s = 0) {
    // The offset is in minutes, so 10:00 here is 07:00 universal, the form in which the scheduling
    // time is stored.
    Clock::SetForTests(DateTime::Make(2026, 5, day, h, m, s, DateTimeKind::Local), 180);
  }
  // Builds a new component on each call, so one test can stand for several starts of the game. The
  // title and text lists hold one entry per language.
  Handle<DailyNotification> Enable(std::vector<std::string> titles = {"Название", "Title"},
                                   std::vector<std::string> texts = {"Описание", "Description"}) {
    auto object = GameObject::Create("Reminders");
    // Adding a component to an active object would enable it at once, with its lists still empty.
    // The object stays inactive until both lists are filled, and SetActive(true) then starts the
    // scheduling.
    object->SetActive(false);
    auto reminders = object->AddComponent<DailyNotification>();
    reminders->notificationTitle = std::move(titles);
    reminders->notificationText = std::move(texts);
    object->SetActive(true);
    return reminders;
  }
  // Gives local times in the order of the calls, not sorted by time. Clearing scheduleCalls
  // beforehand leaves just the times of the next step.
  std::vector<std::string> FireTimes() const {
    std::vector<std::string> out;
    for (const auto& n : service_->scheduleCalls)
      out.push_back(NotificationService::FormatLocal(n.fireTime));
    return out;
  }

  std::shared_ptr<RecordingNotificationService> service_;
};

TEST_F(NotificationsTest, AWeekOfRemindersIsScheduledOnlyOnceSevenDaysHavePassed) {
  SetLocal(1, 10, 0);
  Enable();
  std::vector<std::string> want;
  // The day of scheduling gets no reminder even though 17:00 is still ahead at 10:00: the seven
  // run from 2 to 8 May.
  for (int d = 2; d <= 8; ++d)
    want.push_back("2026-05-0" + std::to_string(d) + "T17:00:00");
  EXPECT_EQ(FireTimes(), want);
  for (const auto& n : service_->scheduleCalls) {
    EXPECT_EQ(n.channel, "default_channel");
    EXPECT_FALSE(n.repeatDaily);
    EXPECT_EQ(n.title, "Название");
  }
  ASSERT_EQ(service_->channelRegistrations.size(), 1u);
  EXPECT_EQ(service_->channelRegistrations[0].name, "Default Channel");
  EXPECT_EQ(service_->channelRegistrations[0].description, "App notifications");
  EXPECT_EQ(service_->channelRegistrations[0].importance, NotificationImportance::Default);
  EXPECT_EQ(PreferenceStore::GetString("LastWeeklySchedule"), "2026-05-01T07:00:00.0000000Z");
  // The time must be written out as well as set, or a game killed now would schedule the same week
  // again at its next start.
  EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
  EXPECT_TRUE(Log::Contains("Уведомления на 7 дней вперед успешно поставлены"));

  // Four days after the first scheduling the week still holds, so the call count stays at the
  // first seven.
  SetLocal(5, 10, 0);
  Enable();
  EXPECT_TRUE(Log::Contains("Уведомления на неделю уже запланированы"));
  EXPECT_EQ(service_->scheduleCalls.size(), 7u);

  // One second more than seven days since 1 May 10:00, so a new week is due, from 9 to 15 May.
  SetLocal(8, 10, 0, 1);
  service_->scheduleCalls.clear();
  Enable();
  ASSERT_EQ(service_->scheduleCalls.size(), 7u);
  EXPECT_EQ(FireTimes().front(), "2026-05-09T17:00:00");
  EXPECT_EQ(FireTimes().back(), "2026-05-15T17:00:00");
  EXPECT_EQ(service_->channelRegistrations.size(), 1u);  // once per run
}

// Text that does not parse as a time counts as no record. Treating it as recent would leave the
// player without reminders.
TEST_F(NotificationsTest, AnUnreadableRecordSchedulesAgain) {
  PreferenceStore::SetString("LastWeeklySchedule", "last tuesday");
  SetLocal(1, 10, 0);
  Enable();
  EXPECT_EQ(service_->scheduleCalls.size(), 7u);
}

// The clock went forward, the game scheduled, the clock came back: a scheduling time after now
// counts as none, or the reminders would stay silent until the clock caught up with it.
TEST_F(NotificationsTest, ASchedulingTimeAfterNowCountsAsNone) {
  struct Case {
    const char* stored;
    std::size_t scheduled;
  };
  // Now is 07:00:00 universal in each case. A stored time equal to now is not after it, so it
  // counts as zero days ago and blocks scheduling, while one second later is already in the future
  // and is ignored.
  const Case cases[] = {{"2029-05-01T07:00:00.0000000Z", 7},   // years ahead
                        {"2026-05-01T07:00:01.0000000Z", 7},   // a second ahead
                        {"2026-05-01T07:00:00.0000000Z", 0},   // just now
                        {"2026-04-25T07:00:00.0000000Z", 0}};  // six days ago
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetLocal(1, 10, 0);  // 07:00 universal
    PreferenceStore::SetString("LastWeeklySchedule", c.stored);
    service_->scheduleCalls.clear();
    Enable();
    EXPECT_EQ(service_->scheduleCalls.size(), c.scheduled);
    if (c.scheduled > 0) {
      // The future time must be replaced by the present one, or each later start would find it
      // ahead of the clock and schedule again.
      EXPECT_EQ(PreferenceStore::GetString("LastWeeklySchedule"), "2026-05-01T07:00:00.0000000Z");
    }
  }
}

// A change of language gives the pending reminders the new language's texts, at their times;
// what the game did not schedule as a reminder stays as it is.
TEST_F(NotificationsTest, PendingRemindersFollowTheLanguage) {
  const std::vector<std::string> titles = {"t0", "t1", "t2", "t3", "t4", "t5"};
  const std::vector<std::string> texts = {"m0", "m1", "m2", "m3", "m4", "m5"};
  SetLocal(1, 10, 0);
  // Scheduled before the reminders, so it comes first in the service's list although the reminder
  // of 2 May fires earlier. The index checks below rely on that order surviving the change of
  // language.
  NotificationManager::ScheduleNotification("other", "kept", DateTime::Make(2026, 5, 3, 9, 0, 0),
                                            false);
  auto reminders = Enable(titles, texts);
  ASSERT_EQ(service_->Scheduled().size(), 8u);
  // Kept for comparison: rewording must not move the scheduling time, or each change of language
  // would push the next week further away.
  const std::string stamp = PreferenceStore::GetString("LastWeeklySchedule");

  // Entry 5 is the last of both lists, so the seven reminders should now read t5/m5.
  LanguageManager::SetLanguage(5);
  std::vector<std::string> times;
  int ours = 0;
  for (const ScheduledNotification& s : service_->Scheduled()) {
    times.push_back(NotificationService::FormatLocal(s.notification.fireTime));
    if (s.notification.title == "other") {
      EXPECT_EQ(s.notification.text, "kept");
      continue;
    }
    ++ours;
    EXPECT_EQ(s.notification.title + "/" + s.notification.text, "t5/m5");
  }
  EXPECT_EQ(ours, 7);
  ASSERT_EQ(times.size(), 8u);
  EXPECT_EQ(times[0], "2026-05-03T09:00:00");
  EXPECT_EQ(times[1], "2026-05-02T17:00:00");
  EXPECT_EQ(times[7], "2026-05-08T17:00:00");
  EXPECT_EQ(PreferenceStore::GetString("LastWeeklySchedule"), stamp);  // not a new week

  // The same language again changes nothing; a disabled component no longer follows.
  const int cancels = service_->cancelScheduledCalls;
  LanguageManager::SetLanguage(5);
  // Rewording goes through cancelling and scheduling again, so an unchanged cancel count shows
  // that nothing was touched.
  EXPECT_EQ(service_->cancelScheduledCalls, cancels);
  reminders->gameObject().SetActive(false);
  LanguageManager::SetLanguage(2);
  // Still the texts of language 5, because the disabled component did not react to language 2.
  EXPECT_EQ(service_->Scheduled().back().notification.title, "t5");
}

// The index is the language limited to what both lists have, and never below zero. Language 4 with
// six titles and four texts gives min(4, 5, 3) = 3, so title and text stay in the same language,
// and -2 gives 0.
TEST_F(NotificationsTest, TheLanguagePicksTheLastCommonEntryOfShortLists) {
  struct Case {
    int language, titles, texts;
    std::string want;
  };
  const Case cases[] = {{5, 2, 2, "t1/m1"}, {3, 6, 4, "t3/m3"},  {4, 6, 4, "t3/m3"},
                        {5, 6, 4, "t3/m3"}, {-2, 6, 6, "t0/m0"}, {2, 6, 6, "t2/m2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want + " " + std::to_string(c.language));
    // Without this the time stored by the previous case would block the scheduling of this one.
    PreferenceStore::DeleteKey("LastWeeklySchedule");
    service_->scheduleCalls.clear();
    // Written straight into the options, since SetLanguage would also make components still
    // enabled from earlier cases reword their reminders and add calls to the record.
    GameSession::Current().options.Language = c.language;
    std::vector<std::string> titles, texts;
    for (int i = 0; i < c.titles; ++i)
      titles.push_back("t" + std::to_string(i));
    for (int i = 0; i < c.texts; ++i)
      texts.push_back("m" + std::to_string(i));
    Enable(titles, texts);
    ASSERT_EQ(service_->scheduleCalls.size(), 7u);
    EXPECT_EQ(service_->scheduleCalls[0].title + "/" + service_->scheduleCalls[0].text, c.want);
  }
  // Nothing to say: nothing is scheduled, and the next enabling tries again.
  PreferenceStore::DeleteKey("LastWeeklySchedule");
  service_->scheduleCalls.clear();
  // With no titles the lists have no common entry. The scheduling time must stay unset, or the
  // reminders would be silent for a week after texts become available.
  Enable({}, {"m0"});
  EXPECT_TRUE(service_->scheduleCalls.empty());
  EXPECT_FALSE(PreferenceStore::HasKey("LastWeeklySchedule"));
}

TEST_F(NotificationsTest, PermissionIsAskedWhereTheSystemWantsIt) {
  struct Case {
    bool android;
    int api;
    bool granted;
    std::size_t managerAsks;
  };
  // The manager asks when three things hold together: Android, API level 33 or higher, and
  // permission not yet granted. Each case that expects no request breaks one or more of them.
  for (const Case c : {Case{true, 32, false, 0}, Case{true, 33, false, 1}, Case{true, 34, true, 0},
                       Case{false, 0, false, 0}}) {
    SCOPED_TRACE(c.api);
    service_->isAndroid = c.android;
    service_->apiLevel = c.api;
    service_->permissionGranted = c.granted;
    service_->permissionRequests.clear();
    NotificationManager::RequestPermission();
    EXPECT_EQ(service_->permissionRequests.size(), c.managerAsks);
  }
  // The start-up request asks on any version, once per run.
  service_->apiLevel = 30;
  service_->permissionGranted = false;
  service_->permissionRequests.clear();
  // Both components start in the same run. The first sets HasBeenRequested in the session, and the
  // second finds it set and does not ask.
  GameObject::Create("A")->AddComponent<RequestPermissions>();
  GameObject::Create("B")->AddComponent<RequestPermissions>();
  RunFrames(1);
  EXPECT_EQ(service_->permissionRequests.size(), 1u);
  EXPECT_TRUE(GameSession::Current().engagement.HasBeenRequested);
}

// At 18:00 the 17:00 of that day has passed, so the first firing moves to 2 May; at 16:00 it is
// still ahead and stays on 1 May.
TEST_F(NotificationsTest, ADailyReminderStartsTodayWhenItsTimeIsStillAhead) {
  SetLocal(1, 18, 0);
  NotificationManager::ScheduleDaily("T", "M", 17, 0);
  SetLocal(1, 16, 0);
  NotificationManager::ScheduleDaily("T", "M", 17, 0);
  EXPECT_EQ(FireTimes(), (std::vector<std::string>{"2026-05-02T17:00:00", "2026-05-01T17:00:00"}));
  EXPECT_TRUE(service_->scheduleCalls[0].repeatDaily);
  NotificationManager::CancelAll();
  EXPECT_EQ(service_->cancelDisplayedCalls, 1);
  EXPECT_EQ(service_->cancelScheduledCalls, 1);
}

// Uses the plain engagement fixture, which adds no notification service to the world. Enabling and
// CancelAll both run into that, yet the warnings add up to one, and no scheduling time is stored
// that would hold back a later run with a service.
TEST_F(EngagementTest, WithoutANotificationServiceRemindersAreSkippedWithOneWarning) {
  auto object = GameObject::Create("Reminders");
  object->AddComponent<DailyNotification>();
  NotificationManager::CancelAll();
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
  EXPECT_FALSE(PreferenceStore::HasKey("LastWeeklySchedule"));
}

TEST_F(NotificationsTest, TheFrontLivesAcrossScenesOnce) {
  auto first = GameObject::Create("Notifications");
  first->AddComponent<NotificationManager>();
  EXPECT_TRUE(first->KeptAcrossLoads());
  auto second = GameObject::Create("Notifications");
  second->AddComponent<NotificationManager>();
  // The second manager's object is gone after this frame, which its handle shows by reading false.
  // The first one keeps its place.
  RunFrames(1);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
}

}  // namespace
}  // namespace kavo::testing

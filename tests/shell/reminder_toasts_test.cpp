#include "shell/reminder_toasts.h"

#include <memory>
#include <string>

#include "engine_fixture.h"
#include "platform/automation/object_path.h"
#include "platform/clock.h"
#include "platform/services/file_notification_service.h"
#include "platform/temp_folder.h"
#include "platform/world.h"

namespace kavo {
namespace {

using std::chrono::local_days;
using std::chrono::local_seconds;

// The desktop's schedule in a fresh folder, installed in the world as the game installs it,
// with the wall clock frozen at noon on 2 May 2024.
class ReminderToastsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Clock::SetForTests(DateTime::Make(2024, 5, 2, 12, 0, 0, DateTimeKind::Utc), 0);
    service_ = std::make_shared<FileNotificationService>(dir_.Path());
    service_->RegisterChannel({"default_channel", "Reminders", "", NotificationImportance::High});
    world().AddSystem(service_);
  }
  void TearDown() override {
    Clock::UseSystemClock();
    EngineTest::TearDown();
  }
  // A single reminder due `minutesAgo` before the frozen noon.
  void Due(const std::string& title, int minutesAgo) {
    const local_seconds noon = local_days{std::chrono::year{2024} / 5 / 2} + std::chrono::hours(12);
    service_->Schedule({title, title + " text", noon - std::chrono::minutes(minutesAgo), false,
                        "default_channel"});
  }
  static GameObject* At(const std::string& path) {
    std::string why;
    GameObject* object = ObjectPath::Resolve(path, why);
    EXPECT_TRUE(object) << why;
    return object;
  }
  static bool Shown(const std::string& path) {
    std::string why;
    GameObject* object = At(path);
    return object && ObjectPath::IsShown(*object, why);
  }
  static std::string TextOf(const std::string& path) {
    GameObject* object = At(path);
    return object ? ObjectPath::ShownText(*object).value_or("<no text>") : "<missing>";
  }

  testing::TempFolder dir_;
  std::shared_ptr<FileNotificationService> service_;
};

TEST_F(ReminderToastsTest, DueRemindersShowAsInterfaceStripsThreeAtATimeForFourSeconds) {
  Due("Your daily gift is ready", 30);
  Due("Quests are waiting", 20);
  Due("A set is half built", 10);
  Due("Come back and build", 5);
  Due("Later", -60);  // not due yet
  ReminderToasts::Create();
  RunFrames(2);

  // Four fell due: the oldest made room for the fourth, the newest is at the bottom.
  ASSERT_EQ(ReminderToasts::Current()->ShownCount(), 3u);
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[0]/Title"), "Quests are waiting");
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[0]/Text"), "Quests are waiting text");
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[2]/Title"), "Come back and build");
  for (const char* path : {"ReminderToasts/Reminder[0]", "ReminderToasts/Reminder[2]/Text"})
    EXPECT_TRUE(Shown(path)) << path;
  ASSERT_EQ(service_->Scheduled().size(), 1u) << "what showed left the schedule";

  // A scene load keeps them on screen; after four seconds they are gone.
  SceneManager::LoadScene(1);
  RunFrames(3 * 60);
  EXPECT_TRUE(Shown("ReminderToasts/Reminder[2]"));
  RunFrames(60 + 2);
  EXPECT_EQ(ReminderToasts::Current()->ShownCount(), 0u);
  for (const char* path : {"ReminderToasts/Reminder[0]", "ReminderToasts/Reminder[2]"})
    EXPECT_FALSE(Shown(path)) << path;

  // The one left falls due an hour later: it shows once the clock gets there.
  Clock::Advance(3600);
  RunFrames(61);
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[0]/Title"), "Later");
  EXPECT_TRUE(Shown("ReminderToasts/Reminder[0]"));
  EXPECT_FALSE(Shown("ReminderToasts/Reminder[1]"));
}

TEST_F(ReminderToastsTest, RemindersWithTheSameTextsShowAsOneStrip) {
  Due("Your bricks are waiting", 3 * 24 * 60);
  Due("Your bricks are waiting", 2 * 24 * 60);
  Due("Your bricks are waiting", 24 * 60);
  Due("Quests are waiting", 10);
  ReminderToasts::Create();
  RunFrames(2);

  ASSERT_EQ(ReminderToasts::Current()->ShownCount(), 2u);
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[0]/Title"), "Your bricks are waiting");
  EXPECT_EQ(TextOf("ReminderToasts/Reminder[1]/Title"), "Quests are waiting");
  EXPECT_FALSE(Shown("ReminderToasts/Reminder[2]"));
  EXPECT_TRUE(service_->Scheduled().empty()) << "every one that fell due left the schedule";
}

// A world without the desktop's schedule (the phone's service, the tests') shows nothing, and a
// second scene's services reuse the strips the first made.
class ReminderToastsWithoutScheduleTest : public testing::EngineTest {};

TEST_F(ReminderToastsWithoutScheduleTest, ShowsNothingAndIsMadeOnce) {
  auto first = ReminderToasts::Create();
  RunFrames(2);
  EXPECT_EQ(first->ShownCount(), 0u);
  EXPECT_EQ(ReminderToasts::Create().Get(), first.Get());
}

}  // namespace
}  // namespace kavo

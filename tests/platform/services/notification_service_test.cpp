/*
 * Tests the text form of local times, the desktop service that keeps its schedule in a file, and
 * the recording service that remembers calls. The file tests work in temporary folders and either
 * reopen a folder or plant a file there, to see what a new instance makes of it. A channel must be
 * registered before Schedule gives out an id, and ids go on counting after a restart. Several
 * tests also read the log, where the service reports what it found wrong in a file.
 */
#include <chrono>

#include "engine_fixture.h"
#include "platform/files.h"
#include "platform/services/file_notification_service.h"
#include "platform/services/recording_notification_service.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

using namespace std::chrono;

// A wall-clock time without a zone. The date is not checked: 30 February 2024 would quietly become
// 1 March.
local_seconds At(int y, unsigned m, unsigned d, int h, int mi) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi};
}

NotificationChannel GameChannel() {
  return {"default_channel", "Default Channel", "App notifications",
          NotificationImportance::Default};
}

TEST(NotificationServiceTest, LocalTimesRoundTripAndBadTextIsRefused) {
  local_seconds t = At(2024, 5, 2, 17, 0);
  EXPECT_EQ(NotificationService::FormatLocal(t), "2024-05-02T17:00:00");
  local_seconds back;
  ASSERT_TRUE(NotificationService::ParseLocal("2024-05-02T17:00:00", back));
  EXPECT_EQ(back, t);
  // In turn: a day that does not exist, a space for the T, hour 25, no text, and a zone suffix.
  for (const char* bad : {"2024-02-30T10:00:00", "2024-05-02 17:00:00", "2024-05-02T25:00:00", "",
                          "2024-05-02T17:00:00Z"})
    EXPECT_FALSE(NotificationService::ParseLocal(bad, back)) << bad;
}

TEST(NotificationServiceTest, DesktopScheduleSurvivesARestart) {
  Log::SetEcho(false);
  kavo::testing::TempFolder dir;
  {
    // The inner scope destroys this instance before the folder is reopened, so the second one can
    // know the schedule only from the file.
    FileNotificationService service(dir.Path());
    EXPECT_EQ(service.Schedule({"Title", "Text", At(2024, 5, 2, 17, 0), false, "default_channel"}),
              -1)
        << "no channel yet";
    service.RegisterChannel(GameChannel());
    // Text outside ASCII has to come back from the file unchanged.
    service.Schedule({"Заголовок", "Текст", At(2024, 5, 2, 17, 0), false, "default_channel"});
    service.Schedule({"Daily", "Text", At(2024, 5, 3, 9, 30), true, "default_channel"});
  }
  FileNotificationService reopened(dir.Path());
  auto scheduled = reopened.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].notification.title, "Заголовок");
  EXPECT_EQ(scheduled[1].notification.fireTime, At(2024, 5, 3, 9, 30));
  EXPECT_TRUE(scheduled[1].notification.repeatDaily);
  // Due ones leave the schedule; a daily one moves to its next day. Ids keep counting.
  auto due = reopened.TakeDue(At(2024, 5, 3, 10, 0));
  EXPECT_EQ(due.size(), 2u);
  ASSERT_EQ(reopened.Scheduled().size(), 1u);
  EXPECT_EQ(reopened.Scheduled()[0].notification.fireTime, At(2024, 5, 4, 9, 30));
  // The two accepted calls used ids 1 and 2, and the refused one used none. The next is 3 although
  // only one notification is left.
  EXPECT_EQ(reopened.Schedule({"Next", "", At(2024, 6, 1, 0, 0), false, "default_channel"}), 3);
  reopened.CancelAllScheduled();
  // Another instance reads the folder while the first is still alive, so the cancelling must
  // already have reached the file.
  EXPECT_TRUE(FileNotificationService(dir.Path()).Scheduled().empty());
}

TEST(NotificationServiceTest, DamagedDesktopFileIsKeptAsideAndTheServiceStartsEmpty) {
  Log::SetEcho(false);
  kavo::testing::TempFolder dir;
  std::string path = Files::Combine(dir.Path(), FileNotificationService::kFileName);
  ASSERT_TRUE(Files::WriteAllText(path, "{ not json"));
  FileNotificationService service(dir.Path());
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(Files::Exists(path + ".damaged-1"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "is damaged"));
}

TEST(NotificationServiceTest, LastIdFromTheFileNeverYieldsABadId) {
  Log::SetEcho(false);
  // The largest id, a negative one, and the largest one in use by a scheduled notification.
  // Numbers far out of range are clamped with a warning, never converted as they are.
  const struct {
    const char* file;
    // The id that the first Schedule after loading must return. After 2147483647 an int has no
    // successor, so counting restarts at 1, or at 2 when 1 is in use; 41.9 is cut to 41 and gives
    // 42.
    int expected;
    // Whether loading must warn about a number out of range. A clamped 1e300 ends at the largest
    // id, so the next one is again 1.
    bool clamped;
  } cases[] = {
      {R"({"lastId":2147483647,"channels":[],"scheduled":[]})", 1, false},
      {R"({"lastId":-5,"channels":[],"scheduled":[]})", 1, false},
      {R"({"channels":[],"scheduled":[{"id":2147483647,"fireTime":"2024-05-02T17:00:00"},
          {"id":1,"fireTime":"2024-05-02T17:00:00"}]})",
       2, false},
      {R"({"lastId":41.9,"channels":[],"scheduled":[]})", 42, false},
      {R"({"lastId":1e300,"channels":[],"scheduled":[]})", 1, true},
      {R"({"lastId":-1e300,"channels":[],"scheduled":[]})", 1, true},
      {R"({"lastId":18446744073709551615,"channels":[],"scheduled":[]})", 1, true},
      {R"({"lastId":3,"channels":[],"scheduled":[{"id":9e99,"fireTime":"2024-05-02T17:00:00"}]})",
       1, true},
  };
  for (const auto& c : cases) {
    kavo::testing::TempFolder dir;
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(dir.Path(), FileNotificationService::kFileName),
                                    c.file));
    // The log is shared by all rows, so a warning from an earlier one would count for this one. It
    // has to be cleared before the constructor, which reads the file.
    Log::Clear();
    FileNotificationService service(dir.Path());
    EXPECT_EQ(Log::Contains(LogLevel::Warning, "is out of range"), c.clamped) << c.file;
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "damaged")) << c.file;
    // The planted files hold no channel, and without one Schedule would return -1.
    service.RegisterChannel(GameChannel());
    EXPECT_EQ(service.Schedule({"T", "", At(2024, 6, 1, 0, 0), false, "default_channel"}),
              c.expected)
        << c.file;
  }
}

TEST(NotificationServiceTest, RecordingServiceKeepsEveryCall) {
  RecordingNotificationService s;
  // From Android API level 33 on, posting notifications needs a permission granted at run time, so
  // the service starts without it.
  s.apiLevel = 33;
  EXPECT_FALSE(s.HasPermission(NotificationService::kPostPermission));
  // Has to be set before the request, which is answered on the spot.
  s.grantOnRequest = true;
  s.RequestPermission(NotificationService::kPostPermission);
  EXPECT_TRUE(s.HasPermission(NotificationService::kPostPermission));
  s.RegisterChannel(GameChannel());
  s.Schedule({"T", "M", At(2024, 5, 2, 17, 0), false, "default_channel"});
  s.CancelAllDisplayed();
  s.CancelAllScheduled();
  EXPECT_EQ(s.permissionRequests.size(), 1u);
  EXPECT_EQ(s.channelRegistrations.at(0).importance, NotificationImportance::Default);
  EXPECT_EQ(s.scheduleCalls.size(), 1u);
  EXPECT_EQ(s.cancelDisplayedCalls, 1);
  // Cancelling empties the current schedule, while scheduleCalls still holds the call as history.
  EXPECT_TRUE(s.Scheduled().empty());
}

}  // namespace
}  // namespace kavo

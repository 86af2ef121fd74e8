#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/object.h"

namespace kavo {

// The front to the device's local notifications: registers the game's channel once per game
// (the session's `engagement._channelRegistered`),
// schedules reminders on it, asks for the permission to post where the system wants it, and
// cancels everything. Its object lives across scenes; the static operations work without it.
// Without a notification service (a run that installed none) every operation is skipped.
class NotificationManager : public ComponentT<NotificationManager> {
 public:
  static constexpr const char* kChannelId = "default_channel";
  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "App notifications";

  void OnCreate() override;

  // Asks for the permission to post on phones whose system asks for it (API level 33 and up)
  // when it is not granted yet. The answer is not awaited.
  static void RequestPermission();
  // One notification at a local date and time, repeating every day when asked.
  static void ScheduleNotification(const std::string& title, const std::string& message,
                                   const DateTime& fireTime, bool repeat);
  // A daily reminder at hour:minute local time, from today if that is still ahead.
  static void ScheduleDaily(const std::string& title, const std::string& message, std::int32_t hour,
                            std::int32_t minute);
  static void CancelAll();
  // Whether the run has a notification service (its absence is logged once).
  static bool Available();

 private:
  static void RegisterAndroidChannel();
  static std::int32_t AndroidVersion();
};

}  // namespace kavo

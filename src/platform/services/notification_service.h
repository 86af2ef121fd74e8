#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine_system.h"

namespace kavo {

// Importance levels of a notification channel, as the phone's notification service numbers them.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

// A notification to show at a local date and time, once or every day from then on.
struct LocalNotification {
  std::string title;
  std::string text;
  std::chrono::local_seconds fireTime{};
  bool repeatDaily = false;
  std::string channel;
};

struct ScheduledNotification {
  int id = 0;
  LocalNotification notification;
};

// Local notifications, modelled on the phone's service: channels, scheduled notifications,
// cancelling, and the runtime permission to post them. Installed as a system of the world.
class NotificationService : public EngineSystem {
 public:
  static constexpr const char* kPostPermission = "android.permission.POST_NOTIFICATIONS";

  virtual bool IsAndroid() const = 0;
  // The platform's API level (0 off the phone).
  virtual int ApiLevel() const = 0;
  virtual bool HasPermission(const std::string& permission) const = 0;
  // Asks the user; the answer arrives later (HasPermission tells).
  virtual void RequestPermission(const std::string& permission) = 0;
  // Registering a channel again replaces its name, description and importance.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The new notification's id, or -1 (logged) when it names no registered channel.
  virtual int Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAllDisplayed() = 0;
  virtual void CancelAllScheduled() = 0;
  virtual std::vector<ScheduledNotification> Scheduled() const = 0;

  // The service of the running world, or null.
  static NotificationService* Current();

  // "yyyy-MM-ddTHH:mm:ss", and back (false for anything else or an impossible date).
  static std::string FormatLocal(std::chrono::local_seconds t);
  static bool ParseLocal(const std::string& text, std::chrono::local_seconds& out);
};

}  // namespace kavo

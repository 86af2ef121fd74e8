#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/notification_service.h"

namespace kavo {

// The desktop's notification service: no permission is needed, and the channels and the
// schedule are kept in "notifications.json" in the data folder, written after every change, so
// that they survive the program. A damaged file is set aside as "notifications.json.damaged-N"
// (the first free N) and the service starts empty; one it may not read is left alone.
class FileNotificationService : public NotificationService,
                                public std::enable_shared_from_this<FileNotificationService> {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit FileNotificationService(std::string dataDir);

  bool IsAndroid() const override { return false; }
  int ApiLevel() const override { return 0; }
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(const std::string&) override {}
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  void CancelAllDisplayed() override;
  void CancelAllScheduled() override;
  std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

  // Notifications due at `now`: single ones leave the schedule, daily ones move to their next
  // day. They stay listed as displayed until CancelAllDisplayed.
  std::vector<LocalNotification> TakeDue(std::chrono::local_seconds now);
  const std::vector<LocalNotification>& Displayed() const { return displayed_; }
  std::string FilePath() const;

 private:
  void Load();
  bool Save() const;

  std::string dataDir_;
  std::map<std::string, NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::vector<LocalNotification> displayed_;
  int lastId_ = 0;
};

}  // namespace kavo

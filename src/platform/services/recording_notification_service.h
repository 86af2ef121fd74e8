#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/notification_service.h"

namespace kavo {

// A notification service for tests: the platform facts are settings, and every call is kept.
class RecordingNotificationService : public NotificationService {
 public:
  bool isAndroid = true;
  int apiLevel = 33;
  bool permissionGranted = false;
  // Whether a permission request is granted at once.
  bool grantOnRequest = false;

  bool IsAndroid() const override { return isAndroid; }
  int ApiLevel() const override { return apiLevel; }
  bool HasPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  void CancelAllDisplayed() override { ++cancelDisplayedCalls; }
  void CancelAllScheduled() override;
  std::vector<ScheduledNotification> Scheduled() const override { return scheduled_; }

  // Every call, in order.
  std::vector<std::string> permissionRequests;
  std::vector<NotificationChannel> channelRegistrations;
  std::vector<LocalNotification> scheduleCalls;
  int cancelDisplayedCalls = 0;
  int cancelScheduledCalls = 0;

 private:
  std::map<std::string, NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  int lastId_ = 0;
};

}  // namespace kavo

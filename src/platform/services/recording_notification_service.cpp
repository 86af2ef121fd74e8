/*
 * Notes each request before acting on it, so a refused one is on record too. Schedule accepts only
 * channels registered earlier, and nothing here fires a notification.
 */
#include "platform/services/recording_notification_service.h"

#include "platform/log.h"

namespace kavo {

bool RecordingNotificationService::HasPermission(const std::string& permission) const {
  return permission == kPostPermission && permissionGranted;
}

void RecordingNotificationService::RequestPermission(const std::string& permission) {
  permissionRequests.push_back(permission);
  if (grantOnRequest && permission == kPostPermission)
    permissionGranted = true;
}

void RecordingNotificationService::RegisterChannel(const NotificationChannel& channel) {
  channelRegistrations.push_back(channel);
  channels_[channel.id] = channel;
}

int RecordingNotificationService::Schedule(const LocalNotification& n) {
  scheduleCalls.push_back(n);
  if (!channels_.count(n.channel)) {
    Log::Warning("Notifications: no channel '" + n.channel + "' is registered; not scheduled");
    return -1;
  }
  // Ids start at 1. A refused call uses none up, and cancelling does not restart the count, so ids
  // are not reused.
  scheduled_.push_back({++lastId_, n});
  return lastId_;
}

void RecordingNotificationService::CancelAllScheduled() {
  ++cancelScheduledCalls;
  scheduled_.clear();
}

}  // namespace kavo

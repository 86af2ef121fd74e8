/*
 * Hands the game's reminders to the platform's notification service when there is one. Scheduling,
 * cancelling and asking for permission fetch the service anew through Service(), so a missing one
 * skips the work with a single warning. ScheduleDaily works out the first firing time and passes
 * it to ScheduleNotification, which makes sure the channel exists before it sends the request.
 */
#include "engagement/notification_manager.h"

#include <chrono>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services/notification_service.h"

namespace kavo {
namespace {

// A function-local static returned by reference, so that Service() can set the flag and
// ResetStaticState can clear it.
bool& MissingServiceLogged() {
  static bool logged = false;
  return logged;
}

// The running world's service; its absence is logged once per run.
NotificationService* Service() {
  NotificationService* service = NotificationService::Current();
  if (!service && !MissingServiceLogged()) {
    Log::Warning("[NotificationManager] нет службы уведомлений, напоминания пропущены");
    MissingServiceLogged() = true;
  }
  return service;
}

// Counts whole seconds from the Unix epoch in wall-clock time, with no time zone applied.
std::chrono::local_seconds LocalSeconds(const DateTime& local) {
  const std::int64_t ticks = local.Ticks() - DateTime::kUnixEpochTicks;
  std::int64_t seconds = ticks / DateTime::kTicksPerSecond;
  // Division rounds toward zero, so times before the epoch need a step down: half a second before
  // it gives 0, corrected to −1.
  if (ticks % DateTime::kTicksPerSecond < 0)
    --seconds;
  return std::chrono::local_seconds{std::chrono::seconds{seconds}};
}

}  // namespace

void NotificationManager::OnCreate() {
  // One front per run: the copy a reloaded menu brings removes itself.
  if (NotificationManager* live = instance_.Get(); live && live != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  instance_ = Handle<NotificationManager>(this);
  GameObject::KeepAcrossLoads(gameObject().Root());
}

std::int32_t NotificationManager::AndroidVersion() {
  // Reads the service directly, so its absence gives 0 here without a warning.
  NotificationService* service = NotificationService::Current();
  return service ? service->ApiLevel() : 0;
}

void NotificationManager::RequestPermission() {
  NotificationService* service = Service();
  if (!service)
    return;
  if (service->IsAndroid() && AndroidVersion() > 32 &&
      !service->HasPermission(NotificationService::kPostPermission))
    service->RequestPermission(NotificationService::kPostPermission);
}

void NotificationManager::RegisterAndroidChannel() {
  if (_channelRegistered)
    return;
  NotificationService* service = Service();
  if (!service)
    return;
  service->RegisterChannel(
      {kChannelId, kChannelName, kChannelDescription, NotificationImportance::Default});
  // Set only after a service took the channel, so a call made without one leaves the registration
  // to a later call.
  _channelRegistered = true;
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& message,
                                               const DateTime& fireTime, bool repeat) {
  // Must come before Schedule: the notification names this channel, and Android does not show one
  // whose channel is unknown.
  RegisterAndroidChannel();
  NotificationService* service = Service();
  if (!service)
    return;
  LocalNotification notification;
  notification.title = title;
  notification.text = message;
  notification.fireTime = LocalSeconds(fireTime);
  notification.repeatDaily = repeat;
  notification.channel = kChannelId;
  service->Schedule(notification);
}

void NotificationManager::ScheduleDaily(const std::string& title, const std::string& message,
                                        std::int32_t hour, std::int32_t minute) {
  const DateTime now = Clock::Now();
  DateTime fire = now.Date().AddHours(hour).AddMinutes(minute);
  // At 18:30 a 17:00 reminder moves to tomorrow; one due exactly now keeps today's date.
  if (fire < now)
    fire = fire.AddDays(1);
  ScheduleNotification(title, message, fire, true);
}

bool NotificationManager::Available() {
  return Service() != nullptr;
}

void NotificationManager::CancelAll() {
  NotificationService* service = Service();
  if (!service)
    return;
  service->CancelAllDisplayed();
  service->CancelAllScheduled();
}

void NotificationManager::ResetStaticState() {
  // The next scheduling registers the channel again, as in a fresh run.
  _channelRegistered = false;
  MissingServiceLogged() = false;
  instance_ = {};
}

}  // namespace kavo

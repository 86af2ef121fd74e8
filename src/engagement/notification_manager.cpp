/*
 * Passes the game's reminders to the running world's notification service. The static operations
 * fetch the service afresh on each call and do nothing when there is none, so they need no
 * component object. ScheduleDaily works out the next fire time and hands it to
 * ScheduleNotification, which makes sure the channel is registered before it schedules. What must
 * outlast a single call, such as the live component and the registered channel, is kept in the
 * session's engagement state.
 */
#include "engagement/notification_manager.h"

#include <chrono>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services/notification_service.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

// The running world's service; its absence is logged once per game.
NotificationService* Service() {
  NotificationService* service = NotificationService::Current();
  if (service)
    return service;
  // Without a session there is nowhere to keep the logged flag, so the warning then repeats on
  // each call.
  GameSession* session = GameSession::CurrentOrNull();
  if (!session || !session->engagement.missingServiceLogged)
    Log::Warning("[NotificationManager] нет службы уведомлений, напоминания пропущены");
  if (session)
    session->engagement.missingServiceLogged = true;
  return nullptr;
}

std::chrono::local_seconds LocalSeconds(const DateTime& local) {
  const std::int64_t ticks = local.Ticks() - DateTime::kUnixEpochTicks;
  std::int64_t seconds = ticks / DateTime::kTicksPerSecond;
  // Division truncates toward zero, so times before the epoch need rounding down: one and a half
  // seconds before it gives -1 with a negative remainder, then -2.
  if (ticks % DateTime::kTicksPerSecond < 0)
    --seconds;
  return std::chrono::local_seconds{std::chrono::seconds{seconds}};
}

}  // namespace

void NotificationManager::OnCreate() {
  // One front per run: the copy a reloaded menu brings removes itself.
  Handle<NotificationManager>& live = GameSession::Current().engagement.notificationManager;
  if (live && live.Get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  live = Handle<NotificationManager>(this);
  GameObject::KeepAcrossLoads(gameObject().Root());
}

std::int32_t NotificationManager::AndroidVersion() {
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
  NotificationService* service = Service();
  // A service belongs to a running world, and so does the session that remembers the channel.
  if (!service)
    return;
  // A reference into the session, so setting it below is what stops the next call from registering
  // the channel again.
  bool& registered = GameSession::Current().engagement._channelRegistered;
  if (registered)
    return;
  service->RegisterChannel(
      {kChannelId, kChannelName, kChannelDescription, NotificationImportance::Default});
  registered = true;
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& message,
                                               const DateTime& fireTime, bool repeat) {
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
  // Strictly earlier times move to tomorrow: at 14:30, a 09:00 reminder first fires the next day,
  // an 18:00 one today, and one for exactly now stays today.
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

}  // namespace kavo

#pragma once

#include "platform/object.h"

namespace kavo {

class DailyQuestManager;
class NotificationManager;
class RewardList;

// The reminders', the daily quests' and the calendar's run state in one game.
struct EngagementState {
  // --- the reminders (NotificationManager, RequestPermissions) ---
  Handle<NotificationManager> notificationManager;
  // True once the channel "default_channel" was registered in this game.
  bool _channelRegistered = false;
  // A game without a notification service says so once.
  bool missingServiceLogged = false;
  // True once the permission to post was asked for in this game. Not stored.
  bool HasBeenRequested = false;

  // --- the daily quests (DailyQuestManager::Instance()) ---
  Handle<DailyQuestManager> dailyQuestManager;

  // --- the calendar (WeeklyRewardManager) ---
  // The calendar's reward table, copied from its scene field before its first frame; read by
  // the claim.
  Handle<RewardList> rewardList;
};

}  // namespace kavo

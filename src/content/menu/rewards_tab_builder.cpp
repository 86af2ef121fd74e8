#include "content/menu/rewards_tab_builder.h"

#include <string>

#include "content/engagement_tables.h"
#include "content/menu/calendar_panel_builder.h"
#include "content/menu/daily_quests_panel_builder.h"
#include "content/menu/game_pass_panel_builder.h"
#include "content/widget_kit.h"
#include "engagement/daily_notification.h"
#include "engagement/notification_manager.h"
#include "engagement/request_permissions.h"
#include "engagement/special_quest_trigger.h"
#include "engagement/weekly_reward.h"
#include "platform/ui/ui_appear.h"
#include "platform/world.h"
#include "profile/reward_manager.h"

namespace kavo {
namespace {

RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// The reward table of the menu: the one already in the scene, or a new one; the calendar weeks
// come from assets/tables/calendar.json when it has none.
Handle<RewardList> RewardTable(GameObject* parent) {
  Handle<RewardList> list = World::Current().FindFirstComponent<RewardList>(true);
  if (!list)
    list = GameObject::Create("RewardList", parent)->AddComponent<RewardList>();
  if (list->weeklyRewards.empty())
    list->weeklyRewards = EngagementTables::CalendarWeeks();
  return list;
}

void WeeklyReminders(const MenuTexts& texts, const nlohmann::json& layout) {
  // The notification front lives across scenes: on an object of its own at the top.
  GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
  auto object = GameObject::Create("Reminders");
  object->SetActive(false);
  auto reminders = object->AddComponent<DailyNotification>();
  reminders->notificationTitle = texts.Get("reminder_title");
  reminders->notificationText = texts.Get("reminder_text");
  reminders->hour = layout.value("reminderHour", 17);
  reminders->minute = layout.value("reminderMinute", 0);
  object->AddComponent<RequestPermissions>();
  object->SetActive(true);
}

}  // namespace

void RewardsTabBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("rewards_tab");
  const MenuTexts texts = MenuContext::LoadTexts("rewards");
  auto background = WidgetKit::PanelBackground(
      ctx, panel, "RewardsBackground",
      WidgetKit::Rect(layout, "background",
                      {{0.03f, 0.12f}, {0.97f, 0.85f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
  WidgetKit::Orient(ctx, *background, layout, "background");

  // The three panels share the area below the switch buttons.
  const RectPlacement area = WidgetKit::Rect(
      layout, "panels", {{0.03f, 0.12f}, {0.97f, 0.85f}, {0.5f, 1}, {0, -150}, {0, -150}});
  // On a window lying on its side the switches and each panel's heading stand in a column at
  // the left, the panel's content beside them.
  auto view = [&](const std::string& name) {
    auto rect = WidgetKit::Element(name, panel, area);
    WidgetKit::Orient(ctx, *rect, layout, "panels");
    rect->gameObject().AddComponent<UiAppear>()->scale = 0.97f;  // grows in when shown
    return Handle<GameObject>(&rect->gameObject());
  };
  Handle<GameObject> calendarView = view("CalendarView");
  Handle<GameObject> questsView = view("DailyQuestsView");
  Handle<GameObject> gamePassView = view("GamePassView");  // last: drawn over the others

  MenuContext sub = ctx;
  sub.panel = calendarView;
  CalendarPanelBuilder::Build(sub, RewardTable(panel));
  sub.panel = questsView;
  DailyQuestsPanelBuilder::Build(sub, {gamePassView});
  // A unique quest's button opens the game pass over the quest list: it has a backdrop of its own.
  WidgetKit::PanelBackground(ctx, gamePassView.Get(), "GamePassBackground", WidgetKit::Fill());
  sub.panel = gamePassView;
  GamePassPanelBuilder::Build(sub);
  calendarView->AddComponent<SpecialQuestTrigger>()->questId = "special_open_calendar";
  gamePassView->AddComponent<SpecialQuestTrigger>()->questId = "special_visit_game_pass";

  // The tab's manager shows one panel at a time.
  auto managerObject = GameObject::Create("RewardManager", panel);
  managerObject->SetActive(false);
  auto manager = managerObject->AddComponent<RewardManager>();
  manager->_rewardList = RewardTable(panel);
  manager->CalendarView = calendarView;
  manager->GamePassView = gamePassView;
  manager->DailyQuestsView = questsView;
  managerObject->SetActive(true);
  const float fontSize = layout.value("buttonFontSize", 44.0f);
  struct Switch {
    const char* name;
    const char* key;
    float x;
    Handle<GameObject> view;
  };
  for (const Switch& s : {Switch{"CalendarButton", "calendar", -320, calendarView},
                          Switch{"GamePassButton", "game_pass", 0, gamePassView},
                          Switch{"QuestsButton", "quests", 320, questsView}}) {
    Handle<RewardManager> owner = manager;
    Handle<GameObject> target = s.view;
    auto button = WidgetKit::TextButton(
        ctx, panel, s.name, texts.Get(s.key),
        WidgetKit::Rect(layout, s.key, At({0.5f, 0.85f}, {s.x, -75}, {300, 110})), fontSize,
        [owner, target] {
          if (RewardManager* m = owner.Get())
            m->ShowRewardsTabView(target.Get());
        },
        true);
    WidgetKit::Orient(ctx, *button, layout, s.key);
  }
  manager->ShowRewardsTabView(calendarView.Get());
  WeeklyReminders(texts, layout);
}

}  // namespace kavo

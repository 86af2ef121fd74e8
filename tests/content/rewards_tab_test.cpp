#include <algorithm>
#include <string>

#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "content/theme_palette.h"
#include "engagement/daily_quest_manager.h"
#include "engagement/notification_manager.h"
#include "engagement/weekly_reward_manager.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/services/recording_notification_service.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "profile/game_data_fixture.h"
#include "profile/session_profile.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/tab_group_manager.h"

namespace kavo {
namespace {

// The menu scene with the game's own content, on 1 May 2026 at 10:00.
class RewardsTabTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Clock::SetForTests(DateTime::Make(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc), 0);
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    notifications_ = std::make_shared<RecordingNotificationService>();
    world().AddSystem(notifications_);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    OpenMenu();
  }
  void TearDown() override {
    Application::SetSystemLanguageForTests(std::nullopt);
    Clock::UseSystemClock();
    GameDataTest::TearDown();
  }
  void OpenMenu() {
    SceneManager::LoadScene(0);
    RunFrames(2);
    GameObject::Find("TabGroup")->GetComponent<TabGroupManager>()->ShowTab("Rewards");
    RunFrames(2);
  }
  bool Press(const std::string& name) {
    auto object = GameObject::Find(name);
    if (!object || !object->GetComponent<Button>())
      return false;
    const bool clicked = object->GetComponent<Button>()->Click();
    RunFrames(2);
    return clicked;
  }
  static std::vector<GameObject*> Rows() {
    std::vector<GameObject*> rows;
    if (auto content = GameObject::Find("Rows"))
      for (int i = 0; i < content->ChildCount(); ++i)
        if (!content->Child(i)->IsDestroyRequested())
          rows.push_back(content->Child(i));
    return rows;
  }

  std::shared_ptr<RecordingNotificationService> notifications_;
};

TEST_F(RewardsTabTest, TheCalendarPaysTodayAndTheQuestListShowsTheDay) {
  ASSERT_TRUE(GameObject::Find("CalendarView"));
  EXPECT_FALSE(GameObject::Find("DailyQuestsView"));  // one panel at a time
  const int coins = SessionProfile().Coins;
  EXPECT_FALSE(Press("ClaimDay2"));
  ASSERT_TRUE(Press("ClaimDay1"));
  EXPECT_EQ(SessionProfile().Coins, coins + 60);  // day 1 of week 1 in the calendar table
  EXPECT_EQ(SessionProfile().VisitDayIndex, 1);
  EXPECT_FALSE(Press("ClaimDay2"));  // tomorrow's

  ASSERT_TRUE(Press("QuestsButton"));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(SessionProfile().ActiveDailyQuestIds[0], "set_first_build");
  // The column stacks the rows from the top down.
  float previous = 1e9f;
  for (GameObject* row : rows) {
    const float y = row->GetComponent<RectTransform>()->AnchoredPosition().y;
    EXPECT_LT(y, previous);
    previous = y;
  }
  // Opening the calendar counts for its special quest when it is one of the day's.
  EXPECT_EQ(notifications_->scheduleCalls.size(), 7u);
  EXPECT_EQ(notifications_->scheduleCalls[0].title, "Your bricks are waiting!");
}

TEST_F(RewardsTabTest, TheCalendarNamesTheRewardKindsInTheInterfaceLanguage) {
  // Falls back to "(none)" when the cell, its text or its label is missing, so the comparison
  // fails with a readable value instead of following a null pointer.
  auto description = [](int day) {
    auto cell = GameObject::Find("Day" + std::to_string(day));
    GameObject* text = cell ? cell->FindChild("DescriptionText") : nullptr;
    StyledText* label = text ? text->GetComponent<StyledText>().Get() : nullptr;
    return label ? label->text : std::string("(none)");
  };
  EXPECT_EQ(description(1), "Coins");
  EXPECT_EQ(description(2), "Pieces");
  // The menu is not reopened: the labels already on show must change to the German texts within
  // two frames.
  LanguageManager::SetLanguage(5);
  RunFrames(2);
  EXPECT_EQ(description(1), "Münzen");
  EXPECT_EQ(description(2), "Teile");
  EXPECT_EQ(description(4), "Erfahrung");
}

TEST_F(RewardsTabTest, TheGamePassQuestIsDoneByOpeningTheGamePass) {
  ASSERT_TRUE(Press("GamePassButton"));
  EXPECT_TRUE(GameObject::Find("GamePassView"));
  EXPECT_FALSE(GameObject::Find("CalendarView"));
  EXPECT_EQ(PreferenceStore::GetInt("special_visit_game_pass"), 1);
  ASSERT_TRUE(Press("QuestsButton"));
  GameObject* row = nullptr;
  for (GameObject* r : Rows())
    if (r->Name() == "Quest special_visit_game_pass")
      row = r;
  ASSERT_NE(row, nullptr);
  const int coins = SessionProfile().Coins;
  ASSERT_TRUE(row->FindChild("Claim")->GetComponent<Button>()->Click());
  EXPECT_EQ(SessionProfile().Coins, coins + 40);
  EXPECT_EQ(SessionProfile().CompletedUniqueQuestIds,
            std::vector<std::string>{"special_visit_game_pass"});
}

TEST_F(RewardsTabTest, ANewDayBringsTheNextCellAndFreshQuests) {
  ASSERT_TRUE(Press("ClaimDay1"));
  const auto first = SessionProfile().ActiveDailyQuestIds;
  Clock::Advance(86400.0);
  OpenMenu();
  EXPECT_FALSE(Press("ClaimDay1"));
  const int coins = SessionProfile().Coins;
  ASSERT_TRUE(Press("ClaimDay2"));
  EXPECT_EQ(SessionProfile().Coins, coins + 0);  // day 2 pays auto-build pieces
  EXPECT_EQ(SessionProfile().VisitDayIndex, 2);
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2026-05-02");
  EXPECT_EQ(notifications_->scheduleCalls.size(), 7u);  // the week is already scheduled
}

// A claim on 10 May, then the clock back to 2 May: no day can be claimed (no day is paid twice),
// and the calendar says when the next one can, in the interface language.
TEST_F(RewardsTabTest, AfterTheClockWentBackTheCalendarSaysWhenToComeBack) {
  auto comeBack = []() -> StyledText* {
    auto object = GameObject::Find("ComeBackText");  // active objects only
    return object ? object->GetComponent<StyledText>().Get() : nullptr;
  };
  EXPECT_EQ(comeBack(), nullptr);
  Clock::SetForTests(DateTime::Make(2026, 5, 10, 10, 0, 0, DateTimeKind::Utc), 0);
  OpenMenu();
  ASSERT_TRUE(Press("ClaimDay1"));
  EXPECT_EQ(comeBack(), nullptr);  // claimed today: the countdown says enough

  Clock::SetForTests(DateTime::Make(2026, 5, 2, 10, 0, 0, DateTimeKind::Utc), 0);
  RunFrames(2);  // the new date redraws the calendar at once
  EXPECT_FALSE(Press("ClaimDay2"));
  ASSERT_NE(comeBack(), nullptr);
  EXPECT_EQ(comeBack()->text, "Come back on 11 May 2026");
  const struct {
    int language;
    const char* text;
  } languages[] = {{1, "Возвращайтесь 11 мая 2026"},
                   {2, "Vuelve el 11 de mayo de 2026"},
                   {3, "Volte em 11 de maio de 2026"},
                   {4, "Revenez le 11 mai 2026"},
                   {5, "Komm am 11. Mai 2026 wieder"}};
  for (const auto& l : languages) {
    LanguageManager::SetLanguage(l.language);
    RunFrames(1);
    ASSERT_NE(comeBack(), nullptr);
    EXPECT_EQ(comeBack()->text, l.text);
  }
  // The day after the claim: the message goes and the next day can be claimed.
  Clock::SetForTests(DateTime::Make(2026, 5, 11, 10, 0, 0, DateTimeKind::Utc), 0);
  RunFrames(2);
  EXPECT_EQ(comeBack(), nullptr);
  EXPECT_TRUE(Press("ClaimDay2"));
}

// The menu open at 23:59:50 and left alone for 15 seconds: at midnight the day renews as a new
// visit would renew it, without the menu being loaded again.
TEST_F(RewardsTabTest, MidnightWithTheMenuOpenRenewsTheDay) {
  Clock::StartAt(DateTime::Make(2026, 5, 1, 23, 59, 50, DateTimeKind::Utc), 0);
  OpenMenu();
  ASSERT_TRUE(Press("ClaimDay1"));
  EXPECT_FALSE(Press("ClaimDay2"));
  const auto countdown = [](const char* name) {
    auto object = GameObject::Find(name);
    Text* text = object ? object->GetComponent<Text>().Get() : nullptr;
    return text ? text->text : std::string("(none)");
  };
  EXPECT_EQ(countdown("NextDayCountdown").substr(0, 6), "00:00:");
  // A drawn quest (the last of the list) with yesterday's count.
  const std::string drawn = SessionProfile().ActiveDailyQuestIds.back();
  PreferenceStore::SetInt(drawn, 3);

  RunFrames(15 * 60);
  ASSERT_EQ(FormatDate(Clock::Now()), "2026-05-02");
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2026-05-02");
  EXPECT_EQ(SessionProfile().LastVisitDate, "2026-05-02");
  EXPECT_EQ(countdown("NextDayCountdown").substr(0, 5), "23:59");
  // The next cell can be claimed now; the drawn quests start again from 0.
  ASSERT_TRUE(Press("ClaimDay2"));
  EXPECT_EQ(SessionProfile().VisitDayIndex, 2);
  ASSERT_TRUE(Press("QuestsButton"));
  EXPECT_EQ(countdown("NewQuestsCountdown").substr(0, 5), "23:59");
  EXPECT_EQ(Rows().size(), SessionProfile().ActiveDailyQuestIds.size());
  const auto& today = SessionProfile().ActiveDailyQuestIds;
  if (std::find(today.begin(), today.end(), drawn) != today.end()) {
    EXPECT_EQ(PreferenceStore::GetInt(drawn, -1), 0);
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace kavo

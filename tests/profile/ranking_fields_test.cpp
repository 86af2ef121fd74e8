/*
 * Checks how game pass experience turns into levels and how the display follows it. A level takes
 * 100 points; a gain carries the remainder over and raises one update event. RankingFields redraws
 * its text and replays its slider on such an event and on a language change, so the second test
 * counts frames to catch the fill midway and at its end.
 */
#include "profile/ranking_fields.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"

#include "economy_fixture.h"
#include "profile/language_change.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class RankingTest : public testing::EconomyTest {
 protected:
  // Text, slider and the word for each language are set before activation, since the first frame
  // already writes the level line.
  Handle<RankingFields> MakeDisplay() {
    auto object = GameObject::Create("GamePass");
    object->SetActive(false);
    auto fields = object->AddComponent<RankingFields>();
    fields->LevelText = object->AddComponent<Text>();
    fields->LevelSlider = object->AddComponent<Slider>();
    fields->FieldText = {"Level", "Уровень", "Nivel", "Nível", "Niveau", "Stufe"};
    object->SetActive(true);
    RunFrames(1);
    return fields;
  }
};

TEST_F(RankingTest, ExperienceRaisesLevelsAndNotifiesQuestsOncePerGain) {
  auto quests = GameObject::Create("Quests")->AddComponent<DailyQuestManager>();
  quests->levelQuests = {QuestTemplate("lvl")};
  SessionProfile().ActiveDailyQuestIds = {"lvl"};
  int events = 0;
  GameSession::Current().OnGamePassUpdate.Subscribe([&] { ++events; });
  const struct {
    int level, now, add, level2, now2, notes;
  } cases[] = {
      {0, 90, 30, 1, 20, 1}, {2, 50, 260, 5, 10, 1}, {0, 0, 10, 0, 10, 0}, {0, 0, 100, 1, 0, 1}};
  // In the second row 50 + 260 = 310 gives three levels and 10 points left, yet the quest counter
  // rises by one: it counts gains that raise a level, not levels.
  for (const auto& c : cases) {
    SessionProfile().GamePassLevel = c.level;
    SessionProfile().GamePassExpNow = c.now;
    // The quest counter lives in the preferences and would otherwise carry over from the previous
    // row.
    PreferenceStore::SetInt("lvl", 0);
    events = 0;
    EXPECT_TRUE(Profile::UpdateGamePassExperience(c.add));
    EXPECT_EQ(SessionProfile().GamePassLevel, c.level2) << c.add;
    EXPECT_EQ(SessionProfile().GamePassExpNow, c.now2) << c.add;
    EXPECT_EQ(PreferenceStore::GetInt("lvl"), c.notes) << c.add;
    // The event also comes when no level is reached, as in the row that adds 10.
    EXPECT_EQ(events, 1);
  }
}

TEST_F(RankingTest, SliderFillsFromZeroAndTheLineFollowsTheLanguage) {
  SessionProfile().GamePassLevel = 3;
  SessionProfile().GamePassExpNow = 60;
  auto display = MakeDisplay();
  EXPECT_EQ(display->LevelText->text, "Level 3");
  EXPECT_FLOAT_EQ(display->LevelSlider->MaxValue(), 100.0f);
  RunFrames(70);
  EXPECT_FLOAT_EQ(display->LevelSlider->Value(), 60.0f);
  GameSession::Current().options.Language = 5;
  LanguageChangedEvent().Raise();
  EXPECT_EQ(display->LevelText->text, "Stufe 3");
  // The fill takes about 60 frames, so after 30 it stands near half of 60 points.
  RunFrames(30);
  EXPECT_NEAR(display->LevelSlider->Value(), 30.0f, 2.0f) << "the fill replays from 0";
  RunFrames(40);
  EXPECT_FLOAT_EQ(display->LevelSlider->Value(), 60.0f);
  // 60 + 50 = 110 makes level 4 with 10 points left, which the slider then shows.
  Profile::UpdateGamePassExperience(50);
  EXPECT_EQ(display->LevelText->text, "Stufe 4");
  RunFrames(70);
  EXPECT_FLOAT_EQ(display->LevelSlider->Value(), 10.0f);
}

}  // namespace
}  // namespace kavo

/*
 * Drives the daily quest manager through whole days: opening the menu draws or restores the day's
 * list, Update calls count progress, and clicks on the rows claim rewards. The session profile
 * holds the day's ids, its date and the claims, PreferenceStore holds the counters by quest id,
 * and GameSession holds the rows on show. Reopening the menu, with or without a changed date,
 * stands for a later start. Tests that need a known list overwrite ActiveDailyQuestIds, then call
 * GenerateQuestSlots and run a frame before they look up rows.
 */
#include "engagement/daily_quest_manager.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"

#include <algorithm>
#include <map>

#include "engagement/special_quest_trigger.h"
#include "quest_fixture.h"

namespace kavo::testing {
namespace {

using Profile = EventSavingSystem;

// Twelve quests in the five pools: two unique ones (not claimed yet) and ten others.
class DailyQuestsTest : public QuestTest {
 protected:
  // Pool takes a name, a count and a target, so Pool("piece", 2, 5) gives piece0 and piece1, each
  // complete at 5. The unique quests go in last, which lets a test reach first_set as
  // setQuests.back().
  void SetUp() override {
    QuestTest::SetUp();
    setQuests = Pool("set", 2, 1);
    setQuests.push_back(Quest("first_set", 1, true));
    levelQuests = Pool("level", 2, 1);
    pieceQuests = Pool("piece", 2, 5);
    packsQuests = Pool("pack", 2, 2);
    packsQuests.push_back(Quest("first_pack", 1, true));
    specialQuests = Pool("special", 2, 1);
  }
};

TEST_F(DailyQuestsTest, NewDayPutsUniqueQuestsFirstThenDrawsDistinctQuestsFromZero) {
  // Every ordinary counter starts at 9, so a reset to zero on being drawn can be told from a
  // counter left alone.
  for (const char* id : {"set0", "set1", "level0", "level1", "piece0", "piece1", "pack0", "pack1",
                         "special0", "special1"})
    PreferenceStore::SetInt(id, 9);
  PreferenceStore::SetInt("first_set", 3);  // unique quests keep what they counted

  // Seed 77 draws these three from the candidates (sets, levels, specials, packs, pieces),
  // after the unique quests.
  Random::Seed(77);
  OpenMenu();

  const auto active = Active();  // a copy
  // Two unique quests and three drawn ones make the five.
  ASSERT_EQ(active.size(), 5u);
  EXPECT_EQ(active[0], "first_set");
  EXPECT_EQ(active[1], "first_pack");
  EXPECT_EQ(std::vector<std::string>(active.begin() + 2, active.end()),
            (std::vector<std::string>{"piece1", "pack1", "piece0"}));
  // Starts at 2 because the first two entries are the unique quests, whose counters are not reset.
  for (std::size_t i = 2; i < 5; ++i)
    EXPECT_EQ(PreferenceStore::GetInt(active[i]), 0) << active[i];
  EXPECT_EQ(PreferenceStore::GetInt("first_set"), 3);
  EXPECT_EQ(PreferenceStore::GetInt("set0"), 9);  // not drawn: untouched
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2026-05-01");
  ASSERT_EQ(GameSession::Current().activeSlots.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(GameSession::Current().activeSlots[i]->id, active[i]);
}

TEST_F(DailyQuestsTest, TheDayHoldsEveryUniqueQuestOrFewerThanFiveWhenCandidatesRunOut) {
  struct Case {
    int unique, others;
    std::size_t want;
  };
  // Five is not an upper limit: six unique quests with ten others give seven entries, so at least
  // one other quest joins them. Three others alone give 3, a single unique quest gives 1, and
  // empty pools give an empty list.
  for (const Case c : {Case{6, 10, 7}, Case{0, 3, 3}, Case{1, 0, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.unique * 100 + c.others);
    // Resetting the stored date makes the next OpenMenu draw anew. With the date of the previous
    // case in place, it would restore that case's list.
    SessionProfile().LastQuestGenerationDate = "";
    setQuests = Pool("u" + std::to_string(c.unique), c.unique, 1, true);
    levelQuests = Pool("o" + std::to_string(c.others), c.others, 1);
    pieceQuests = packsQuests = specialQuests = {};
    auto manager = OpenMenu();
    EXPECT_EQ(Active().size(), c.want);
    CloseMenu(manager);
  }
}

TEST_F(DailyQuestsTest, SameDayRestoresTheListAndCountersAndAnEarlierClockKeepsThem) {
  auto manager = OpenMenu();
  const auto first = Active();
  manager->UpdatePieces();
  manager->UpdatePieces();
  std::map<std::string, int> counters;
  for (const auto& id : first)
    counters[id] = PreferenceStore::GetInt(id);
  CloseMenu(manager);

  // Step 0 reopens the menu on the same day, step 1 on the day before. The date goes back after
  // the check, so each step changes only what the next one sees.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    // Emptied so that the message looked for below can only come from this opening.
    Log::Clear();
    manager = OpenMenu();
    EXPECT_EQ(Active(), first);
    for (const auto& id : first)
      EXPECT_EQ(PreferenceStore::GetInt(id), counters[id]) << id;
    EXPECT_EQ(GameSession::Current().activeSlots.size(), first.size());
    if (step == 0) {
      EXPECT_TRUE(Log::Contains("Daily quests already generated today."));
    }
    CloseMenu(manager);
    AddDays(-1);  // the player sets the device a day back: nothing is drawn again
  }
  // The stored date stays at the later day; were it moved back with the clock, returning to 1 May
  // would count as a new day and draw again.
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2026-05-01");
}

TEST_F(DailyQuestsTest, NextDayDrawsAfreshAndEmptiesTheClaimedList) {
  SessionProfile().LastQuestGenerationDate = "not a date";  // unreadable: counts as no list yet
  auto manager = OpenMenu();
  EXPECT_EQ(Active().size(), 5u);
  // Entry 2 is the first one after the two unique quests, so an ordinary quest is the one claimed.
  SessionProfile().CompletedActiveQuestIds = {Active()[2]};
  for (const auto& id : Active())
    PreferenceStore::SetInt(id, 4);
  CloseMenu(manager);

  AddDays(1);
  manager = OpenMenu();
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2026-05-02");
  EXPECT_TRUE(SessionProfile().CompletedActiveQuestIds.empty());
  for (std::size_t i = 2; i < Active().size(); ++i)
    EXPECT_EQ(PreferenceStore::GetInt(Active()[i]), 0);
  // The unique quest was not claimed, so it is still in the list and keeps its 4, while the drawn
  // quests start from zero.
  EXPECT_EQ(PreferenceStore::GetInt("first_set"), 4);
}

TEST_F(DailyQuestsTest, EachPoolAdvancesOnlyItsActiveQuestsAndRowsFollow) {
  pieceQuests.push_back(Quest("piece_unique", 5, true));
  auto manager = OpenMenu();
  // Replaces the drawn list with a known one covering four pools. It leaves out piece_unique,
  // which is in the piece pool and would otherwise count along.
  SessionProfile().ActiveDailyQuestIds = {"piece0", "piece1", "pack0", "set0", "level0"};
  manager->GenerateQuestSlots();
  RunFrames(1);
  for (const char* id : {"piece0", "piece1", "piece_unique", "pack0", "set0", "level0"})
    PreferenceStore::SetInt(id, 0);

  manager->UpdatePieces();
  manager->UpdatePieces();
  manager->UpdatePacks();
  manager->UpdateSets();
  manager->UpdateLevels();
  EXPECT_EQ(PreferenceStore::GetInt("piece0"), 2);
  EXPECT_EQ(PreferenceStore::GetInt("piece1"), 2);
  EXPECT_EQ(PreferenceStore::GetInt("piece_unique"), 0);  // not active today
  EXPECT_EQ(PreferenceStore::GetInt("pack0"), 1);
  EXPECT_EQ(PreferenceStore::GetInt("set0"), 1);
  EXPECT_EQ(PreferenceStore::GetInt("level0"), 1);
  EXPECT_EQ(Row("piece0")->progressText->text, "2 / 5");
  EXPECT_EQ(Row("pack0")->progressText->text, "1 / 2");
  EXPECT_FALSE(Row("pack0")->claimButton->interactable);
  // One step completes set0, whose target is 1, while pack0 with 1 of 2 stays locked.
  EXPECT_EQ(Row("set0")->background->color, Row("set0")->readyColor);
}

TEST_F(DailyQuestsTest, ClaimingACompleteQuestGrantsOnceAndStaysClaimedAfterARestart) {
  auto manager = OpenMenu();
  SessionProfile().ActiveDailyQuestIds = {"piece0", "piece1"};
  manager->GenerateQuestSlots();
  RunFrames(1);
  PreferenceStore::SetInt("piece0", 6);
  manager->UpdatePieces();  // 7 of 5
  QuestSlot* row = Row("piece0");
  // The counter runs past the target to 7, but the row shows no more than 5.
  EXPECT_EQ(row->progressText->text, "5 / 5");
  EXPECT_EQ(row->background->color, row->readyColor);
  EXPECT_TRUE(row->claimButton->interactable);

  // An incomplete quest cannot be claimed, even by calling its listener directly.
  QuestSlot* open = Row("piece1");
  // Click respects the disabled button and returns false. InvokeListeners goes round that check,
  // so the claim handler has to test for completion itself.
  EXPECT_FALSE(open->claimButton->Click());
  open->claimButton->InvokeListeners();
  EXPECT_EQ(SessionProfile().Coins, 5);

  const auto before = SessionProfile().Coins;
  // The coins' save already holds the claim: a game killed right after it cannot pay twice.
  std::vector<std::string> claimedAtPayment{"(not paid)"};
  // The listener copies the claimed list at the moment the coins change, which proves the order:
  // the claim must be recorded before the payment. If the event never came, the "(not paid)" mark
  // would remain and fail the comparison.
  ScopedSubscription<> paid(GameSession::Current().OnCoinsUpdate,
                            [&] { claimedAtPayment = SessionProfile().CompletedActiveQuestIds; });
  EXPECT_TRUE(row->claimButton->Click());
  EXPECT_EQ(claimedAtPayment, std::vector<std::string>{"piece0"});
  EXPECT_EQ(SessionProfile().Coins, before + 10);
  EXPECT_EQ(row->progressText->text, "Done!");
  EXPECT_EQ(row->background->color, row->claimedColor);
  EXPECT_FALSE(row->claimButton->interactable);
  EXPECT_EQ(SessionProfile().CompletedActiveQuestIds, std::vector<std::string>{"piece0"});
  row->claimButton->InvokeListeners();  // a second claim grants nothing
  EXPECT_EQ(SessionProfile().Coins, before + 10);

  // The claim is in the save file: a restart the same day shows it claimed.
  CloseMenu(manager);
  // Reads the profile back from the save, so the checks below do not rest on what memory still
  // held.
  Profile::LoadAll();
  manager = OpenMenu();
  row = Row("piece0");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->progressText->text, "Done!");
  EXPECT_EQ(row->background->color, row->claimedColor);
  EXPECT_FALSE(row->claimButton->interactable);
  row->claimButton->InvokeListeners();
  EXPECT_EQ(SessionProfile().Coins, before + 10);
}

TEST_F(DailyQuestsTest, AUniqueQuestClaimedOnceNeverReturns) {
  auto manager = OpenMenu();
  PreferenceStore::SetInt("first_set", 1);
  // The rows are built again because the counter was written directly to the store, without an
  // Update call to refresh them.
  manager->GenerateQuestSlots();
  RunFrames(1);
  ASSERT_TRUE(Row("first_set")->claimButton->Click());
  EXPECT_EQ(SessionProfile().CompletedUniqueQuestIds, std::vector<std::string>{"first_set"});
  CloseMenu(manager);
  for (int day = 0; day < 3; ++day) {
    AddDays(1);
    manager = OpenMenu();
    // The place of the claimed quest is filled: first_pack and four drawn quests make five.
    EXPECT_EQ(Active().size(), 5u);
    EXPECT_EQ(std::count(Active().begin(), Active().end(), "first_set"), 0);
    EXPECT_EQ(Active()[0], "first_pack");
    CloseMenu(manager);
  }
}

TEST_F(DailyQuestsTest, ASpecialQuestIsCompletedByItsIdWithACounterOfExactlyOne) {
  auto manager = OpenMenu();
  SessionProfile().ActiveDailyQuestIds = {"special0", "set0"};
  manager->GenerateQuestSlots();
  RunFrames(1);
  PreferenceStore::SetInt("special0", 41);
  manager->UpdateSpecial("special0");
  // The counter is set to 1, not raised: 41 does not become 42.
  EXPECT_EQ(PreferenceStore::GetInt("special0"), 1);
  EXPECT_TRUE(Row("special0")->claimButton->interactable);
  manager->UpdateSpecial("special1");  // not active today: nothing
  EXPECT_NE(PreferenceStore::GetInt("special1"), 1);

  // A panel that completes a special quest when it is shown.
  PreferenceStore::SetInt("set0", 0);
  Row("set0")->targetValue = 1;
  auto panel = GameObject::Create("Panel");
  // The panel is inactive while the trigger is added, so questId is in place before the trigger
  // first runs.
  panel->SetActive(false);
  panel->AddComponent<SpecialQuestTrigger>()->questId = "set0";
  EXPECT_EQ(PreferenceStore::GetInt("set0"), 0);
  panel->SetActive(true);
  // The quest is found by its id alone; set0 belongs to the set pool, not the special one.
  EXPECT_EQ(PreferenceStore::GetInt("set0"), 1);
  EXPECT_EQ(Row("set0")->progressText->text, "1 / 1");
}

TEST_F(DailyQuestsTest, ProgressWithoutAManagerIsSkippedAndTheMenusManagerCarriesOn) {
  EXPECT_EQ(DailyQuestManager::Instance(), nullptr);
  auto manager = OpenMenu();
  SessionProfile().ActiveDailyQuestIds = {"piece0"};
  PreferenceStore::SetInt("piece0", 0);
  CloseMenu(manager);
  // The menu is gone (the build scene is on): placed pieces still count, with no row to draw.
  ASSERT_NE(DailyQuestManager::Instance(), nullptr);
  DailyQuestManager::Instance()->UpdatePieces();
  EXPECT_EQ(PreferenceStore::GetInt("piece0"), 1);
  // A menu loaded again registers its own manager.
  manager = OpenMenu();
  // The new menu's manager must replace the one that served while no menu was open, or progress
  // would go to a manager without these rows.
  EXPECT_EQ(DailyQuestManager::Instance(), manager.Get());
}

TEST_F(DailyQuestsTest, UniqueExtraButtonOpensItsObjectAndIgnoresAMissingOne) {
  auto target = GameObject::Create("Shop");
  target->SetActive(false);
  // The button and its settings go on the pool's quest before the menu opens, and the row built
  // from it has them.
  Handle<QuestSlot> unique = setQuests.back();
  unique->uniqueButton = GameObject::Create("Go", &unique->gameObject())->AddComponent<Button>();
  unique->uniqueTag = "shop";
  unique->uniqueObjIndex = 0;
  auto manager = OpenMenu();
  manager->uniqueObjects = {target};
  ASSERT_TRUE(Row("first_set")->uniqueButton->Click());
  EXPECT_TRUE(target->ActiveSelf());
  // Index 3 lies outside the list of one object. The click still goes through, and a warning
  // naming the quest is logged.
  Row("first_set")->uniqueObjIndex = 3;
  EXPECT_TRUE(Row("first_set")->uniqueButton->Click());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "first_set"));
}

TEST_F(DailyQuestsTest, TitlesFollowTheLanguageAndShuffleOfOneDrawsNothing) {
  // Set before the menu opens, since the titles are checked as the rows are first built.
  GameSession::Current().options.Language = 4;
  OpenMenu();
  EXPECT_EQ(Row("first_set")->titleText->text, "first_set#4");

  Random::Seed(5);
  // Notes the first number that seed 5 gives. After reseeding, the same number must still come
  // next once both shuffles are done, so lists of one or no items use up no random numbers and
  // leave seeded draws unchanged.
  const int next = Random::Range(0, 1000);
  Random::Seed(5);
  std::vector<int> one{7}, none;
  DailyQuestManager::Shuffle(one);
  DailyQuestManager::Shuffle(none);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(Random::Range(0, 1000), next);
}

}  // namespace
}  // namespace kavo::testing

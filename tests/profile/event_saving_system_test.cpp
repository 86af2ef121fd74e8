/*
 * Exercises the player profile from memory to disk and back: first start, loading, guarded balance
 * changes, experience, resets, damaged files and a process killed in the middle of saving. Tests
 * usually prepare either the session profile or the save file, call one profile operation, and
 * then compare both the memory and the decoded file. The two sides are separate: a value assigned
 * in memory reaches the disk only with the next save, and a load replaces what memory held. The
 * session state is shared through global accessors, so tests that do not load a file of their own
 * first reset it.
 */
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "building/brick_progress_manager.h"
#include "engagement/daily_quest_manager.h"
#include "platform/file_flusher.h"
#include "platform/log.h"
#include "profile/game_data_fixture.h"
#include "profile/saving.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class ProfileTest : public testing::GameDataTest {
 protected:
  std::string SaveFile() const { return folder_.File("GameData1.dat"); }
  // Decodes the save file as it is on disk.
  bool ReadSaveFile(Saving& out) const {
    std::vector<std::uint8_t> bytes;
    std::string error;
    return Files::ReadAllBytes(SaveFile(), bytes) && Saving::Decode(bytes, out, error);
  }
  // Puts a hand-made profile on disk, including values the game itself would refuse. A failed
  // ASSERT here leaves only this helper, not the calling test, which then goes on with whatever
  // file exists.
  void WriteSaveFile(const Saving& s) const {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(s.Encode(bytes, error)) << error;
    ASSERT_TRUE(Files::WriteAllBytes(SaveFile(), bytes));
  }
  static void ExpectNewGameValues() {
    EXPECT_EQ(SessionProfile().Coins, 5);
    EXPECT_EQ(SessionProfile().Packs, 1);
    EXPECT_EQ(SessionProfile().AutoBuildPieces, 25);
    // The size is asserted before element 0 is read, because indexing an empty list would be
    // undefined.
    ASSERT_EQ(SessionProfile().UnlockedSetList.size(), 100u);
    EXPECT_TRUE(SessionProfile().UnlockedSetList[0]);
    EXPECT_EQ(std::count(SessionProfile().UnlockedSetList.begin(),
                         SessionProfile().UnlockedSetList.end(), true),
              1);
    EXPECT_EQ(SessionProfile().GamePassLevel, 0);
    EXPECT_EQ(SessionProfile().GamePassExpNow, 0);
    EXPECT_EQ(SessionProfile().GamePassExpNeeded, 100);
    EXPECT_EQ(SessionProfile().LastVisitDate, "0001-01-01");
    EXPECT_EQ(SessionProfile().LastClaimedRewardDate, "");
    EXPECT_EQ(SessionProfile().VisitDayIndex, 0);
    EXPECT_EQ(SessionProfile().WeeklyRewardIndex, 0);
  }
  // Changes memory only; a test that wants these values on disk has to save afterwards.
  static void FillQuestState() {
    SessionProfile().ActiveDailyQuestIds = {"q1", "q2"};
    SessionProfile().CompletedActiveQuestIds = {"q1"};
    SessionProfile().CompletedUniqueQuestIds = {"u1"};
    SessionProfile().LastQuestGenerationDate = "2024-05-01";
    SessionProfile().PromoClaimed = true;
  }
};

TEST_F(ProfileTest, FirstStartWithoutAFileWritesANewGame) {
  // A selection left over from earlier play, so that the check for 0 below proves the new game
  // resets it.
  PreferenceStore::SetInt(BrickCatalog::SelectedSetKey, 3);
  Profile::LoadAll();
  ExpectNewGameValues();
  EXPECT_EQ(PreferenceStore::GetInt(BrickCatalog::SelectedSetKey), 0);
  EXPECT_TRUE(Log::Contains("Разблокированные индексы: 0 "));
  Saving onDisk;
  ASSERT_TRUE(ReadSaveFile(onDisk));
  EXPECT_EQ(onDisk._Coins, 5);
  EXPECT_EQ(onDisk._LastVisitDate, "0001-01-01");
  EXPECT_EQ(Profile::SavePath(), folder_.Path() + "/GameData1.dat");
}

TEST_F(ProfileTest, SaveAndLoadRoundTripEveryField) {
  Profile::DeleteAll();
  SessionProfile().Coins = 120;
  SessionProfile().GamePassLevel = 3;
  SessionProfile().GamePassExpNow = 40;
  SessionProfile().UnlockedSetList[7] = true;
  SessionProfile().LastVisitDate = "2024-05-02";
  SessionProfile().VisitDayIndex = 2;
  SessionProfile().WeeklyRewardIndex = 1;
  SessionProfile().LastClaimedRewardDate = "2024-05-01";
  FillQuestState();
  Profile::SaveAll();
  // Without this wipe the checks below would pass on the values still in memory, even if the load
  // did nothing.
  SessionProfile() = {};  // a fresh run
  Profile::LoadAll();
  EXPECT_EQ(SessionProfile().Coins, 120);
  EXPECT_EQ(SessionProfile().GamePassLevel, 3);
  EXPECT_EQ(SessionProfile().GamePassExpNow, 40);
  EXPECT_TRUE(Profile::IsSetUnlocked(7));
  EXPECT_EQ(SessionProfile().LastVisitDate, "2024-05-02");
  EXPECT_EQ(SessionProfile().VisitDayIndex, 2);
  EXPECT_EQ(SessionProfile().WeeklyRewardIndex, 1);
  EXPECT_EQ(SessionProfile().LastClaimedRewardDate, "2024-05-01");
  EXPECT_EQ(SessionProfile().ActiveDailyQuestIds, (std::vector<std::string>{"q1", "q2"}));
  EXPECT_EQ(SessionProfile().CompletedUniqueQuestIds, (std::vector<std::string>{"u1"}));
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2024-05-01");
  EXPECT_TRUE(SessionProfile().PromoClaimed);
  EXPECT_TRUE(Log::Contains("Разблокированные индексы: 0 7 "));
}

TEST_F(ProfileTest, CounterUpdatesAreGuardedAtZeroAndAtTheTop) {
  // Lets one loop drive three counters. The field and event pointers are taken before the reset in
  // the test body, so they stay valid only while the session keeps the same profile and event
  // objects.
  struct Case {
    const char* name;
    bool (*update)(std::int32_t);
    std::int32_t* field;
    Event<>* event;
    const char* logPrefix;
  };
  const Case cases[] = {
      {"coins", &Profile::UpdateCoins, &SessionProfile().Coins,
       &GameSession::Current().OnCoinsUpdate, "Coins Update:"},
      {"packs", &Profile::UpdatePacks, &SessionProfile().Packs,
       &GameSession::Current().OnPacksUpdate, "Packs Update:"},
      {"pieces", &Profile::UpdatesAutoBuildPieces, &SessionProfile().AutoBuildPieces,
       &GameSession::Current().OnAutoBuildPiecesUpdate, "AutoBuildPieces Update:"},
  };
  Profile::DeleteAll();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int raised = 0;
    ScopedSubscription<> sub(*c.event, [&] { ++raised; });
    Saving onDisk;

    *c.field = 7;
    Log::Clear();
    // 7 - 10 would go below 0. The refusal has no side effects: no event, no log entry and no
    // changed balance.
    EXPECT_FALSE(c.update(-10));
    EXPECT_EQ(*c.field, 7);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(Log::Entries().empty());

    *c.field = 10;
    // Spending exactly the whole balance is allowed, as the limit is below 0 and not 0 itself.
    EXPECT_TRUE(c.update(-10));
    EXPECT_EQ(*c.field, 0);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Log::Contains(std::string(c.logPrefix) + "0"));
    ASSERT_TRUE(ReadSaveFile(onDisk));
    // All three balances are compared for each counter, since one update saves the whole profile
    // and must not disturb the other two.
    EXPECT_EQ(onDisk._Coins, SessionProfile().Coins);
    EXPECT_EQ(onDisk._Packs, SessionProfile().Packs);
    EXPECT_EQ(onDisk._AutoBuildPieces, SessionProfile().AutoBuildPieces);

    // A change of 0 counts as accepted and still raises the event.
    EXPECT_TRUE(c.update(0));
    EXPECT_EQ(raised, 2);

    // A sum past the 32-bit range is refused rather than wrapped.
    *c.field = 2147483600;
    EXPECT_FALSE(c.update(100));
    EXPECT_EQ(*c.field, 2147483600);
    EXPECT_TRUE(c.update(47));
    EXPECT_EQ(*c.field, 2147483647);
    *c.field = 0;
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies. From 0 the sum is still in range, so it is refused for going
    // below 0.
    EXPECT_FALSE(c.update(-2147483647 - 1));
  }
}

// A stored balance out of range is mended when the file loads (with a warning naming the file),
// and a gain to a balance that is below 0 anyway still applies: only a spending that would go
// below 0 is refused.
TEST_F(ProfileTest, OutOfRangeStoredCountersAreMendedOnLoadAndNeverSwallowAGain) {
  // The change is applied to the mended balance, not the stored one: -50 becomes 0 on load, so +25
  // gives 25 and not -25, and -1 is refused.
  const struct {
    std::int32_t stored, change;
    bool accepted;
    std::int32_t result;
  } cases[] = {
      {-50, 25, true, 25}, {-50, 0, true, 0}, {-50, -1, false, 0}, {7, -10, false, 7},
      {10, -10, true, 0},  {0, 5, true, 5},   {-1, 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.change));
    Saving s;
    s._Coins = c.stored;
    s._Packs = c.stored;
    s._AutoBuildPieces = c.stored;
    WriteSaveFile(s);
    Log::Clear();
    Profile::LoadAll();
    if (c.stored < 0) {
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, Profile::SavePath()));
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, "_Coins " + std::to_string(c.stored) + " -> 0"));
    } else {
      EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
    }
    EXPECT_EQ(Profile::UpdateCoins(c.change), c.accepted);
    EXPECT_EQ(Profile::UpdatePacks(c.change), c.accepted);
    EXPECT_EQ(Profile::UpdatesAutoBuildPieces(c.change), c.accepted);
    EXPECT_EQ(SessionProfile().Coins, c.result);
    EXPECT_EQ(SessionProfile().Packs, c.result);
    EXPECT_EQ(SessionProfile().AutoBuildPieces, c.result);
  }

  // A balance below 0 set in memory (not from a file): a gain applies, a spending is refused.
  SessionProfile().Coins = -50;
  // The result, -50 + 30 = -20, is still below 0 and is accepted all the same: the sign of the
  // change decides, not the sum alone.
  EXPECT_TRUE(Profile::UpdateCoins(30)) << "the completion coins arrive";
  EXPECT_EQ(SessionProfile().Coins, -20);
  EXPECT_FALSE(Profile::UpdateCoins(-1));
  EXPECT_EQ(SessionProfile().Coins, -20);

  // The game pass: experience per level 0 or below, and experience below 0.
  for (std::int32_t needed : {0, -5}) {
    // Three fields are out of range at once. The load sets them to 100, 0 and 0, after which a
    // gain of 130 fills one level of 100 and leaves 30.
    Saving s;
    s._GamePassExpNeeded = needed;
    s._GamePassExpNow = -30;
    s._VisitDayIndex = 9;
    WriteSaveFile(s);
    Log::Clear();
    Profile::LoadAll();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                              "_GamePassExpNeeded " + std::to_string(needed) + " -> 100"));
    EXPECT_EQ(SessionProfile().GamePassExpNeeded, 100);
    EXPECT_EQ(SessionProfile().GamePassExpNow, 0);
    EXPECT_EQ(SessionProfile().VisitDayIndex, 0);
    EXPECT_TRUE(Profile::UpdateGamePassExperience(130));
    EXPECT_EQ(SessionProfile().GamePassLevel, 1) << "the pass levels up again";
    EXPECT_EQ(SessionProfile().GamePassExpNow, 30);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
    Saving onDisk;
    ASSERT_TRUE(ReadSaveFile(onDisk));
    // The file still held the bad value until the experience gain saved the profile.
    EXPECT_EQ(onDisk._GamePassExpNeeded, 100) << "the mended value is saved with the next change";
  }
}

TEST_F(ProfileTest, NewGameKeepsQuestsAndPromoWhileFullResetClearsThem) {
  Profile::DeleteAll();
  FillQuestState();
  SessionProfile().Coins = 99;
  SessionProfile().UnlockedSetList[5] = true;
  PreferenceStore::SetInt(BrickCatalog::SelectedSetKey, 4);
  // The selected set lives both in the session and in the preferences, and the new game has to
  // reset the two together.
  GameSession::Current().build.SelectedId = 4;

  Profile::NewGame();
  ExpectNewGameValues();
  EXPECT_EQ(GameSession::Current().build.SelectedId, 0);
  EXPECT_EQ(PreferenceStore::GetInt(BrickCatalog::SelectedSetKey, -1), 0);
  EXPECT_EQ(SessionProfile().ActiveDailyQuestIds.size(), 2u);
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "2024-05-01");
  EXPECT_TRUE(SessionProfile().PromoClaimed);

  // Runs on the state the new game left behind, where quests and promo are still filled, so the
  // empty values below are the work of this call.
  Profile::DeleteAll();
  ExpectNewGameValues();
  EXPECT_TRUE(SessionProfile().ActiveDailyQuestIds.empty());
  EXPECT_TRUE(SessionProfile().CompletedActiveQuestIds.empty());
  EXPECT_TRUE(SessionProfile().CompletedUniqueQuestIds.empty());
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "");
  EXPECT_FALSE(SessionProfile().PromoClaimed);
  Saving onDisk;
  ASSERT_TRUE(ReadSaveFile(onDisk));
  EXPECT_FALSE(onDisk._PromoClaimed);
}

TEST_F(ProfileTest, NullMembersAndAShortUnlockArrayLoadSafely) {
  Saving s;
  s._GamePassLevel = 2;
  // Three flags instead of the usual 100, with set 0 locked, to show that a short but non-empty
  // list is taken as it is and not replaced by a new game's list.
  s._UnlockedSetList = std::vector<bool>{false, false, true};
  s._LastVisitDate = std::nullopt;
  s._LastQuestGenerationDate = std::nullopt;  // id arrays stay null too
  WriteSaveFile(s);
  Profile::LoadAll();
  EXPECT_EQ(SessionProfile().GamePassLevel, 2);
  EXPECT_TRUE(SessionProfile().ActiveDailyQuestIds.empty());
  EXPECT_TRUE(SessionProfile().CompletedActiveQuestIds.empty());
  EXPECT_TRUE(SessionProfile().CompletedUniqueQuestIds.empty());
  EXPECT_EQ(SessionProfile().LastQuestGenerationDate, "");
  EXPECT_EQ(SessionProfile().LastVisitDate, "");
  EXPECT_EQ(SessionProfile().UnlockedSetList.size(), 3u);  // kept as stored
  EXPECT_TRUE(Log::Contains("Разблокированные индексы: 2 "));

  EXPECT_TRUE(Profile::IsSetUnlocked(2));
  // Index 50 is a valid set but lies past the three stored flags: it reads as locked and logs no
  // error. Unlocking it then grows the list to 100.
  EXPECT_FALSE(Profile::IsSetUnlocked(50));
  EXPECT_TRUE(Profile::SetSetUnlocked(50, true));
  EXPECT_EQ(SessionProfile().UnlockedSetList.size(), 100u);
  EXPECT_TRUE(Profile::IsSetUnlocked(50));

  Log::Clear();
  // Valid indices run from 0 to 99. Each of these three calls logs one error, and the refused
  // write must not grow the list.
  EXPECT_FALSE(Profile::IsSetUnlocked(100));
  EXPECT_FALSE(Profile::IsSetUnlocked(-1));
  EXPECT_FALSE(Profile::SetSetUnlocked(100, true));
  EXPECT_EQ(Log::Count(LogLevel::Error), 3u);
  EXPECT_EQ(SessionProfile().UnlockedSetList.size(), 100u);

  SessionProfile().UnlockedSetList.clear();  // a missing array reads as nothing unlocked
  Profile::LogUnlockedIndices();
  EXPECT_TRUE(Log::Contains("Нет разблокированных индексов."));
}

// A file whose unlock list is null or empty would leave nothing to show or build: it reads as a
// new game's list.
TEST_F(ProfileTest, ANullOrEmptyUnlockListReadsAsANewGamesList) {
  // The first entry holds no list at all, the second holds a list with no elements. They are
  // different states in the file but must load alike.
  for (const auto& flags :
       {std::optional<std::vector<bool>>(), std::optional(std::vector<bool>())}) {
    Saving s;
    s._Coins = 12;
    s._UnlockedSetList = flags;
    WriteSaveFile(s);
    Profile::LoadAll();
    EXPECT_EQ(SessionProfile().Coins, 12);
    EXPECT_EQ(SessionProfile().UnlockedSetList, Profile::NewUnlockedSetList());
    EXPECT_TRUE(Profile::IsSetUnlocked(0));
  }
}

TEST_F(ProfileTest, DamagedSaveFileIsKeptAsideAndANewGameStarts) {
  Profile::DeleteAll();
  SessionProfile().Coins = 77;
  Profile::SaveAll();
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(Files::ReadAllBytes(SaveFile(), good));
  // Three kinds of damage: a real save cut in half, bytes that were never a save, and a file of
  // length 0. The empty file must count as damaged too, not as a missing one.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),  // truncated
      {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
      {},
  };
  int n = 0;
  for (const auto& bytes : damaged) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Files::WriteAllBytes(SaveFile(), bytes));
    // A value found in neither the damaged file nor a new game, so leftovers in memory would show
    // up as 1234 instead of 5.
    SessionProfile().Coins = 1234;
    Log::Clear();
    Profile::LoadAll();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "❌ Файл сохранения повреждён"));
    ExpectNewGameValues();
    std::vector<std::uint8_t> aside;
    // The counter is raised before use, so the three rounds expect the suffixes 1, 2 and 3. Each
    // damaged file gets a name of its own, with its bytes unchanged.
    ASSERT_TRUE(Files::ReadAllBytes(SaveFile() + ".damaged-" + std::to_string(++n), aside));
    EXPECT_EQ(aside, bytes);
    Saving fresh;
    ASSERT_TRUE(ReadSaveFile(fresh));
    EXPECT_EQ(fresh._Coins, 5);
  }
}

TEST_F(ProfileTest, FailedSaveIsLoggedAndKeepsThePreviousFile) {
  Profile::DeleteAll();
  // Matches on part of the path, so a write to a neighbouring file whose name extends the save
  // file's name fails as well.
  Files::SetWriteFaultForTests(
      [](const std::string& path) { return path.find("GameData1.dat") != std::string::npos; });
  SessionProfile().Coins = 5;
  Log::Clear();
  // The return value tells whether the change was accepted, not whether it was saved: memory moves
  // to 15 while the file keeps 5.
  EXPECT_TRUE(Profile::UpdateCoins(10));
  EXPECT_EQ(SessionProfile().Coins, 15);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "❌ Профиль не сохранён"));
  // The fault is set for the whole process, so it has to be removed or later writes to this file
  // would fail too.
  Files::SetWriteFaultForTests({});
  Saving onDisk;
  ASSERT_TRUE(ReadSaveFile(onDisk));
  EXPECT_EQ(onDisk._Coins, 5);
}

TEST_F(ProfileTest, ExperienceRaisesLevelsAndKeepsTheRemainder) {
  struct Case {
    int level, exp, add;
    int wantLevel, wantExp;
    int questSteps;  // the level quest advances once per gain that crosses a level
  };
  // In the second row 50 + 260 = 310 gives three levels of 100 and a rest of 10, so level 2
  // becomes 5, yet the quest advances by one step. In the last row 20 - 50 stays at -30: a loss
  // takes no level away.
  const Case cases[] = {
      {0, 90, 30, 1, 20, 1}, {2, 50, 260, 5, 10, 1},  {0, 0, 10, 0, 10, 0},
      {0, 0, 100, 1, 0, 1},  {1, 20, -50, 1, -30, 0},
  };
  Profile::DeleteAll();
  auto questObject = GameObject::Create("Quests");
  auto quests = questObject->AddComponent<DailyQuestManager>();
  quests->levelQuests = {QuestTemplate("level_quest"), QuestTemplate("idle_quest")};
  SessionProfile().ActiveDailyQuestIds = {"level_quest"};
  int raised = 0;
  ScopedSubscription<> sub(GameSession::Current().OnGamePassUpdate, [&] { ++raised; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.add);
    SessionProfile().GamePassLevel = c.level;
    SessionProfile().GamePassExpNow = c.exp;
    const int before = raised;
    // Quest progress is stored in the preferences under the quest's id. It goes back to 0 for each
    // row so that the steps of earlier rows do not add up.
    PreferenceStore::SetInt("level_quest", 0);
    Log::Clear();
    EXPECT_TRUE(Profile::UpdateGamePassExperience(c.add));
    EXPECT_EQ(SessionProfile().GamePassLevel, c.wantLevel);
    EXPECT_EQ(SessionProfile().GamePassExpNow, c.wantExp);
    EXPECT_EQ(raised, before + 1);
    EXPECT_EQ(PreferenceStore::GetInt("level_quest", 0), c.questSteps);
    EXPECT_FALSE(PreferenceStore::HasKey("idle_quest"));  // not active today
    EXPECT_TRUE(
        Log::Contains("[GamePass] +" + std::to_string(c.add) + " experience, 100 per level"));
    Saving onDisk;
    ASSERT_TRUE(ReadSaveFile(onDisk));
    EXPECT_EQ(onDisk._GamePassLevel, c.wantLevel);
    EXPECT_EQ(onDisk._GamePassExpNow, c.wantExp);
  }
  // A loaded profile with no experience per level cannot divide: logged, no level change.
  SessionProfile().GamePassExpNeeded = 0;
  SessionProfile().GamePassLevel = 1;
  // The call still reports success, although the level stays at 1 because there is no amount to
  // divide by.
  EXPECT_TRUE(Profile::UpdateGamePassExperience(500));
  EXPECT_EQ(SessionProfile().GamePassLevel, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "GamePassExpNeeded"));
}

TEST_F(ProfileTest, LevelOperationsOnlySave) {
  Profile::DeleteAll();
  SessionProfile().Coins = 42;  // changed without a save
  // The unsaved 42 reaching the file shows that the call writes the whole profile. The level
  // number passed in does not touch the game pass level, as the last check confirms.
  Profile::OpenNextLevel(7);
  Saving onDisk;
  ASSERT_TRUE(ReadSaveFile(onDisk));
  EXPECT_EQ(onDisk._Coins, 42);
  SessionProfile().Coins = 43;
  Profile::SetSelectedLevel(3);
  ASSERT_TRUE(ReadSaveFile(onDisk));
  EXPECT_EQ(onDisk._Coins, 43);
  EXPECT_EQ(SessionProfile().GamePassLevel, 0);
}

TEST_F(ProfileTest, ComponentStartLoadsSurvivesLoadsAndRemovesTheOtherCopy) {
  Saving s;
  s._GamePassLevel = -1;  // a stored profile that is not a real one yet
  s._Coins = 50;
  WriteSaveFile(s);
  auto first = GameObject::Create("SaveSystem");
  first->AddComponent<EventSavingSystem>();
  // Loading happens when the component starts, so nothing is read before this frame runs. The
  // stored level of -1 makes it begin a new game, which turns the 50 stored coins into 5.
  RunFrames(1);
  ExpectNewGameValues();
  EXPECT_EQ(first->GetComponent<EventSavingSystem>()->sameObjects.Get(), first.Get());

  SceneManager::LoadScene(1);
  RunFrames(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(SessionProfile().Coins, 5);

  // The scene brings a second profile object: the lookup finds the first one, which goes.
  SessionProfile().Coins = 9;
  // The second copy loads the file when it starts, so the 9 has to be on disk by then or it would
  // be replaced by the older 5.
  Profile::SaveAll();
  auto second = GameObject::Create("SaveSystem");
  second->AddComponent<EventSavingSystem>();
  RunFrames(2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(SessionProfile().Coins, 9);
}

// A child process places bricks and earns coins in a loop and is killed at 50 random moments;
// each new child goes on from what the files hold, as a restarted game would. Whatever moment
// the kill lands on, both files read back whole, and the progress on disk never goes back and
// is never behind the last brick the child had finished saving (only the brick in flight may
// be missing).
TEST_F(ProfileTest, KilledDuringABurstOfSavesLeavesReadableFilesAndLosesNoFinishedBrick) {
  Profile::DeleteAll();
  auto set = MakeSet(2, "Burst");
  BrickProgressManager::Save(set, 0, 0);
  // A fork copies only the calling thread, so work or a lock held by another thread at that moment
  // would stay unfinished in the child.
  FileFlusher::Wait();  // the flusher is idle before every fork
  // The fixed seed repeats the same delays on each run, though scheduling still varies where the
  // kills land.
  std::mt19937 random(12345);
  int lastOnDisk = 0, lastCoins = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    // The pipe carries the index of each brick from the child once its save has returned, which is
    // how the parent knows what must be on disk.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      // The child loops until it is killed or a write fails. It must not return into the test
      // framework, which would run the rest of the test a second time, hence the direct exit.
      Profile::LoadAll();
      std::int32_t piece = 0, spawn = 0;
      BrickProgressManager::Load(set, piece, spawn);
      for (std::int32_t i = piece + 1;; ++i) {
        // The order matters to the checks below: coin, then brick, then report. A kill between two
        // steps can leave the coins ahead of the bricks, or the brick ahead of the report, but not
        // the reverse.
        Profile::UpdateCoins(1);
        BrickProgressManager::Save(set, i, i);
        if (::write(report[1], &i, sizeof i) != sizeof i)
          ::_exit(1);
      }
    }
    ::close(report[1]);
    // The kill lands while the child saves: once it has finished its first brick (however long
    // a loaded machine takes to start it), within the next 10 ms.
    std::int32_t finished = lastOnDisk, value = 0;
    // Blocks until the first report arrives. The parent has closed its own write end, so if the
    // child dies early the read ends instead of waiting forever, and the previous round's index
    // stands.
    if (::read(report[0], &value, sizeof value) == sizeof value)
      finished = value;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child was saving when it was killed";
    // Reports written before the kill are still in the pipe. Reading to the end leaves the last
    // finished index; the loop stops because no write end is open any more.
    while (::read(report[0], &value, sizeof value) == sizeof value)
      finished = value;
    ::close(report[0]);

    Saving onDisk;
    EXPECT_TRUE(ReadSaveFile(onDisk));
    std::string problem;
    BrickSetSaveData data;
    ASSERT_TRUE(BrickSetSaveData::FromJson(ReadText(ProgressFile(2)), data, problem)) << problem;
    EXPECT_EQ(data.id, "2");
    EXPECT_EQ(data.currentPieces, data.currentSpawnIndex);
    EXPECT_GE(data.currentPieceIndex, lastOnDisk) << "progress went back";
    EXPECT_GE(data.currentPieceIndex, finished) << "a finished brick was lost";
    // One more than reported is possible: with 12 reported, a kill after brick 13 was saved but
    // before its report leaves 13 on disk.
    EXPECT_LE(data.currentPieceIndex, finished + 1);
    // A coin is saved before each brick: never fewer coins than bricks, and never fewer than
    // before.
    EXPECT_GE(onDisk._Coins - 5, data.currentPieceIndex);
    EXPECT_GE(onDisk._Coins, lastCoins) << "coins went back";
    lastOnDisk = data.currentPieceIndex;
    lastCoins = onDisk._Coins;
  }
  // Each round waits for at least one finished brick before the kill, and each child continues
  // from the last, so 50 rounds give an index of 50 or more.
  EXPECT_GE(lastOnDisk, 50) << "every child placed a brick";
}

}  // namespace
}  // namespace kavo

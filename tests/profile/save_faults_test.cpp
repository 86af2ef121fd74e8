// Every save path of the game through a failing write, rename or flush: the old file stays
// whole, what the game holds is not undone by a reload, the player is told, and the next
// successful save writes the current state.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/brick_progress_manager.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/preference_store.h"
#include "platform/services/file_notification_service.h"
#include "profile/game_data_fixture.h"
#include "profile/saving.h"
#include "profile/session_profile.h"
#include "shell/save_notice.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

// Declared ahead because SaveCase's function pointers take the fixture by reference, while the
// fixture takes SaveCase as its test parameter.
struct SaveFaultTest;

// One way the game saves: the file it writes, what it changes and how to read the state back.
struct SaveCase {
  const char* name;
  // The store's state as the game holds it, read back through the store's own load.
  std::string (*memory)(SaveFaultTest&);
  // The same state as the file on disk holds it ("" when there is no file).
  std::string (*disk)(SaveFaultTest&);
  // Makes the change and saves it. The first matching file step after the fault is armed has to
  // belong to this save.
  void (*act)(SaveFaultTest&);
  // The file's full path, which is also the key under which PendingSaves tracks a failed save.
  std::string (*path)(SaveFaultTest&);
};

// The file step to break and the errno value it reports.
struct Fault {
  FileStep step;
  int error;
};

// A struct whose using-declarations make the base fixture's helpers public, because the case
// tables reach them from lambdas and free functions outside the class.
struct SaveFaultTest : testing::GameDataTest,
                       ::testing::WithParamInterface<std::tuple<SaveCase, Fault>> {
  using GameDataTest::folder_;
  using GameDataTest::MakeSet;
  using GameDataTest::MakeSetWithModel;
  using GameDataTest::ProgressFile;
  using GameDataTest::ReadText;

  // Gives each store a known first state, so a failed save has an old file to keep: a new profile,
  // progress at 2 and 2, k = 1 and one reminder. The final Wait lets the background flushes
  // finish; a late one could otherwise use up the fault meant for the test.
  void SetUp() override {
    GameDataTest::SetUp();
    set = MakeSet(3, "Faults");
    notifications = std::make_shared<FileNotificationService>(folder_.Path());
    notifications->RegisterChannel(
        {"default_channel", "Reminders", "", NotificationImportance::Default});
    // Every store has a file before the failing save.
    Profile::NewGame();
    BrickProgressManager::Save(set, 2, 2);
    PreferenceStore::SetInt("k", 1);
    PreferenceStore::Save();
    notifications->Schedule(Reminder());
    FileFlusher::Wait();
  }
  // The fire time is a fixed day number, so it does not depend on the clock. SetUp schedules one
  // reminder and the test case an equal one, which must count as a second entry for the change to
  // be seen.
  static LocalNotification Reminder() {
    LocalNotification n;
    n.title = "Build";
    n.channel = "default_channel";
    n.fireTime = std::chrono::local_seconds{std::chrono::hours{24 * 20000}};
    return n;
  }

  // Decodes the file into a local Saving, leaving the running profile untouched. A damaged file
  // gives a text starting with "unreadable", which the test looks for before it begins.
  std::string ProfileOnDisk() const {
    std::vector<std::uint8_t> bytes;
    std::string error;
    Saving s;
    if (!Files::ReadAllBytes(folder_.File("GameData1.dat"), bytes))
      return "";
    if (!Saving::Decode(bytes, s, error))
      return "unreadable: " + error;
    // A missing list gives -1, so it cannot be mistaken for a list with no set unlocked.
    return Summary(s._Coins, s._Packs, s._AutoBuildPieces, s._GamePassLevel, s._GamePassExpNow,
                   s._UnlockedSetList ? Unlocked(*s._UnlockedSetList) : -1);
  }
  // Reloads before reading. After a failed save the file still holds the old values, so LoadAll
  // has to return the unsaved state for the change to survive here.
  static std::string ProfileInMemory() {
    Profile::LoadAll();
    return Summary(SessionProfile().Coins, SessionProfile().Packs, SessionProfile().AutoBuildPieces,
                   SessionProfile().GamePassLevel, SessionProfile().GamePassExpNow,
                   Unlocked(SessionProfile().UnlockedSetList));
  }
  static int Unlocked(const std::vector<bool>& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
  }
  // Joins the values into one string, so disk and memory compare in a single step and a mismatch
  // prints readably. UpdateCoins(100) on a new game turns the leading 5 into 105; UpdatePacks(2)
  // turns the second field from 1 into 3.
  static std::string Summary(int coins, int packs, int pieces, int level, int exp, int flags) {
    return std::to_string(coins) + "/" + std::to_string(packs) + "/" + std::to_string(pieces) +
           "/" + std::to_string(level) + "/" + std::to_string(exp) + "/" + std::to_string(flags);
  }
  // Parses the file and writes it out again, so the comparison is between records and not between
  // layouts of the JSON text.
  std::string ProgressOnDisk() const {
    const std::string path = ProgressFile(3);
    if (!Files::Exists(path))
      return "";
    BrickSetSaveData data;
    std::string error;
    return BrickSetSaveData::FromJson(ReadText(path), data, error) ? data.ToJson()
                                                                   : "unreadable: " + error;
  }
  // Load fills the set's pieces and times and returns the indexes; the record is rebuilt from
  // these in the file's form. When Load finds nothing the result is "", the same as for a missing
  // file.
  std::string ProgressInMemory() const {
    std::int32_t piece = 0, spawn = 0;
    if (!BrickProgressManager::Load(set, piece, spawn))
      return "";
    BrickSetSaveData data;
    data.id = "3";
    data.currentPieces = set->currentPieces;
    data.currentTime = set->currentTime;
    data.bestTime = set->bestTime;
    data.currentPieceIndex = piece;
    data.currentSpawnIndex = piece;  // what Load hands back for both indexes
    return data.ToJson();
  }
  // Makes the file comparable with what Load returns. Save(5, 9) stores 5 and 9, but Load gives 5
  // for both, so the 9 is replaced by 5 here; otherwise the two would differ even after a
  // successful save. Text that does not parse is passed on unchanged.
  std::string ProgressOnDiskAsLoaded() const {
    const std::string text = ProgressOnDisk();
    BrickSetSaveData data;
    std::string error;
    if (text.empty() || !BrickSetSaveData::FromJson(text, data, error))
      return text;
    data.currentSpawnIndex = data.currentPieceIndex;
    return data.ToJson();
  }
  std::string PreferencesOnDisk() const {
    const std::string text = ReadText(folder_.File(PreferenceStore::kFileName));
    // Parsing with exceptions off gives a discarded value for broken text. That is not an object,
    // so it ends as "unreadable".
    auto json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() && json.contains("ints")
               ? nlohmann::json{{"k", json["ints"].value("k", -1)}}.dump()
               : "unreadable";
  }
  // Opening the store again on the same folder makes it load anew, so an unsaved value has to
  // outlive the reopening.
  std::string PreferencesInMemory() const {
    PreferenceStore::Open(folder_.Path());
    return nlohmann::json{{"k", PreferenceStore::GetInt("k")}}.dump();
  }
  std::string NotificationsOnDisk() const {
    const std::string text = ReadText(notifications->FilePath());
    auto json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() && json.contains("scheduled") ? std::to_string(json["scheduled"].size())
                                                          : "unreadable";
  }
  // Asks the running service without a reload, so it shows only that the list kept the new entry.
  std::string NotificationsInMemory() const {
    return std::to_string(notifications->Scheduled().size());
  }

  std::shared_ptr<KavoSet> set;
  std::shared_ptr<FileNotificationService> notifications;
};

std::string ProfilePath(SaveFaultTest& t) {
  return t.folder_.File("GameData1.dat");
}
std::string ProgressPath(SaveFaultTest& t) {
  return t.ProgressFile(3);
}

// These cases share one file and one pair of readers and differ in the change they make. Adding
// 150 experience crosses a level, so that case alters the level as well as the points.
const SaveCase kProfile[] = {
    {"UpdateCoins(+100)", [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) { EXPECT_TRUE(Profile::UpdateCoins(100)); }, ProfilePath},
    {"UpdateCoins(-3)", [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) { EXPECT_TRUE(Profile::UpdateCoins(-3)); }, ProfilePath},
    {"UpdatePacks(+2)", [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) { EXPECT_TRUE(Profile::UpdatePacks(2)); }, ProfilePath},
    {"UpdatesAutoBuildPieces(-5)", [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) { EXPECT_TRUE(Profile::UpdatesAutoBuildPieces(-5)); }, ProfilePath},
    {"UpdateGamePassExperience(150)",
     [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) { Profile::UpdateGamePassExperience(150); }, ProfilePath},
    {"unlock a set and SaveAll", [](SaveFaultTest&) { return SaveFaultTest::ProfileInMemory(); },
     [](SaveFaultTest& t) { return t.ProfileOnDisk(); },
     [](SaveFaultTest&) {
       // The alias above makes Profile mean EventSavingSystem here, so the profile type needs its
       // full name kavo::Profile.
       GameSession::Current().Edit([](kavo::Profile&) {
         Profile::SetSetUnlocked(7, true);
         Profile::SaveAll();
       });
     },
     ProfilePath},
};

// The remaining stores, each with its own file and readers.
const SaveCase kOthers[] = {
    {"progress Save(5, 9)", [](SaveFaultTest& t) { return t.ProgressInMemory(); },
     [](SaveFaultTest& t) { return t.ProgressOnDiskAsLoaded(); },
     [](SaveFaultTest& t) {
       t.set->currentTime = 40;
       BrickProgressManager::Save(t.set, 5, 9);
     },
     ProgressPath},
    {"progress Unlock of a set without a file",
     [](SaveFaultTest& t) {
       // Asks through a set made anew, not the one that was unlocked, so the answer comes from the
       // progress store. The bool becomes "0" or "1", the same form as the file check below.
       auto other = t.MakeSet(4, "New");
       return std::to_string(BrickProgressManager::LoadLite(other));
     },
     [](SaveFaultTest& t) { return std::to_string(Files::Exists(t.ProgressFile(4))); },
     [](SaveFaultTest& t) {
       auto other = t.MakeSet(4, "New");
       BrickProgressManager::Unlock(other);
     },
     [](SaveFaultTest& t) { return t.ProgressFile(4); }},
    {"preferences SetInt + Save", [](SaveFaultTest& t) { return t.PreferencesInMemory(); },
     [](SaveFaultTest& t) { return t.PreferencesOnDisk(); },
     [](SaveFaultTest&) {
       // SetInt changes the value from 1 to 42 in memory; the file is written by the Save that
       // follows.
       PreferenceStore::SetInt("k", 42);
       PreferenceStore::Save();
     },
     [](SaveFaultTest& t) { return t.folder_.File(PreferenceStore::kFileName); }},
    {"notification Schedule", [](SaveFaultTest& t) { return t.NotificationsInMemory(); },
     [](SaveFaultTest& t) { return t.NotificationsOnDisk(); },
     [](SaveFaultTest& t) { t.notifications->Schedule(SaveFaultTest::Reminder()); },
     [](SaveFaultTest& t) { return t.notifications->FilePath(); }},
};

// Runs each save case against each fault. It reads both states, arms one fault, makes the change
// and checks that memory has it. After a failed write or rename, the file must still be the old
// one, and a retry must bring file and memory together.
TEST_P(SaveFaultTest, KeepsTheOldFileAndTheGamesStateAndWritesItOnTheNextSave) {
  const auto& [c, fault] = GetParam();
  const std::string before = c.disk(*this);
  const std::string memoryBefore = c.memory(*this);
  ASSERT_EQ(before.rfind("unreadable", 0), std::string::npos) << before;

  // Armed only after the first readings, and for a single failure, so the change's own save meets
  // it and a later retry can succeed.
  Files::FailNthForTests(fault.step, 1, fault.error);
  c.act(*this);
  // Flushing runs in the background; its failure is certain to be known only after this wait.
  FileFlusher::Wait();
  const std::string diskAfter = c.disk(*this);
  EXPECT_NE(SaveNotice::CurrentState(), SaveNotice::State::Hidden) << "the player is not told";
  // Read before c.memory, as is the file above, because c.memory may reload the store and the
  // checks are about the state right after the failed save.
  const bool pending = PendingSaves::IsPending(c.path(*this));
  const std::string after = c.memory(*this);  // a reload must not undo the change
  EXPECT_NE(after, memoryBefore) << "the change was undone";

  if (fault.step == FileStep::Flush) {
    // The new content is in place; only its way to stable storage failed (retried by the
    // flusher itself).
    EXPECT_EQ(diskAfter, after);
    EXPECT_TRUE(FileFlusher::HasFailures());
    // Ends here because the rename has succeeded: the old file is gone by design, and the checks
    // below expect it to be there.
    return;
  }
  EXPECT_EQ(diskAfter, before) << "the old file was not kept";
  EXPECT_TRUE(pending);

  Files::ClearFaultsForTests();
  // Writes the state held now. The two comparisons that follow show that the file caught up with
  // memory and that memory did not move.
  EXPECT_TRUE(PendingSaves::RetryAll());
  FileFlusher::Wait();
  EXPECT_EQ(c.disk(*this), c.memory(*this));
  EXPECT_EQ(c.memory(*this), after);
  EXPECT_EQ(SaveNotice::CurrentState(), SaveNotice::State::Hidden);
}

// A full disk, a device error and a denied rename. The five faults give 30 tests with the six
// profile cases and 20 with the four others.
const Fault kFaults[] = {
    {FileStep::Write, ENOSPC}, {FileStep::Write, EIO}, {FileStep::Rename, EACCES},
    {FileStep::Rename, EIO},   {FileStep::Flush, EIO},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique. Other characters become underscores, and the leading index keeps names apart that would
// then be equal. UpdateCoins(+100) with a full disk becomes 0_UpdateCoins__100__Write_28 on Linux.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<SaveCase, Fault>>& info) {
  const auto& [c, fault] = info.param;
  std::string name = std::to_string(info.index) + "_";
  // The cast matters because isalnum is undefined for negative char values.
  for (const char* p = c.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  // Indexed by the enum's value, so the order here has to match that of FileStep.
  static const char* kSteps[] = {"Write", "Rename", "Flush"};
  return name + "_" + kSteps[static_cast<int>(fault.step)] + "_" + std::to_string(fault.error);
}

INSTANTIATE_TEST_SUITE_P(Profile, SaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kProfile),
                                            ::testing::ValuesIn(kFaults)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Stores, SaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kOthers),
                                            ::testing::ValuesIn(kFaults)),
                         CaseName);

class SaveRetryTest : public testing::GameDataTest {};

// Without any call from the game, the engine tries a failed save again once a second; a change
// in between saves everything at once.
TEST_F(SaveRetryTest, AFailedSaveIsTriedAgainOnceASecondAndByTheNextChange) {
  Profile::NewGame();
  Files::FailNthForTests(FileStep::Write, 1, ENOSPC);
  EXPECT_TRUE(Profile::UpdateCoins(100));
  EXPECT_TRUE(PendingSaves::Any());
  // Half of the sixty frames that make a second.
  RunFrames(30);
  EXPECT_TRUE(PendingSaves::Any()) << "not before a second has passed";
  // Armed before the retry falls due: 30 + 40 frames pass the one-second mark, so the first retry
  // happens in the next run and uses up this fault.
  Files::FailNthForTests(FileStep::Write, 1, EIO);  // the first retry fails again
  RunFrames(40);
  EXPECT_TRUE(PendingSaves::Any());
  // A full second more, which brings the second retry; no fault is left to stop it.
  RunFrames(61);
  EXPECT_FALSE(PendingSaves::Any());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "❌ Профиль не сохранён"));

  Files::FailNthForTests(FileStep::Rename, 1, EIO);
  EXPECT_TRUE(Profile::UpdateCoins(1));
  // The profile is saved whole, so this write carries the coin whose own save failed.
  EXPECT_TRUE(Profile::UpdatePacks(1));  // the next change writes both
  EXPECT_FALSE(PendingSaves::Any());
  // Zeroed so that the totals must come from the file: 5 + 100 + 1 coins and 1 + 1 packs.
  SessionProfile().Coins = 0;
  SessionProfile().Packs = 0;
  Profile::LoadAll();
  EXPECT_EQ(SessionProfile().Coins, 106);
  EXPECT_EQ(SessionProfile().Packs, 2);
}

// A data folder that cannot be written: nothing is tried, nothing is lost in the run, and the
// notice says why.
TEST_F(SaveRetryTest, InMemoryOnlyTheGameKeepsItsStateAndSaysSo) {
  std::string reason;
  // /proc takes no ordinary new files, so it serves as a folder that cannot be written, even for a
  // privileged user.
  EXPECT_FALSE(Files::CanWriteIn("/proc", reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(Files::CanWriteIn(folder_.Path(), reason));

  Profile::NewGame();
  PendingSaves::SetMemoryOnly(true, reason);
  // Cleared after the mode is set, so a message from entering it does not count among the errors
  // below.
  Log::Clear();
  EXPECT_TRUE(Profile::UpdateCoins(50));
  auto set = MakeSetWithModel(6, "Memory");
  BrickProgressManager::Save(set, 4, 4);
  // The reload has to return the 55 coins held in memory, not what NewGame left behind.
  Profile::LoadAll();
  EXPECT_EQ(SessionProfile().Coins, 55);
  std::int32_t piece = 0, spawn = 0;
  EXPECT_TRUE(BrickProgressManager::Load(set, piece, spawn));
  EXPECT_EQ(piece, 4);
  EXPECT_FALSE(Files::Exists(ProgressFile(6)));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << "said once at start, not at every save";
  EXPECT_EQ(SaveNotice::CurrentState(), SaveNotice::State::MemoryOnly);
  // Longer than the one-second retry interval, so a retry would have had its chance to write the
  // file.
  RunFrames(70);
  EXPECT_FALSE(Files::Exists(ProgressFile(6))) << "no retries in memory-only mode";
  // The mode is set through a static call, so it is switched back here and does not carry over.
  PendingSaves::SetMemoryOnly(false);
}

}  // namespace
}  // namespace kavo

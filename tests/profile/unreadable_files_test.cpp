// Files the game finds but cannot read, and a disk that is full when the game starts: denial is
// not damage (the file stays where it is and nothing replaces it), damage keeps every copy, and
// a full disk only delays the saves.
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "building/brick_progress_manager.h"
#include "platform/data_folder_check.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/preference_store.h"
#include "platform/services/file_notification_service.h"
#include "profile/game_data_fixture.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class UnreadableFilesTest : public testing::GameDataTest {
 protected:
  void TearDown() override {
    PendingSaves::SetMemoryOnly(false);
    GameDataTest::TearDown();
  }
};

// One data file of the game and how the game reads it.
struct DataFile {
  const char* name;
  const char* content;  // something that parses, so that only the read can fail
  std::function<void(const std::string& folder)> read;
};

const DataFile kDataFiles[] = {
    {"GameData1.dat", nullptr, [](const std::string&) { Profile::LoadAll(); }},
    {"BrickSaves/3.json",
     R"({"id":"3","currentPieces":2,"currentTime":5,"bestTime":0,"currentPieceIndex":2,)"
     R"("currentSpawnIndex":2})",
     [](const std::string&) {
       auto set = std::make_shared<KavoSet>();
       set->id = 3;
       std::int32_t piece = 0, spawn = 0;
       BrickProgressManager::Load(set, piece, spawn);
     }},
    {"preferences.json", R"({"ints":{"k":4},"floats":{},"strings":{}})",
     [](const std::string& folder) { PreferenceStore::Open(folder); }},
    {"notifications.json", R"({"lastId":1,"channels":[],"scheduled":[]})",
     [](const std::string& folder) { FileNotificationService service(folder); }},
};

// A file the game may not read (or cannot read for an I/O error) is left as it is, with nothing
// kept aside; the game plays in memory and says why once.
TEST_F(UnreadableFilesTest, AFileThatCannotBeReadIsLeftInPlaceAndTheGamePlaysInMemory) {
  for (const int error : {EACCES, EIO}) {
    for (const DataFile& file : kDataFiles) {
      SCOPED_TRACE(std::string(file.name) + " " + std::to_string(error));
      PendingSaves::SetMemoryOnly(false);
      Profile::NewGame();  // a profile on disk
      const std::string path = folder_.File(file.name);
      Files::CreateDirectory(folder_.File("BrickSaves"));
      if (file.content) {
        ASSERT_TRUE(Files::WriteAllText(path, file.content));
      }
      std::string before;
      ASSERT_TRUE(Files::ReadAllText(path, before));
      Log::Clear();

      Files::FailNthForTests(FileStep::Read, 1, error);
      file.read(folder_.Path());
      Files::ClearFaultsForTests();

      EXPECT_TRUE(PendingSaves::MemoryOnly());
      EXPECT_EQ(Log::Count(LogLevel::Error), 2u) << "the read failure, and why the game plays on";
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "progress is kept in memory only"));
      EXPECT_FALSE(Files::Exists(path + ".damaged-1"));
      // Nothing the game does now replaces the file.
      EXPECT_TRUE(Profile::UpdateCoins(7));
      PreferenceStore::SetInt("k", 9);
      PreferenceStore::Save();
      std::string after;
      ASSERT_TRUE(Files::ReadAllText(path, after));
      EXPECT_EQ(after, before);
      PreferenceStore::Open(folder_.Path());
    }
  }
}

// A file that was read and did not parse is damaged: each one is kept under its own number.
TEST_F(UnreadableFilesTest, EveryDamagedCopyIsKeptUnderItsOwnNumber) {
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    const std::string path = folder_.File(file.name);
    Files::CreateDirectory(folder_.File("BrickSaves"));
    for (const char* damage : {"{ first", "{ second"}) {
      PreferenceStore::Close();  // its own unsaved values would go over the damaged file
      ASSERT_TRUE(Files::WriteAllText(path, damage));
      file.read(folder_.Path());
    }
    EXPECT_EQ(ReadText(path + ".damaged-1"), "{ first");
    EXPECT_EQ(ReadText(path + ".damaged-2"), "{ second");
    EXPECT_FALSE(PendingSaves::MemoryOnly());
  }
}

// A disk full at start is a failed save like any other: the game does not give up on the folder,
// and once there is room again the profile reaches the disk within two seconds.
TEST_F(UnreadableFilesTest, ADiskFullAtStartOnlyDelaysTheFirstSave) {
  const std::string save = Profile::SavePath();
  Files::SetWriteFaultForTests([](const std::string&) { return true; });  // no space left
  EXPECT_EQ(DataFolderCheck::Run(folder_.Path()), Files::FolderState::Failing);
  EXPECT_FALSE(PendingSaves::MemoryOnly());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "saves are tried again"));
  Profile::LoadAll();  // the first start: a new game, whose save fails
  EXPECT_FALSE(Files::Exists(save));
  EXPECT_TRUE(PendingSaves::IsPending(save));
  RunFrames(90);
  EXPECT_FALSE(Files::Exists(save)) << "still full";

  Files::SetWriteFaultForTests({});  // space comes back
  RunFrames(120);
  EXPECT_TRUE(Files::Exists(save));
  EXPECT_FALSE(PendingSaves::Any());
}

// Only a folder that cannot be written at all means memory only; failures that can pass do not.
TEST_F(UnreadableFilesTest, TheStartTellsAFullDiskFromAFolderThatCannotBeWritten) {
  using State = Files::FolderState;
  const struct {
    int error;
    State expected;
  } cases[] = {{ENOSPC, State::Failing},
               {EDQUOT, State::Failing},
               {EIO, State::Failing},
               {EACCES, State::Unwritable},
               {EROFS, State::Unwritable}};
  for (const auto& c : cases) {
    std::string reason;
    Files::FailNthForTests(FileStep::Probe, 1, c.error);
    EXPECT_EQ(Files::ProbeFolder(folder_.Path(), reason), c.expected) << c.error;
    EXPECT_FALSE(reason.empty());
  }
  std::string reason;
  ASSERT_TRUE(Files::WriteAllText(folder_.File("a-file"), "x"));
  EXPECT_EQ(Files::ProbeFolder(folder_.File("a-file"), reason), State::Unwritable);
  EXPECT_EQ(Files::ProbeFolder("/proc", reason), State::Unwritable);
  EXPECT_EQ(Files::ProbeFolder(folder_.File("new/folder"), reason), State::Writable);

  EXPECT_EQ(DataFolderCheck::Run("/proc"), State::Unwritable);
  EXPECT_TRUE(PendingSaves::MemoryOnly());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "progress is kept in memory only"));
}

}  // namespace
}  // namespace kavo

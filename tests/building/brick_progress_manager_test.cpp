/*
 * Covers saving, loading, resetting and unlocking the progress of a set, kept as one JSON file per
 * set id. BrickProgressManager moves values between that file and the KavoSet record, and hands
 * the piece and spawn indexes back through reference arguments. The unlocked flag is not in the
 * file; it comes from EventSavingSystem. The BrickSetArray wrappers do the same work with the set
 * and indexes of the current GameSession, while KavoSet's own save and load use the
 * PreferenceStore. Log texts and the JSON field order are compared literally.
 */
#include "building/brick_progress_manager.h"
#include "profile/game_session.h"

#include <string>

#include "platform/log.h"
#include "profile/game_data_fixture.h"

namespace kavo {
namespace {

class BrickProgressTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    EventSavingSystem::DeleteAll();
    set_ = MakeSetWithModel(3, "Castle");
    // Cleared last, so log checks do not match lines written while the set was being prepared.
    Log::Clear();
  }
  std::shared_ptr<KavoSet> set_;
};

// Index of the first log line containing the fragment, or -1.
int LogIndex(const std::string& fragment) {
  // The first match wins, so a caller that compares positions must clear lines of earlier
  // operations beforehand.
  auto entries = Log::Entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].text.find(fragment) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}

// Save takes both indexes as arguments and writes currentPieces from the piece index, here 5,
// although the record's own field was not set. The stored spawn index 9 is dropped on load, and
// spawning resumes at 5.
TEST_F(BrickProgressTest, SaveWritesTheExactLineAndLoadRestartsSpawningAtThePieceIndex) {
  set_->currentTime = 95;
  BrickProgressManager::Save(set_, 5, 9);
  EXPECT_EQ(
      ReadText(ProgressFile(3)),
      R"({"id":"3","currentPieces":5,"currentTime":95,"bestTime":0,"currentPieceIndex":5,"currentSpawnIndex":9})");
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "✅ Прогресс сохранён: Castle"));

  // Wiped so that the values checked below have to come from the file.
  set_->currentPieces = 0;
  set_->currentTime = 0;
  EventSavingSystem::SetSetUnlocked(3, true);
  // A leftover -1 would show an output that Load did not assign.
  std::int32_t piece = -1, spawn = -1;
  EXPECT_TRUE(BrickProgressManager::Load(set_, piece, spawn));
  EXPECT_EQ(piece, 5);
  EXPECT_EQ(spawn, 5);
  EXPECT_EQ(set_->currentPieces, 5);
  EXPECT_EQ(set_->currentTime, 95);
  EXPECT_TRUE(set_->set->Unlocked);  // filled in although FindThisSet never ran
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "📥 Прогресс загружен: Castle"));
}

// A refused load returns false and zeroes both outputs but leaves the record's fields alone. A
// file whose id differs or is absent is an error, while having no file is logged as plain
// information.
TEST_F(BrickProgressTest, RefusedLoadsLeaveTheSetAsItWas) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    const char* message;
    LogLevel level;
  };
  const Case cases[] = {
      {"no file", nullptr, "📭 Сохранение отсутствует для набора: Castle", LogLevel::Info},
      {"file of set 4",
       R"({"id":"4","currentPieces":2,"currentTime":1,"bestTime":0,"currentPieceIndex":2,"currentSpawnIndex":2})",
       "❌ ID в сохранении не совпадает с текущим набором", LogLevel::Error},
      {"no id", R"({"currentPieces":2})", "❌ ID в сохранении не совпадает с текущим набором",
       LogLevel::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Files::Delete(ProgressFile(3));
    if (c.content) {
      Files::CreateDirectory(folder_.File("BrickSaves"));
      ASSERT_TRUE(Files::WriteAllText(ProgressFile(3), c.content));
    }
    // Three different values, so a field that was cleared or mixed up with another would show.
    set_->currentPieces = 11;
    set_->currentTime = 12;
    set_->bestTime = 13;
    // The link to the component is filled in by hand so that the flag can be set now and checked
    // after the refusal.
    set_->set = set_->modelPrefab->GetComponent<BrickSetArray>();
    set_->set->Unlocked = true;
    Log::Clear();
    std::int32_t piece = -1, spawn = -1;
    EXPECT_FALSE(BrickProgressManager::Load(set_, piece, spawn));
    EXPECT_FALSE(BrickProgressManager::LoadLite(set_));
    EXPECT_EQ(piece, 0);
    EXPECT_EQ(spawn, 0);
    EXPECT_EQ(set_->currentPieces, 11);
    EXPECT_EQ(set_->currentTime, 12);
    EXPECT_EQ(set_->bestTime, 13);
    EXPECT_TRUE(set_->set->Unlocked);
    EXPECT_TRUE(Log::Contains(c.level, c.message));
  }
}

TEST_F(BrickProgressTest, DamagedFileIsKeptAsideAndCountsAsNoFile) {
  // In turn: text cut off midway, an array instead of an object, a number where the id must be a
  // string, a count beyond the 32-bit maximum of 2147483647, and an empty file.
  const char* damaged[] = {R"({"id":"3","currentPie)", "[1,2,3]", R"({"id":3})",
                           R"({"id":"3","currentPieces":99999999999})", ""};
  int n = 0;
  for (const char* content : damaged) {
    SCOPED_TRACE(content);
    Files::CreateDirectory(folder_.File("BrickSaves"));
    ASSERT_TRUE(Files::WriteAllText(ProgressFile(3), content));
    Log::Clear();
    set_->currentPieces = 4;
    EXPECT_FALSE(BrickProgressManager::LoadLite(set_));
    EXPECT_EQ(set_->currentPieces, 4);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "❌ Файл прогресса повреждён"));
    EXPECT_TRUE(Log::Contains("📭 Сохранение отсутствует для набора: Castle"));
    EXPECT_FALSE(Files::Exists(ProgressFile(3)));
    // The number goes up with each damaged file, so earlier copies are not overwritten: the five
    // texts go to .damaged-1 to .damaged-5, and the one for Unlock below to .damaged-6.
    const std::string aside = ProgressFile(3) + ".damaged-" + std::to_string(++n);
    EXPECT_EQ(ReadText(aside), content);
  }
  // Unlock of a damaged file starts from zeros and keeps the damaged text aside too.
  ASSERT_TRUE(Files::WriteAllText(ProgressFile(3), "{oops"));
  BrickProgressManager::Unlock(set_);
  EXPECT_EQ(ReadText(ProgressFile(3) + ".damaged-" + std::to_string(n + 1)), "{oops");
  EXPECT_EQ(
      ReadText(ProgressFile(3)),
      R"({"id":"3","currentPieces":0,"currentTime":0,"bestTime":0,"currentPieceIndex":0,"currentSpawnIndex":0})");
}

// Reset removes the file and then writes a new one with zeros, so a file exists afterwards whether
// or not there was one before. The record's times and the session's selected id are cleared as
// well.
TEST_F(BrickProgressTest, ResetDeletesThenWritesZerosAndKeepsTheUnlockedFlag) {
  GameSession::Current().build.SelectedId = 6;
  set_->currentTime = 40;
  set_->bestTime = 30;
  BrickProgressManager::Save(set_, 8, 8);
  EventSavingSystem::SetSetUnlocked(3, true);
  // Needed for the order check: Save above has already logged the saved line, and LogIndex would
  // find that one ahead of the deletion.
  Log::Clear();

  BrickProgressManager::Reset(set_, true);
  EXPECT_EQ(
      ReadText(ProgressFile(3)),
      R"({"id":"3","currentPieces":0,"currentTime":0,"bestTime":0,"currentPieceIndex":0,"currentSpawnIndex":0})");
  const int deleted = LogIndex("♻️ Сохранение удалено: Castle");
  const int saved = LogIndex("✅ Прогресс сохранён: Castle");
  EXPECT_GE(deleted, 0);
  // With deleted at 0 or more, this also fails when the saved line is missing, as LogIndex then
  // gives -1.
  EXPECT_GT(saved, deleted);
  EXPECT_EQ(set_->currentTime, 0);
  EXPECT_EQ(set_->bestTime, 0);
  EXPECT_EQ(GameSession::Current().build.SelectedId, 0);
  EXPECT_TRUE(set_->set->Unlocked);
  EXPECT_TRUE(EventSavingSystem::IsSetUnlocked(3));

  Files::Delete(ProgressFile(3));
  Log::Clear();
  BrickProgressManager::Reset(set_, false);
  EXPECT_TRUE(Log::Contains(
      "ℹ️ Сохранение для 'Castle' отсутствует. Нечего "
      "удалять."));
  EXPECT_TRUE(Files::Exists(ProgressFile(3)));
}

// Unlock rewrites the file with the values it finds, both indexes included: 12 and 20 stay as they
// are, whereas Load would hand back 12 for both.
TEST_F(BrickProgressTest, UnlockKeepsExistingProgressOrStartsFromZeros) {
  Files::CreateDirectory(folder_.File("BrickSaves"));
  // The file's id is not compared by Unlock; the written id is the set's.
  ASSERT_TRUE(Files::WriteAllText(
      ProgressFile(3),
      R"({"id":"9","currentPieces":12,"currentTime":95,"bestTime":7,"currentPieceIndex":12,"currentSpawnIndex":20})"));
  BrickProgressManager::Unlock(set_);
  EXPECT_EQ(
      ReadText(ProgressFile(3)),
      R"({"id":"3","currentPieces":12,"currentTime":95,"bestTime":7,"currentPieceIndex":12,"currentSpawnIndex":20})");
  EXPECT_TRUE(set_->set->Unlocked);
  EXPECT_FALSE(EventSavingSystem::IsSetUnlocked(3));  // the caller grants the flag itself
  EXPECT_TRUE(Log::Contains("🔓 Набор 'Castle' разблокирован и сохранён."));

  // Set 5 has no file, so Unlock has nothing to keep and writes zeros.
  auto other = MakeSetWithModel(5, "Ship");
  BrickProgressManager::Unlock(other);
  EXPECT_EQ(
      ReadText(ProgressFile(5)),
      R"({"id":"5","currentPieces":0,"currentTime":0,"bestTime":0,"currentPieceIndex":0,"currentSpawnIndex":0})");
}

// A null set is refused with an error, and Load still zeroes its outputs, turning 4 into 0.
TEST_F(BrickProgressTest, MissingSetIsRefusedWithItsMessage) {
  std::int32_t piece = 4, spawn = 4;
  BrickProgressManager::Save(nullptr, 1, 1);
  EXPECT_FALSE(BrickProgressManager::Load(nullptr, piece, spawn));
  EXPECT_FALSE(BrickProgressManager::LoadLite(nullptr));
  BrickProgressManager::Reset(nullptr, false);
  BrickProgressManager::Unlock(nullptr);
  EXPECT_EQ(piece, 0);
  EXPECT_EQ(spawn, 0);
  for (const char* message :
       {"❌ Невозможно сохранить: KavoSet.id пуст", "❌ Невозможно загрузить: KavoSet.id пуст",
        "❌ Невозможно сбросить прогресс: KavoSet или его id не заданы.",
        "❌ Невозможно разблокировать набор: KavoSet или его id не заданы."})
    EXPECT_TRUE(Log::Contains(LogLevel::Error, message)) << message;
  // Id 0 is where a missing set could land if it were saved as a default, so no such file may
  // appear.
  EXPECT_FALSE(Files::DirectoryExists(folder_.File("BrickSaves")) &&
               Files::Exists(folder_.File("BrickSaves/0.json")));
}

TEST_F(BrickProgressTest, FailedWriteKeepsThePreviousFileAndIsNotReportedAsSaved) {
  BrickProgressManager::Save(set_, 2, 2);
  const std::string before = ReadText(ProgressFile(3));
  // Matches .json anywhere in the path, so a write to a longer name that merely contains it fails
  // as well.
  Files::SetWriteFaultForTests(
      [](const std::string& path) { return path.find(".json") != std::string::npos; });
  Log::Clear();
  BrickProgressManager::Save(set_, 3, 3);
  EXPECT_EQ(ReadText(ProgressFile(3)), before);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "❌ Не удалось записать прогресс набора: Castle"));
  EXPECT_FALSE(Log::Contains("✅ Прогресс сохранён"));
}

// The wrappers take no arguments: set and indexes travel through the session. 6 and 10 are saved,
// then come back as 6 and 6, since spawning restarts at the piece index.
TEST_F(BrickProgressTest, SetArrayWrappersUseTheSharedIndexes) {
  GameSession::Current().build.selectedSet = set_;
  GameSession::Current().build.currentPieceIndex = 6;
  GameSession::Current().build.currentSpawnIndex = 10;
  BrickSetArray::SaveProgress();
  GameSession::Current().build.currentPieceIndex = 0;
  BrickSetArray::LoadProgress();
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 6);
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 6);
  BrickSetArray::ResetProgress();
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 0);
  EXPECT_EQ(
      ReadText(ProgressFile(3)),
      R"({"id":"3","currentPieces":0,"currentTime":0,"bestTime":0,"currentPieceIndex":0,"currentSpawnIndex":0})");
}

// The record has a second store beside the JSON file, with one key per value built from the set
// id. The piece count is read back as an integer and the times as floats.
TEST_F(BrickProgressTest, SetRecordCopiesItsProgressIntoThePreferenceStore) {
  set_->currentPieces = 12;
  set_->currentTime = 95;
  set_->bestTime = 80;
  set_->SaveProgress();
  EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
  EXPECT_EQ(PreferenceStore::GetInt("KavoSet_3_CurrentPieces"), 12);
  EXPECT_EQ(PreferenceStore::GetFloat("KavoSet_3_CurrentTime"), 95.0f);
  EXPECT_EQ(PreferenceStore::GetFloat("KavoSet_3_BestTime"), 80.0f);
  // Saving also leaves the record linked to its prefab's component, through which the unlocked
  // flag is read further down.
  EXPECT_EQ(set_->set.Get(), set_->modelPrefab->GetComponent<BrickSetArray>().Get());

  // Zeroed so that the load has to bring the values back from the store.
  set_->currentPieces = set_->currentTime = set_->bestTime = 0;
  EventSavingSystem::SetSetUnlocked(3, true);
  set_->LoadProgress();
  EXPECT_EQ(set_->currentPieces, 12);
  EXPECT_EQ(set_->currentTime, 95);
  EXPECT_EQ(set_->bestTime, 80);
  EXPECT_TRUE(set_->set->Unlocked);

  set_->ResetProgress();
  EXPECT_EQ(set_->currentPieces + set_->currentTime + set_->bestTime, 0);
  // The keys are removed rather than set to 0.
  EXPECT_FALSE(PreferenceStore::HasKey("KavoSet_3_CurrentPieces"));
  EXPECT_FALSE(PreferenceStore::HasKey("KavoSet_3_CurrentTime"));
  EXPECT_FALSE(PreferenceStore::HasKey("KavoSet_3_BestTime"));
  set_->LoadProgress();  // missing keys read as 0
  EXPECT_EQ(set_->currentPieces, 0);
}

}  // namespace
}  // namespace kavo

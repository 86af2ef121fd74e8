/*
 * Checks that files saved through Files are flushed afterwards on another thread, and that
 * waiting, changing scene and shutting down hold until that work is done. The flusher and the
 * injected faults are static state, so the fixture resets them around every test. Observers run on
 * the flusher's thread, which is why the recorded lists sit behind a mutex and the counters are
 * atomic. The last test drops the observer and instead races a reading thread against a saving
 * one.
 */
#include "platform/file_flusher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "building/brick_progress_manager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/temp_folder.h"
#include "profile/game_data_fixture.h"

namespace kavo {
namespace {

class FileFlusherTest : public ::testing::Test {
 protected:
  void SetUp() override { FileFlusher::ResetForTests(); }
  // The recording observer captures this fixture, so it is removed before the fixture's members
  // are destroyed. Faults go too, or one left unused would strike the next test's flush.
  void TearDown() override {
    FileFlusher::SetObserverForTests({});
    Files::ClearFaultsForTests();
    FileFlusher::ResetForTests();
  }
  // The files flushed, in order, as the flusher's thread reports them.
  void Record() {
    FileFlusher::SetObserverForTests([this](const std::string& path) {
      std::lock_guard lock(mutex_);
      flushed_.push_back(path);
      flushedAt_.push_back(std::chrono::steady_clock::now());
    });
  }
  std::vector<std::string> Flushed() {
    std::lock_guard lock(mutex_);
    return flushed_;
  }

  testing::TempFolder folder_;
  std::mutex mutex_;
  std::vector<std::string> flushed_;
  std::vector<std::chrono::steady_clock::time_point> flushedAt_;
};

TEST_F(FileFlusherTest, FlushesInTheOrderOfTheSavesAndARepeatedFileOnce) {
  const std::string a = folder_.File("a.json"), b = folder_.File("b.json"),
                    c = folder_.File("c.json");
  Record();
  // The pause holds the queue still while it is inspected. The saves a, b, a, c, b leave a, b, c:
  // a repeated file keeps its first place.
  FileFlusher::PauseForTests(true);
  for (const std::string* path : {&a, &b, &a, &c, &b})
    ASSERT_TRUE(Files::WriteAllText(*path, "x"));
  EXPECT_EQ(FileFlusher::QueuedForTests(), (std::vector<std::string>{a, b, c}));
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(a, text)) << "a written file is readable before it is flushed";
  FileFlusher::PauseForTests(false);
  FileFlusher::Wait();
  EXPECT_EQ(Flushed(), (std::vector<std::string>{a, b, c}));
  EXPECT_TRUE(FileFlusher::QueuedForTests().empty());
}

// Quit and scene changes wait for the flusher: however slow the disk, everything saved
// before is flushed when the wait returns.
TEST_F(FileFlusherTest, WaitReturnsOnlyOnceEverySavedFileIsFlushed) {
  std::atomic<int> flushed{0};
  FileFlusher::SetObserverForTests([&flushed](const std::string&) {
    // The sleep comes before the count, so a wait that returned early would read fewer than four.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ++flushed;
  });
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(Files::WriteAllText(folder_.File(std::to_string(i)), "x"));
  FileFlusher::Wait();
  EXPECT_EQ(flushed.load(), 4);
}

// A scene change and the engine's end wait for what was saved before them.
TEST_F(FileFlusherTest, SceneChangesAndQuitWaitForTheFlusher) {
  std::atomic<int> flushed{0};
  FileFlusher::SetObserverForTests([&flushed](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++flushed;
  });
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  ASSERT_TRUE(engine.Start(0));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(Files::WriteAllText(folder_.File("s" + std::to_string(i)), "x"));
  // The three saves are still slow to flush at this point, 20 ms each, so the count is 3 after the
  // frame only if the change waited for them.
  SceneManager::LoadScene(0);
  engine.RunFrame();
  EXPECT_EQ(flushed.load(), 3) << "the scene change did not wait";
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(Files::WriteAllText(folder_.File("q" + std::to_string(i)), "x"));
  engine.Shutdown();
  EXPECT_EQ(flushed.load(), 6) << "the end did not wait";
}

TEST_F(FileFlusherTest, AFailedFlushIsReportedAndTriedAgainASecondLater) {
  Record();
  // Only the first flush fails. The write itself succeeds, so the new text is readable although
  // its flush is still owed, and Wait returns with the failure on record instead of staying until
  // the retry.
  Files::FailNthForTests(FileStep::Flush, 1, EIO);
  const std::string path = folder_.File("p.json");
  // Taken before the write, so the measured gap can only be longer than the retry delay, never
  // shorter through the test's own timing.
  const auto saved = std::chrono::steady_clock::now();
  ASSERT_TRUE(Files::WriteAllText(path, "new"));
  FileFlusher::Wait();
  EXPECT_TRUE(FileFlusher::HasFailures());
  EXPECT_TRUE(Flushed().empty());
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(path, text));
  EXPECT_EQ(text, "new");
  // The retry is due a second after the failure; a loaded machine may bring it late, never
  // early.
  for (int i = 0; i < 300 && FileFlusher::HasFailures(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(FileFlusher::HasFailures());
  EXPECT_EQ(Flushed(), std::vector<std::string>{path});
  std::lock_guard lock(mutex_);
  ASSERT_EQ(flushedAt_.size(), 1u);
  EXPECT_GE(std::chrono::duration<double>(flushedAt_[0] - saved).count(),
            FileFlusher::kRetrySeconds * 0.95)
      << "the retry came before its second";
}

// While the main thread saves brick after brick, a reader on another thread never sees a
// progress file older than the last save that had returned when it started reading.
class SaveReaderTest : public testing::GameDataTest {};

TEST_F(SaveReaderTest, AReaderNeverSeesASaveOlderThanTheLastCompletedOne) {
  auto set = MakeSet(5, "Reader");
  // The first save gives the reader a file to find from its first pass; without it early reads
  // would count as unreadable.
  BrickProgressManager::Save(set, 0, 0);
  const std::string path = ProgressFile(5);
  std::atomic<int> completed{0};
  std::atomic<bool> done{false};
  std::atomic<int> stale{0}, unreadable{0}, reads{0};
  std::thread reader([&] {
    while (!done.load()) {
      // The floor is read before the file. With floor 41 the file may hold 41 or something newer,
      // but 40 is stale. Read afterwards, the floor could already belong to a save made after the
      // text was read, and a correct read would look stale.
      const int floor = completed.load();
      std::string text, error;
      BrickSetSaveData data;
      if (!Files::ReadAllText(path, text) || !BrickSetSaveData::FromJson(text, data, error)) {
        ++unreadable;
        continue;
      }
      ++reads;
      if (data.currentPieceIndex < floor)
        ++stale;
    }
  });
  for (int i = 1; i <= 600; ++i) {
    BrickProgressManager::Save(set, i, i);
    // Stored only after Save returns, and equal to the piece index just saved, so the reader can
    // compare the two directly.
    completed.store(i);
  }
  done.store(true);
  reader.join();
  // Without one successful read the two zero counts below would prove nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(unreadable.load(), 0);
  EXPECT_EQ(stale.load(), 0);
}

}  // namespace
}  // namespace kavo

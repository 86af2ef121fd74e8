/*
 * Checks file reading, writing, moving and deleting against real temporary folders. A write either
 * replaces the whole content or leaves the old file as it was with no temporary file beside it,
 * and a refusal comes back as false, with the path in the error log where the tests look for it.
 * The log and the write fault are static state, so the fixture clears the log before each test and
 * removes the fault after it.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  // The fault is removed here as well as in the tests, because a failed ASSERT leaves a test
  // before its own reset.
  void TearDown() override {
    Files::SetWriteFaultForTests({});
    Log::SetEcho(true);
  }

  // Names in the folder other than the given one: leftover temporary files show up here.
  std::vector<std::string> OtherNames(const std::string& keep) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      std::string name = entry.path().filename().string();
      if (name != keep) {
        names.push_back(name);
      }
    }
    return names;
  }

  testing::TempFolder folder_;
};

TEST_F(FilesTest, WritesReadsAndReplacesWholeFiles) {
  std::string path = folder_.File("GameData1.dat");
  EXPECT_FALSE(Files::Exists(path));

  // Zero bytes at the start and in the middle show that the length is kept and nothing is cut at a
  // zero.
  std::vector<std::uint8_t> bytes = {0x00, 0x01, 0xff, 0x00, 0x7f};
  ASSERT_TRUE(Files::WriteAllBytes(path, bytes));
  EXPECT_TRUE(Files::Exists(path));
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(Files::ReadAllBytes(path, back));
  EXPECT_EQ(back, bytes);

  ASSERT_TRUE(Files::WriteAllText(path, "короче"));
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(path, text));
  EXPECT_EQ(text, "короче");

  // Empty content is a valid save. The string still holds the previous text, so the read must also
  // clear it.
  ASSERT_TRUE(Files::WriteAllText(path, ""));
  ASSERT_TRUE(Files::ReadAllText(path, text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(OtherNames("GameData1.dat").empty());
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  std::string textPath = folder_.File("7.json");
  std::string bytesPath = folder_.File("GameData1.dat");
  ASSERT_TRUE(Files::WriteAllText(textPath, "{\"id\":\"7\",\"currentPieces\":12}"));
  std::vector<std::uint8_t> oldBytes(1000, 0xab);
  // Old and new bytes differ in both length and value, so a partly replaced file could not compare
  // equal to the old one.
  ASSERT_TRUE(Files::WriteAllBytes(bytesPath, oldBytes));

  Files::SetWriteFaultForTests([](const std::string&) { return true; });
  EXPECT_FALSE(Files::WriteAllText(textPath, "{\"id\":\"7\",\"currentPieces\":13}"));
  EXPECT_FALSE(Files::WriteAllBytes(bytesPath, std::vector<std::uint8_t>(5000, 0x11)));
  Files::SetWriteFaultForTests({});

  std::string text;
  ASSERT_TRUE(Files::ReadAllText(textPath, text));
  EXPECT_EQ(text, "{\"id\":\"7\",\"currentPieces\":12}");
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(Files::ReadAllBytes(bytesPath, bytes));
  EXPECT_EQ(bytes, oldBytes);

  EXPECT_TRUE(Log::Contains(LogLevel::Error, textPath));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, bytesPath));
  // Both targets share the folder, so the other save is the one name expected here; a second name
  // would be a leftover temporary file.
  std::vector<std::string> others = OtherNames("7.json");
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0], "GameData1.dat");
}

TEST_F(FilesTest, FailedFirstWriteCreatesNoFile) {
  std::string path = folder_.File("new.json");
  // The fault is asked with the path the caller gave, not with the name of a temporary file, so
  // comparing it to the target works.
  Files::SetWriteFaultForTests([&](const std::string& target) { return target == path; });
  EXPECT_FALSE(Files::WriteAllText(path, "content"));
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_TRUE(OtherNames("").empty());
}

TEST_F(FilesTest, RefusalsAreReportedNotThrown) {
  std::string text;
  EXPECT_FALSE(Files::ReadAllText(folder_.File("missing.json"), text));
  EXPECT_FALSE(Files::ReadAllText(folder_.Path(), text));  // a folder is not a file
  EXPECT_FALSE(Files::WriteAllText(folder_.File("no/such/folder/x.json"), "x"));
  EXPECT_FALSE(Files::WriteAllText(folder_.Path(), "x"));
  EXPECT_FALSE(Files::WriteAllText("", "x"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "missing.json"));

  // Deleting a missing file counts as success, since the file is gone either way, while a folder
  // is refused and stays.
  EXPECT_TRUE(Files::Delete(folder_.File("missing.json")));  // nothing to delete
  EXPECT_FALSE(Files::Delete(folder_.Path()));
  EXPECT_TRUE(Files::DirectoryExists(folder_.Path()));
}

// A pipe in place of a file is refused at once, naming it, instead of waiting for a writer.
TEST_F(FilesTest, APipeIsRefusedWithoutWaiting) {
  const std::string pipe = folder_.File("catalog.json");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string text, problem;
  EXPECT_FALSE(Files::ReadAllText(pipe, text, problem));
  EXPECT_EQ(problem, "not a regular file");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "catalog.json"));
  // Exists answers for regular files: a pipe is not one, although the name is taken.
  EXPECT_FALSE(Files::Exists(pipe));
}

// A save that is a link is written through to the file it points to; a link to nothing or to
// a pipe is refused and left as it is, never silently replaced by a file.
TEST_F(FilesTest, ALinkedFileIsWrittenThroughOrRefused) {
  // The target lives in another folder, so a write that merely put a new file at the link's own
  // path would leave the target with its old text.
  testing::TempFolder elsewhere;
  const std::string target = elsewhere.File("GameData1.dat");
  ASSERT_TRUE(Files::WriteAllText(target, "old"));
  const std::string link = folder_.File("GameData1.dat");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(Files::WriteAllText(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(target, text));
  EXPECT_EQ(text, "new");

  const std::string dangling = folder_.File("1.json");
  ASSERT_EQ(::symlink(elsewhere.File("gone.json").c_str(), dangling.c_str()), 0);
  const std::string pipe = elsewhere.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const std::string toPipe = folder_.File("2.json");
  ASSERT_EQ(::symlink(pipe.c_str(), toPipe.c_str()), 0);
  for (const std::string& path : {dangling, toPipe}) {
    // Cleared on each pass so that the error found below belongs to this path and not to the one
    // before.
    Log::Clear();
    EXPECT_FALSE(Files::WriteAllText(path, "x")) << path;
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << path;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, path)) << path;
  }
  // Writing through the dangling link would have created its target, so the target's absence is
  // checked too.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("gone.json")));
}

TEST_F(FilesTest, FoldersDeleteMoveAndCombine) {
  std::string saves = Files::Combine(folder_.Path(), "BrickSaves/deeper");
  EXPECT_FALSE(Files::DirectoryExists(saves));
  ASSERT_TRUE(Files::CreateDirectory(saves));
  EXPECT_TRUE(Files::CreateDirectory(saves));  // already there
  EXPECT_TRUE(Files::DirectoryExists(saves));
  EXPECT_FALSE(Files::Exists(saves));

  std::string a = Files::Combine(saves, "a.json");
  std::string b = Files::Combine(saves, "b.json");
  ASSERT_TRUE(Files::WriteAllText(a, "A"));
  ASSERT_TRUE(Files::WriteAllText(b, "B"));
  // The destination already exists and is replaced: b held B and holds A afterwards.
  ASSERT_TRUE(Files::Move(a, b));
  std::string text;
  ASSERT_TRUE(Files::ReadAllText(b, text));
  EXPECT_EQ(text, "A");
  EXPECT_FALSE(Files::Exists(a));
  EXPECT_TRUE(Files::Delete(b));
  EXPECT_FALSE(Files::Exists(b));
  EXPECT_FALSE(Files::CreateDirectory(""));

  // Combine adds a slash only where one is missing, and an absolute second path wins over the
  // first.
  EXPECT_EQ(Files::Combine("/data", "x.json"), "/data/x.json");
  EXPECT_EQ(Files::Combine("/data/", "x.json"), "/data/x.json");
  EXPECT_EQ(Files::Combine("", "x.json"), "x.json");
  EXPECT_EQ(Files::Combine("/data", "/abs/x.json"), "/abs/x.json");
}

}  // namespace
}  // namespace kavo

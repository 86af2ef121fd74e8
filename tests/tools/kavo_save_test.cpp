// The kavo-save tool, run as a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/serial/test_support.h"
#include "tools/tool_fixture.h"

namespace kavo {
namespace {

using namespace serial::testing;

class KavoSaveTest : public testing::ToolFixture {
 protected:
  KavoSaveTest() : ToolFixture("kavo-save") {}
};

// The member order and the lack of spaces matter, because a dump is compared with this text
// character by character. The two nulls check that a missing list and a missing string come back
// as null and not as empty.
constexpr const char* kProfile =
    R"({"_Coins":5,"_Packs":1,"_AutoBuildPieces":25,"_UnlockedSetList":[true,false,true],)"
    R"("_GamePassLevel":2,"_LastVisitDate":"2024-05-01","_VisitDayIndex":3,)"
    R"("_WeeklyRewardIndex":1,"_LastClaimedRewardDate":"2024-05-01",)"
    R"("_ActiveDailyQuestIds":["q1","q2"],"_CompletedActiveQuestIds":["q1"],)"
    R"("_CompletedUniqueQuestIds":null,"_LastQuestGenerationDate":null,"_PromoClaimed":true,)"
    R"("_GamePassExpNow":40,"_GamePassExpNeeded":100})";

TEST_F(KavoSaveTest, WritesAndDumpsAProfile) {
  WriteText(dir_ / "p.json", kProfile);
  // Stops the test on failure, as the later steps read the file written here.
  ASSERT_EQ(Run("write " + Quote(dir_ / "p.json") + " " + Quote(dir_ / "save.dat")), 0) << err_;
  EXPECT_EQ(err_, "");
  // The same bytes as the hand-checked profile file of the corpus.
  EXPECT_EQ(ReadBytes(dir_ / "save.dat"),
            ReadBytes(std::string(KAVO_TEST_DATA_DIR) + "/serial/corpus/valid-profile.bin"));
  ASSERT_EQ(Run("dump " + Quote(dir_ / "save.dat")), 0) << err_;
  EXPECT_EQ(out_, std::string(kProfile) + "\n");

  // From standard input, replacing the file; missing members take their defaults.
  WriteText(dir_ / "q.json", R"({"_Coins": 7})");
  // The dash makes the tool read standard input, and the second argument of Run is the file fed to
  // it.
  ASSERT_EQ(Run("write - " + Quote(dir_ / "save.dat"), dir_ / "q.json"), 0) << err_;
  ASSERT_EQ(Run("dump " + Quote(dir_ / "save.dat")), 0) << err_;
  // The file held one pack before, so zero shows that the save was replaced and not merged with
  // the old one.
  EXPECT_NE(out_.find(R"({"_Coins":7,"_Packs":0,)"), std::string::npos) << out_;
  // A default need not be zero: this member was absent from the input too.
  EXPECT_NE(out_.find(R"("_GamePassExpNeeded":100})"), std::string::npos) << out_;
}

TEST_F(KavoSaveTest, BadInputFailsWithOneLineAndWritesNothing) {
  WriteText(dir_ / "p.json", kProfile);
  ASSERT_EQ(Run("write " + Quote(dir_ / "p.json") + " " + Quote(dir_ / "keep.dat")), 0) << err_;
  // The bytes of a good save, compared again after all the cases to show that no refused write
  // touched it.
  const auto kept = ReadBytes(dir_ / "keep.dat");
  auto damaged = kept;
  // Half of a valid save: it begins correctly but ends too early.
  damaged.resize(damaged.size() / 2);
  WriteBytes(dir_ / "damaged.dat", damaged);
  WriteText(dir_ / "bad.json", "{\"_Coins\":");
  WriteText(dir_ / "typo.json", R"({"_Coin":1})");
  WriteText(dir_ / "type.json", R"({"_UnlockedSetList":[1]})");
  WriteText(dir_ / "array.json", "[]");

  const std::string keep = Quote(dir_ / "keep.dat");
  const std::string fresh = Quote(dir_ / "fresh.dat");
  // Arguments, then a phrase the error must contain. Writes to keep.dat check that an existing
  // save survives bad input, and the one to fresh.dat that no new file appears.
  const std::pair<std::string, const char*> cases[] = {
      {"", "usage:"},
      {"frobnicate x", "usage:"},
      {"dump", "usage:"},
      {"dump " + Quote(dir_ / "missing.dat"), "no such file"},
      {"dump " + Quote(dir_.operator/("")), "not a regular file"},
      {"dump " + Quote(dir_ / "damaged.dat"), "damaged save file"},
      {"dump " + Quote(dir_ / "p.json"), "damaged save file"},
      {"write " + Quote(dir_ / "missing.json") + " " + keep, "no such file"},
      {"write " + Quote(dir_ / "bad.json") + " " + keep, "parse error"},
      {"write " + Quote(dir_ / "typo.json") + " " + keep, "unknown member \"_Coin\""},
      {"write " + Quote(dir_ / "type.json") + " " + keep, "must hold only true or false"},
      {"write " + Quote(dir_ / "array.json") + " " + keep, "must be a JSON object"},
      {"write " + Quote(dir_ / "bad.json") + " " + fresh, "parse error"},
      {"write " + Quote(dir_ / "p.json") + " " + Quote(dir_ / "no/such/folder.dat"),
       "cannot be created"},
  };
  for (const auto& [args, message] : cases) {
    // This tool answers bad usage with 1 as well, not with a status of its own.
    EXPECT_EQ(Run(args), 1) << args;
    EXPECT_NE(err_.find(message), std::string::npos) << args << ": " << err_;
    // The first line break must be the last character, which means exactly one line. Empty output
    // would pass this comparison, since both sides wrap to the same value; the message check above
    // rules that out.
    EXPECT_EQ(err_.find('\n'), err_.size() - 1) << args << ": " << err_;
    EXPECT_EQ(out_, "") << args;
  }
  EXPECT_EQ(ReadBytes(dir_ / "keep.dat"), kept);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "fresh.dat"));
  // A refused write must not leave a temporary file beside its target either.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "keep.dat.tmp"));
}

}  // namespace
}  // namespace kavo

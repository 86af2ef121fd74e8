// The kavo-sim tool, run as a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serial/test_support.h"
#include "tools/tool_fixture.h"

namespace kavo {
namespace {

using namespace serial::testing;

class KavoSimTest : public testing::ToolFixture {
 protected:
  KavoSimTest() : ToolFixture("kavo-sim") {}
  std::string DataArgs(int set) const {
    return "--data-dir " + Quote(dir_ / "data") + " --set " + std::to_string(set);
  }
};

TEST_F(KavoSimTest, BuildsASetOnceAndThenPlacesNothing) {
  std::filesystem::create_directories(dir_ / "data");
  ASSERT_EQ(Run(DataArgs(0)), 0) << err_;
  EXPECT_EQ(out_.rfind("set=0 bricks=12 placed=12 frames=", 0), 0u) << out_;
  EXPECT_NE(out_.find("coins_after="), std::string::npos) << out_;
  EXPECT_NE(ReadText(dir_ / "data/BrickSaves/0.json").find("\"currentPieceIndex\":12"),
            std::string::npos);

  ASSERT_EQ(Run(DataArgs(0)), 0) << err_;
  EXPECT_EQ(out_.rfind("set=0 bricks=12 placed=0 ", 0), 0u) << out_;
}

// Plates that come to rest on their edge stand taller than a brick lying flat; they still lie
// on the floor and are tapped.
TEST_F(KavoSimTest, PlatesRestingOnTheirEdgeAreStillTapped) {
  std::filesystem::create_directories(dir_ / "data");
  ASSERT_EQ(Run(DataArgs(1) + " --seed 128 --max-seconds 300"), 0) << out_ << err_;
  EXPECT_EQ(out_.rfind("set=1 bricks=60 placed=60 ", 0), 0u) << out_;
}

// Saves that cannot reach the disk make the run a failure, with the reason.
TEST_F(KavoSimTest, ARunWhoseProgressCannotBeSavedFails) {
  std::filesystem::create_directories(dir_ / "data/GameData1.dat");  // a folder in the way
  {
    std::ofstream blocker(dir_ / "data/BrickSaves");  // a file where the folder belongs
  }
  EXPECT_EQ(Run(DataArgs(0)), 1) << out_ << err_;
  EXPECT_NE(err_.find("progress could not be saved"), std::string::npos) << err_;
  EXPECT_NE(err_.find("GameData1.dat"), std::string::npos) << err_;
}

TEST_F(KavoSimTest, BadArgumentsAndUnknownSetsAreRefused) {
  EXPECT_EQ(Run("--set 0"), 2);
  EXPECT_NE(err_.find("--data-dir is required"), std::string::npos) << err_;
  EXPECT_EQ(Run("--data-dir " + Quote(dir_ / "data") + " --set 100"), 2);
  std::filesystem::create_directories(dir_ / "data");
  EXPECT_EQ(Run(DataArgs(42)), 2);
  EXPECT_NE(err_.find("no set 42"), std::string::npos) << err_;
}

}  // namespace
}  // namespace kavo

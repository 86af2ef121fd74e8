// The kavo-model tool, run as a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/serial/test_support.h"
#include "tools/tool_fixture.h"

namespace kavo {
namespace {

using namespace serial::testing;

class KavoModelTest : public testing::ToolFixture {
 protected:
  KavoModelTest() : ToolFixture("kavo-model") {}
  // Writes the same file every time, so a second call replaces the first text: use the returned
  // path in a Run before calling again. The temporary stream closes at the end of its statement,
  // so the tool finds the full text.
  std::string Source(const std::string& text) {
    const auto path = dir_ / "source.txt";
    std::ofstream(path) << text;
    return Quote(path);
  }
};

TEST_F(KavoModelTest, BuildWritesTheModelAndPrintsWhatItMade) {
  const std::string model = Quote(dir_ / "model.json");
  ASSERT_EQ(Run("build " +
                Source("name Block\ncolor G Green\ncolor R Red\nlayer plate\nGGGG\nGGGG\n"
                       "layer brick\nRR..\n") +
                " -o " + model),
            0)
      << err_;
  // Two rows of GGGG join into one 2x4 plate and RR into one 1x2 brick, with dots as empty cells.
  // That makes two bricks, and the plate's 4 columns by 2 rows give the size.
  EXPECT_NE(out_.find("Block: 2 bricks, 2 layers (1 plate, 1 brick), 4 x 2 studs"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("Plate 2x4  Green  1"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Brick 1x2  Red  1"), std::string::npos) << out_;
  EXPECT_NE(ReadText(dir_ / "model.json").find("\"firstBrick\": [0]"), std::string::npos);
}

TEST_F(KavoModelTest, ProblemsFailAndWriteNothing) {
  const std::string model = Quote(dir_ / "model.json");
  // A floating piece, then a colour the catalog does not have.
  EXPECT_EQ(
      Run("build " + Source("color G Green\nlayer plate\nG.\nlayer brick\n.G\n") + " -o " + model),
      1);
  EXPECT_NE(err_.find("source.txt:4: layer 1: brick 1x1 Green at column 1, row 0 rests on "
                      "nothing"),
            std::string::npos)
      << err_;
  EXPECT_EQ(Run("build " + Source("color G Greenish\nlayer plate\nG\n") + " -o " + model), 1);
  EXPECT_NE(err_.find("the colour 'Greenish' of 'G' is not in the catalog"), std::string::npos)
      << err_;
  // Holds for both failed builds at once, because no build in this test has succeeded before it.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "model.json"));
  // The command line is well formed and only the file is missing, so the status is 1 and not 2.
  EXPECT_EQ(Run("build " + Quote(dir_ / "missing.txt") + " -o " + model), 1);
}

TEST_F(KavoModelTest, HelpAndBadArguments) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out_.find("usage: kavo-model build SOURCE -o MODEL.json"), std::string::npos);
  // Well-formed options with the wrong command or an unacceptable value count as bad usage too.
  // For build, the arguments are judged before the source is opened: x does not exist, yet the
  // status is 2 rather than 1.
  for (const char* args : {"", "paint x -o y", "build x", "build -o", "build a b -o c",
                           "render m.json -o p.png --size 5x5", "build x -o y --size 10x10",
                           "render m.json -o p.png --background 2,0,0"})
    EXPECT_EQ(Run(args), 2) << args;
}

}  // namespace
}  // namespace kavo

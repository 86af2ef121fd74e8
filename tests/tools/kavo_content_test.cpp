// The kavo-content tool, run as a program: CI runs it over the game's own assets here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/content_loader.h"
#include "platform/serial/test_support.h"
#include "tools/tool_fixture.h"

namespace kavo {
namespace {

using namespace serial::testing;

// The name handed up picks the program that Run starts. Run returns the exit status, and the tests
// then read what was printed from out_ and err_.
class KavoContentTest : public testing::ToolFixture {
 protected:
  KavoContentTest() : ToolFixture("kavo-content") {}
};

TEST_F(KavoContentTest, TheGameAssetsPassTheCheck) {
  EXPECT_EQ(Run("check " + Quote(ContentLoader::AssetsDir())), 0) << out_ << err_;
  EXPECT_NE(out_.find(": no problems"), std::string::npos) << out_;
}

TEST_F(KavoContentTest, ProblemsAreLinesAndFailTheCheck) {
  // A copy, so the game's own files stay untouched. Since the originals pass the check, the file
  // planted below is the only problem and the whole output can be compared exactly.
  const std::filesystem::path assets = dir_ / "assets";
  std::filesystem::copy(ContentLoader::AssetsDir(), assets,
                        std::filesystem::copy_options::recursive);
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the tool runs.
  std::ofstream(assets / "texts" / "broken.json") << "{\"greeting\": [\"Hi\"]}";
  EXPECT_EQ(Run("check " + Quote(assets.string())), 1);
  EXPECT_EQ(out_,
            "texts/broken.json: greeting: 1 string; one per language is six (EN, RU, ES, PT, FR, "
            "DE)\n");
  // The problem lines go to standard output and their count to standard error.
  EXPECT_NE(err_.find("1 problem(s)"), std::string::npos) << err_;
  // A letter of the private-use area is in none of the game's fonts.
  std::ofstream(assets / "texts" / "broken.json")
      << "{\"greeting\": [\"Hi\", \"\xEE\x84\xA3\", \"Hola\", \"Oi\", \"Salut\", \"Hallo\"]}";
  // The bytes EE 84 A3 encode U+E123. The index in the message counts from 0, so greeting[1] is
  // the second string.
  EXPECT_EQ(Run("check " + Quote(assets.string())), 1);
  EXPECT_EQ(out_,
            "texts/broken.json: greeting[1]: the character U+E123 cannot be drawn by the game's "
            "fonts\n");
  EXPECT_EQ(Run("check " + Quote(dir_ / "nowhere")), 1);
  EXPECT_NE(out_.find("is not a folder"), std::string::npos) << out_;
}

TEST_F(KavoContentTest, HelpAndBadArguments) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(out_.find("usage: kavo-content check [ASSETS_DIR]"), std::string::npos);
  // Status 2 marks a wrong command line, apart from the 1 given for problems in the assets.
  for (const char* args : {"", "lint", "check a b", "check --strict"})
    EXPECT_EQ(Run(args), 2) << args;
}

}  // namespace
}  // namespace kavo

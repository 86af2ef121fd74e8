/*
 * Checks where the game looks for its content folder, using a throwaway directory tree and a
 * pretended executable path. The lookup starts from the executable's folder unless KAVO_ASSETS_DIR
 * is set, so the fixture controls both and puts them back afterwards.
 */
#include "platform/content_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/temp_folder.h"

namespace kavo {
namespace {

namespace fs = std::filesystem;

// A fake install root: ROOT/usr/games/kavo, optionally with ROOT/usr/share/kavo-bricks and a
// build tree's ROOT/usr/games/assets. KAVO_ASSETS_DIR is cleared for the test.
class ContentDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before unsetenv, which may invalidate the pointer from getenv.
    if (const char* env = std::getenv("KAVO_ASSETS_DIR"))
      savedEnv_ = env;
    ::unsetenv("KAVO_ASSETS_DIR");
    games_ = fs::path(root_.Path()) / "usr" / "games";
    share_ = fs::path(root_.Path()) / "usr" / "share" / "kavo-bricks";
    fs::create_directories(games_);
    // The executable itself is not created; its path is enough to derive the folders.
    ContentDir::SetExecutableForTests((games_ / "kavo").string());
  }
  void TearDown() override {
    ContentDir::SetExecutableForTests(std::nullopt);
    if (savedEnv_)
      ::setenv("KAVO_ASSETS_DIR", savedEnv_->c_str(), 1);
  }

  testing::TempFolder root_;
  fs::path games_, share_;
  // Empty means the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> savedEnv_;
};

TEST_F(ContentDirTest, InstalledGameReadsShareNextToItsBinFolder) {
  fs::create_directories(share_);
  EXPECT_EQ(ContentDir::Path(), share_.string());
  // The temporary stream closes at the end of this statement, so the file exists before Resolve
  // runs.
  std::ofstream(share_ / "settings.json") << "{}";
  EXPECT_EQ(ContentDir::Resolve("settings.json"), (share_ / "settings.json").string());
}

TEST_F(ContentDirTest, BuildTreeAssetsComeBeforeAnInstalledCopy) {
  fs::create_directories(share_);
  fs::create_directories(games_ / "assets");
  EXPECT_EQ(ContentDir::Path(), (games_ / "assets").string());
}

TEST_F(ContentDirTest, NothingFoundNamesEveryPlaceLookedIn) {
  // With neither folder present, Path still returns the first candidate instead of an empty
  // string.
  EXPECT_EQ(ContentDir::Path(), (games_ / "assets").string());
  const std::string where = ContentDir::Describe();
  EXPECT_NE(where.find((games_ / "assets").string()), std::string::npos) << where;
  EXPECT_NE(where.find((fs::path(root_.Path()) / "usr" / "share" / "kavo-bricks").string()),
            std::string::npos)
      << where;
}

TEST_F(ContentDirTest, TheEnvironmentVariableIsTheOnlyPlaceTriedWhenSet) {
  fs::create_directories(share_);
  ::setenv("KAVO_ASSETS_DIR", "/no/such/content", 1);
  // The share folder exists, yet it is not a fallback for a variable naming a missing folder.
  EXPECT_EQ(ContentDir::Candidates(), std::vector<std::string>{"/no/such/content"});
  EXPECT_EQ(ContentDir::Path(), "/no/such/content");
  ::unsetenv("KAVO_ASSETS_DIR");
  // The variable is read again after the change, so an earlier answer must not be cached.
  EXPECT_EQ(ContentDir::Path(), share_.string());
}

}  // namespace
}  // namespace kavo

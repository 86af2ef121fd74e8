// Each scene test's engine is a new game: these two tests run the same play in one process, with
// no reset of their own, and each must find the game fresh whichever of them ran first.
#include "building/brick_catalog.h"
#include "content/build_scene_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "platform/application.h"
#include "profile/event_saving_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/options.h"

namespace kavo {
namespace {

class FreshGameTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    SceneManager::LoadScene(0);
    RunFrames(2);
  }
  void TearDown() override {
    Application::SetSystemLanguageForTests(std::nullopt);
    GameDataTest::TearDown();
  }

  // The menu of a new game, then a play that changes the profile, the settings, the menu's
  // state and the build state, all of which the next test must not see.
  void FindsAFreshGameThenPlays() {
    GameSession& session = GameSession::Current();
    EXPECT_EQ(session.profile().Coins, 5);
    EXPECT_EQ(session.profile().Packs, 1);
    EXPECT_FALSE(session.profile().PromoClaimed);
    EXPECT_TRUE(session.options.DarkTheme);
    EXPECT_TRUE(session.shell.ShowBox);
    EXPECT_TRUE(session.shell.TabOnNextLoad.empty());
    EXPECT_EQ(session.build.SelectedId, 0);
    EXPECT_TRUE(session.build.BrickArr.empty());
    EXPECT_EQ(session.build.currentPieceIndex, 0);
    for (const auto& slot : session.activeSlots)
      EXPECT_TRUE(slot) << "every quest row shown belongs to this game";

    ASSERT_TRUE(EventSavingSystem::UpdateCoins(100));
    Options::ChangeTheme();
    session.shell.ShowBox = false;
    session.shell.TabOnNextLoad = "Shop";
    session.build.SelectedSet = BrickCatalog::GetById(0);
    ASSERT_TRUE(session.build.SelectedSet);
    SceneManager::LoadScene(1);
    RunFrames(3);
    EXPECT_FALSE(session.build.BrickArr.empty()) << "the build scene loaded the set";
    EXPECT_EQ(session.profile().Coins, 105);
    EXPECT_FALSE(session.options.DarkTheme);
  }
};

TEST_F(FreshGameTest, OneGameStartsFresh) {
  FindsAFreshGameThenPlays();
}

TEST_F(FreshGameTest, TheNextGameStartsFreshToo) {
  FindsAFreshGameThenPlays();
}

}  // namespace
}  // namespace kavo

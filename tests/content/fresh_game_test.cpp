// Each scene test's engine is a new game: these two tests run the same play in one process, with
// no reset of their own, and each must find the game fresh whichever of them ran first.
#include <memory>

#include "building/brick_catalog.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/debug_window_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "platform/application.h"
#include "platform/render/camera.h"
#include "platform/services/recording_notification_service.h"
#include "platform/services/simulated_ad_service.h"
#include "profile/event_saving_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/reward.h"
#include "shell/ad_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

class FreshGameTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    // Each game has services of its own, as each run of the game has.
    notifications = std::make_shared<RecordingNotificationService>();
    world().AddSystem(notifications);
    SimulatedAdService::Settings settings;
    settings.interstitialEcpm = 0.5;  // a rewarded video is chosen when both could show
    settings.rewardedSeconds = 0.1f;
    settings.reloadSeconds = 0.0f;
    ads = std::make_shared<SimulatedAdService>(settings);
    world().AddSystem(ads);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    SceneManager::LoadScene(0);
    RunFrames(2);
  }
  void TearDown() override {
    Application::SetSystemLanguageForTests(std::nullopt);
    GameDataTest::TearDown();
  }

  static std::shared_ptr<Reward> Coins(int amount) {
    auto reward = std::make_shared<Reward>();
    reward->type = RewardType::Coins;
    reward->amount = amount;
    return reward;
  }

  // The menu of a new game, then a play that changes the profile, the settings, the menu's
  // state, the build state and the run's other state, all of which the next test must not see.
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
    struct Fresh {
      const char* what;
      bool holds;
    };
    for (const Fresh& fresh : {
             Fresh{"the menu registers the reminders' channel with this game's service",
                   notifications->channelRegistrations.size() == 1},
             // The reminders' front asks, and so does the start-up's request, once per game.
             Fresh{"the menu asks this game's service for the permission to post, twice",
                   notifications->permissionRequests.size() == 2},
             Fresh{"no ad rewards wait", session.shell.ads.AdRewardsNext.empty()},
             Fresh{"no ad card is shown", !ads->CurrentCard()},
             Fresh{"no store takes real money", !session.StoreAvailable},
             Fresh{"the debug panel is off", !DebugWindowBuilder::Enabled()},
             Fresh{"the menu has no piece camera", !session.build.pieceCamera},
             Fresh{"the menu has no search hint", SearchHintUI::Instance() == nullptr},
             Fresh{"the effects play from the menu's pools",
                   ParticleManager::Instance() &&
                       ParticleManager::Instance() ==
                           world().FindFirstComponent<ParticleManager>().Get()},
         })
      EXPECT_TRUE(fresh.holds) << fresh.what;

    ASSERT_TRUE(EventSavingSystem::UpdateCoins(100));
    Options::ChangeTheme();
    session.shell.ShowBox = false;
    session.shell.TabOnNextLoad = "Shop";
    session.build.SelectedSet = BrickCatalog::GetById(0);
    ASSERT_TRUE(session.build.SelectedSet);
    SceneManager::LoadScene(1);
    RunFrames(3);
    EXPECT_FALSE(session.build.BrickArr.empty()) << "the build scene loaded the set";
    EXPECT_TRUE(session.build.pieceCamera) << "the pieces found their camera";
    EXPECT_EQ(session.profile().Coins, 105);
    EXPECT_FALSE(session.options.DarkTheme);
    // A rewarded video watched to its end pays through this game's advertising service.
    AdManager::ShowRewardedOrInterstitial({Coins(20)});
    RunFrames(20);
    EXPECT_EQ(session.profile().Coins, 125) << "the video paid its reward";
    // What the game leaves behind: a video still playing with its rewards waiting, a store, the
    // debug panel.
    AdManager::ShowRewardedOrInterstitial({Coins(30)});
    EXPECT_FALSE(session.shell.ads.AdRewardsNext.empty());
    session.StoreAvailable = true;
    DebugWindowBuilder::SetEnabled(true);
  }

  std::shared_ptr<RecordingNotificationService> notifications;
  std::shared_ptr<SimulatedAdService> ads;
};

TEST_F(FreshGameTest, OneGameStartsFresh) {
  FindsAFreshGameThenPlays();
}

TEST_F(FreshGameTest, TheNextGameStartsFreshToo) {
  FindsAFreshGameThenPlays();
}

}  // namespace
}  // namespace kavo

// Auto-build in the hand-made build scene: placements as a tap makes them, the run's pace and
// its end, the ad offered without pieces, aliases, and no piece spent for nothing.
#include <string>
#include <vector>

#include "build_scene_fixture.h"
#include "building/auto_build_manager.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/time.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/ad_manager.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class AutoBuildTest : public testing::BuildSceneTest {
 protected:
  // A set of `bricks` on the floor, all landed, and the manager with its two controls; its
  // first frame has run.
  void Open(int bricks, int pieces, std::vector<std::string> materials = {}) {
    SessionProfile().AutoBuildPieces = pieces;
    Profile::SaveAll();  // the model reloads the profile from its file
    OpenSet(MakeModel(20, bricks, std::move(materials)));
    RunFrames(1);
    SettleBatch();
    pieceField = GameObject::Create("PieceField");
    rewardButton = GameObject::Create("RewardButton");
    auto object = GameObject::Create("AutoBuildManager");
    object->SetActive(false);
    manager = object->AddComponent<AutoBuildManager>();
    manager->PieceField = pieceField;
    manager->RewardButton = rewardButton;
    auto reward = std::make_shared<Reward>();
    reward->type = RewardType::Pieces;
    reward->amount = 10;
    manager->rewards = {reward};
    object->SetActive(true);
    RunFrames(1);
  }
  // Runs frames until `seconds` of game time have passed, noting when each brick was placed.
  void RunSeconds(float seconds) {
    const double end = Time::TimeSinceStartExact() + seconds;
    while (Time::TimeSinceStartExact() < end) {
      RunFrames(1);
      Note();
    }
  }
  void Note() {
    while (static_cast<int>(placedAt.size()) < GameSession::Current().build.currentPieceIndex)
      placedAt.push_back(Time::TimeSinceStartExact());
  }
  void Press() {
    manager->StartAutoBuild();
    Note();
  }
  std::shared_ptr<SimulatedAdService> Ads(SimulatedAdService::Settings settings) {
    auto ads = std::make_shared<SimulatedAdService>(settings);
    world().AddSystem(ads);
    ads->Initialize("test-key", AdService::kInterstitial | AdService::kRewardedVideo);
    return ads;
  }

  Handle<GameObject> pieceField, rewardButton;
  Handle<AutoBuildManager> manager;
  std::vector<double> placedAt;
};

TEST_F(AutoBuildTest, ThreePiecesPlaceThreeBricksHalfASecondApartAndSwapTheControls) {
  Open(10, 3);
  EXPECT_EQ(manager->repeatCount, 3) << "the count check runs before the first frame";
  EXPECT_TRUE(pieceField->ActiveSelf());
  EXPECT_FALSE(rewardButton->ActiveSelf());

  Press();
  EXPECT_TRUE(manager->isAutoBuildActive);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1)
      << "the first placement comes with the press";
  RunSeconds(3.0f);
  ASSERT_EQ(placedAt.size(), 3u);
  EXPECT_NEAR(placedAt[1] - placedAt[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(placedAt[2] - placedAt[1], 0.5, 1.0 / 60 + 1e-6);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Copy(i)->ActiveSelf()) << "placed copies leave the floor as after a tap";
  EXPECT_EQ(TextOf(pieceText), "3/10");
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 0);
  EXPECT_EQ(manager->repeatCount, 0);
  EXPECT_FALSE(manager->isAutoBuildActive);
  EXPECT_FALSE(pieceField->ActiveSelf());
  EXPECT_TRUE(rewardButton->ActiveSelf());
  EXPECT_EQ(SoundsStarted(4), 3) << "each placement plays the placement sound";
}

TEST_F(AutoBuildTest, ASecondPressStopsTheRunAndSpentPiecesStaySpent) {
  Open(10, 5);
  Press();
  RunSeconds(0.6f);
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 2);
  Press();
  EXPECT_FALSE(manager->isAutoBuildActive);
  RunSeconds(2.0f);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 2);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 3);

  Press();  // a third press starts a new run with what is left
  RunSeconds(2.0f);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 5);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 0);
}

// Without pieces the press offers the "piece_reward" ad; what the run does then depends on
// whether the ad pays at once (an interstitial) or when the video has been watched.
struct AdCase {
  const char* what;
  double interstitialEcpm, rewardedEcpm;
  int shownStyle;
  int placedByThePress;
};

class AutoBuildAdTest : public AutoBuildTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AutoBuildAdTest, APressWithoutPiecesOffersTheAdAndUsesPiecesPaidAtOnce) {
  const AdCase c = GetParam();
  SimulatedAdService::Settings settings;
  settings.interstitialEcpm = c.interstitialEcpm;
  settings.rewardedEcpm = c.rewardedEcpm;
  settings.rewardedSeconds = 2.0f;
  auto ads = Ads(settings);
  Open(10, 0);
  EXPECT_FALSE(pieceField->ActiveSelf());
  EXPECT_TRUE(rewardButton->ActiveSelf());

  Press();
  ASSERT_FALSE(ads->Shown().empty());
  EXPECT_EQ(ads->Shown().back(), std::make_pair(c.shownStyle, std::string("piece_reward")));
  RunSeconds(9.0f);  // a run paid at once waits for the ad's card to close, then builds
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, c.placedByThePress);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 10 - c.placedByThePress);
  EXPECT_EQ(pieceField->ActiveSelf(), c.placedByThePress == 0);
  EXPECT_EQ(rewardButton->ActiveSelf(), c.placedByThePress != 0);
  if (c.placedByThePress == 0) {
    // The video has paid; the next press builds with its pieces.
    Press();
    RunSeconds(6.0f);
    EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 10);
    EXPECT_EQ(SessionProfile().AutoBuildPieces, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoBuildAdTest,
                         ::testing::Values(AdCase{"video", 1, 2, AdService::kShowRewardedVideo, 0},
                                           AdCase{"interstitial", 3, 2,
                                                  AdService::kShowInterstitial, 10}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(AutoBuildTest, FindNextPieceWalksTheRequiredBricksGroupInItsOrder) {
  // Bricks 0, 2 and 3 look alike; brick 1 has a colour of its own.
  Open(4, 5, {"Red", "Blue", "Red", "Red"});
  ASSERT_EQ(GameSession::Current().build.BrickAliasGroups,
            (std::vector<std::vector<int>>{{0, 2, 3}, {1}}));
  auto found = [] {
    Piece* piece = AutoBuildManager::FindNextPiece();
    return piece ? piece->PieceId : -1;
  };
  EXPECT_EQ(found(), 0);
  Copy(0)->SetActive(false);  // the required piece is not on the floor
  EXPECT_EQ(found(), 2);
  Copy(2)->SetActive(false);
  EXPECT_EQ(found(), 3);

  Press();  // the alias is placed for brick 0, exactly as a tap on it would
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1);
  EXPECT_FALSE(Copy(3)->ActiveSelf());
  manager->StartAutoBuild();  // stop the run
  Copy(0)->SetActive(true);
  Copy(2)->SetActive(true);

  // Brick 1 is in a group of its own; an index outside the copies finds nothing.
  EXPECT_EQ(found(), 1);
  for (int outside : {-1, 4}) {
    GameSession::Current().build.currentPieceIndex = outside;
    EXPECT_EQ(found(), -1) << outside;
  }
}

// A run that finds nothing to place costs nothing: the piece is looked for before it is paid.
struct NothingCase {
  const char* what;
  int bricks, placedBefore;
  bool hideRequired;
  // A brick in no alias group lies on the floor, but no tap places it.
  bool ungroupRequired;
};

class AutoBuildNothingTest : public AutoBuildTest,
                             public ::testing::WithParamInterface<NothingCase> {};

TEST_P(AutoBuildNothingTest, NothingToPlaceSpendsNoPiece) {
  const NothingCase c = GetParam();
  Open(c.bricks, 5);
  for (int i = 0; i < c.placedBefore; ++i)
    ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  if (c.hideRequired)
    Copy(0)->SetActive(false);
  if (c.ungroupRequired)
    GameSession::Current().build.BrickAliasGroups.erase(
        GameSession::Current().build.BrickAliasGroups.begin());
  Log::Clear();
  Press();
  RunSeconds(1.0f);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, c.placedBefore);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 5);
  EXPECT_FALSE(manager->isAutoBuildActive);
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "[AutoBuild] Не нашли подходящую деталь"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoBuildNothingTest,
    ::testing::Values(NothingCase{"CompleteSet", 2, 2, false, false},
                      NothingCase{"RequiredPieceNotOnTheFloor", 4, 0, true, false},
                      NothingCase{"RequiredBrickInNoGroup", 4, 0, false, true}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(AutoBuildTest, ARunEndsWithTheSetAndKeepsThePiecesItDidNotUse) {
  Open(2, 5);
  Press();
  RunSeconds(2.0f);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 2);
  EXPECT_TRUE(overlay->ActiveSelf()) << "the last automatic placement completes the set";
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 3);
  EXPECT_FALSE(manager->isAutoBuildActive);
}

}  // namespace
}  // namespace kavo

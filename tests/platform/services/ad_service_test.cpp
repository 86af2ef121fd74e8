/*
 * Drives the simulated ad service through the engine's frame loop and records its events by name
 * in a journal. Calls such as Initialize and Show only start something; their events reach the
 * journal when RunFrames advances the world. The tests therefore check the journal both before and
 * after running frames, and clear it between steps.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/services/simulated_ad_service.h"

namespace kavo {
namespace {

class AdServiceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ads = std::make_shared<SimulatedAdService>();
    ads->settings().rewardedSeconds = 0.5f;
    // The service must be a system of the world, or RunFrames would not reach it and no event
    // would arrive.
    world().AddSystem(ads);
    // Builds a handler that appends a fixed name. It keeps only the pointer, which is fine for the
    // string literals passed below.
    auto note = [this](const char* name) { return [this, name] { journal.push_back(name); }; };
    ads->OnInitialized.Subscribe(note("initialised"));
    ads->OnInterstitialLoaded.Subscribe(note("interstitial loaded"));
    ads->OnBannerLoaded.Subscribe(note("banner loaded"));
    ads->OnRewardedVideoLoaded.Subscribe(note("rewarded loaded"));
    ads->OnInterstitialShown.Subscribe(note("interstitial shown"));
    ads->OnRewardedVideoFinished.Subscribe(note("rewarded finished"));
  }
  std::shared_ptr<SimulatedAdService> ads;
  std::vector<std::string> journal;
};

TEST_F(AdServiceTest, CallbacksArriveInTheFrameLoopNotInsideTheCall) {
  ads->Initialize("key-from-settings", 7);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(ads->IsInitialized(AdService::kRewardedVideo));
  EXPECT_FALSE(ads->CanShow(AdService::kRewardedVideo)) << "not loaded yet";
  RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"initialised", "interstitial loaded",
                                               "banner loaded", "rewarded loaded"}));
  journal.clear();

  // Show takes one of the kShow constants, while CanShow, IsLoaded and IsInitialized take the ad
  // kinds that are combined as flags for Initialize.
  ASSERT_TRUE(ads->Show(AdService::kShowRewardedVideo, "shop_reward"));
  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(ads->CurrentCard());
  EXPECT_FALSE(ads->CanShow(AdService::kInterstitial)) << "one full-screen card at a time";
  // The frames must cover the 0.5 seconds set in SetUp; a longer countdown would need more of
  // them.
  RunFrames(40);  // the countdown ends, the card closes, the video counts as watched
  EXPECT_FALSE(ads->CurrentCard());
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded finished"}));

  journal.clear();
  ASSERT_TRUE(ads->Show(AdService::kShowInterstitial, "interstitial"));
  EXPECT_TRUE(journal.empty());
  RunFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"interstitial shown"}));
}

TEST_F(AdServiceTest, ReadinessRevenueAndRefusals) {
  ads->settings().rewardedAvailable = false;
  ads->settings().interstitialEcpm = 3.5;
  ads->settings().cappedPlacements = {"piece_reward"};
  ads->Initialize("", 7);
  EXPECT_FALSE(ads->IsInitialized(AdService::kInterstitial)) << "no app key";
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no app key"));
  // A refused initialisation does not block a later one. Only the kinds in the mask are set up, so
  // the banner stays uninitialised.
  ads->Initialize("key-from-settings", AdService::kInterstitial | AdService::kRewardedVideo);
  EXPECT_FALSE(ads->IsInitialized(AdService::kBanner));
  RunFrames(1);
  EXPECT_FALSE(ads->IsLoaded(AdService::kRewardedVideo));
  EXPECT_FALSE(ads->Show(AdService::kShowRewardedVideo, "default"));
  EXPECT_TRUE(ads->CanShow(AdService::kInterstitial));
  // The cap applies to the named placement only, as the same kind can still be shown without it.
  EXPECT_FALSE(ads->CanShow(AdService::kInterstitial, "piece_reward"));
  EXPECT_DOUBLE_EQ(ads->PredictedEcpm(AdService::kInterstitial), 3.5);
  EXPECT_FALSE(ads->Show(77, "default"));

  // A video closed before its end pays nothing.
  ads->settings().rewardedAvailable = true;
  ads->SetLoaded(AdService::kRewardedVideo, true);
  RunFrames(1);
  ASSERT_TRUE(ads->Show(AdService::kShowRewardedVideo, "default"));
  journal.clear();
  ads->CloseCard();
  // Longer than the 40 frames in which a full video pays out above, so a missing reward cannot be
  // put down to stopping too early.
  RunFrames(60);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "rewarded finished"), 0);
}

}  // namespace
}  // namespace kavo

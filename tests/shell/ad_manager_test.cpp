// The advertising front with the stand-in provider: which ad a request shows, when its rewards
// are paid, the ad-ready objects and the header moved for a banner.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/content_loader.h"
#include "platform/input/input.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/rect_transform.h"
#include "profile/economy_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/ad_button.h"
#include "shell/ad_manager.h"
#include "shell/header_padding.h"
#include "shell/static_ad_caller.h"

namespace kavo::testing {
namespace {

using Profile = EventSavingSystem;

// A test that needs the provider adds it to the world before Front(), because the frames Front()
// runs are the ones in which the front initialises that service. Coins in the session profile
// serve as the measure of whether and when a reward was paid.
class AdManagerTest : public EconomyTest {
 protected:
  // Overwrites loadSeconds with 0 whatever the caller passed, so ads are ready almost at once. A
  // test about the loading delay has to build the service itself and store it in ads_.
  std::shared_ptr<SimulatedAdService> Ads(SimulatedAdService::Settings settings) {
    settings.loadSeconds = 0.0f;
    ads_ = std::make_shared<SimulatedAdService>(settings);
    world().AddSystem(ads_);
    return ads_;
  }
  // A front as the scenes place it, started (its first frame has run).
  Handle<AdManager> Front(const std::string& key = "test-key") {
    auto front = GameObject::Create("AdManager")->AddComponent<AdManager>();
    // The key has to be set before the frames below run, since the front reads it when it starts.
    front->appKeyAndroid = key;
    RunFrames(3);
    return front;
  }
  std::shared_ptr<SimulatedAdService> ads_;
};

TEST_F(AdManagerTest, StartInitialisesAllThreeKindsWithTheConfiguredKey) {
  auto ads = Ads({});
  auto front = Front("game-key");
  // 7 has three bits set, one for each kind of ad.
  EXPECT_EQ(front->AdTypes(), 7);
  EXPECT_EQ(ads->AppKey(), "game-key");
  EXPECT_TRUE(ads->IsInitialized(AdService::kRewardedVideo));
  EXPECT_FALSE(ads->SmartBanners());
  EXPECT_FALSE(ads->TabletBanners());
}

TEST_F(AdManagerTest, AnEmptyKeyShowsNoAdsAndTheGameGoesOn) {
  auto ads = Ads({});
  Front("");
  EXPECT_FALSE(ads->IsInitialized(AdService::kInterstitial));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no application key"));
  // Starting from zero makes the balance below equal to the reward alone.
  SessionProfile().Coins = 0;
  AdManager::ShowRewardedOrInterstitial({MakeReward(RewardType::Coins, 5)});
  EXPECT_EQ(SessionProfile().Coins, 5) << "with nothing to show the player is paid at once";
}

// Which ad a request shows and when it pays, by readiness and predicted revenue.
TEST_F(AdManagerTest, RequestShowsTheRichestReadyAdAndPaysAtTheRightMoment) {
  // An interstitial pays at once, a video only when it has played to its end. Revenue is compared
  // only among loaded ads: in the last row the interstitial predicts 3 against 2 but is not
  // loaded, so the video shows. At 2 against 2 the video wins the tie.
  struct Case {
    const char* what;
    bool interstitial, rewarded;
    double interstitialEcpm, rewardedEcpm;
    int shownStyle;
    bool paidAtOnce;
  } cases[] = {
      {"nothing loaded", false, false, 1, 2, AdService::kShowInterstitial, true},
      {"richer interstitial", true, true, 3, 2, AdService::kShowInterstitial, true},
      {"equal revenues", true, true, 2, 2, AdService::kShowRewardedVideo, false},
      {"richer video", true, true, 1, 2, AdService::kShowRewardedVideo, false},
      {"richer interstitial not loaded", false, true, 3, 2, AdService::kShowRewardedVideo, false},
  };
  auto ads = Ads({});
  Front();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads->settings().interstitialEcpm = c.interstitialEcpm;
    ads->settings().rewardedEcpm = c.rewardedEcpm;
    ads->SetLoaded(AdService::kInterstitial, c.interstitial);
    ads->SetLoaded(AdService::kRewardedVideo, c.rewarded);
    ads->settings().reloadSeconds = 1000.0f;  // what is shown does not come back in this case
    RunFrames(2);
    SessionProfile().Coins = 0;
    AdManager::ShowRewardedOrInterstitial({MakeReward(RewardType::Coins, 10)}, "shop_reward");
    // With nothing loaded no ad is expected, so the shownStyle of the first row is not compared;
    // that row only checks the payment.
    if (c.interstitial || c.rewarded) {
      ASSERT_FALSE(ads->Shown().empty());
      EXPECT_EQ(ads->Shown().back().first, c.shownStyle);
      EXPECT_EQ(ads->Shown().back().second, "shop_reward");
    }
    EXPECT_EQ(SessionProfile().Coins, c.paidAtOnce ? 10 : 0);
    // 360 frames are 6 s at 60 frames a second, longer than the card's 5 s countdown. A video's
    // balance goes from 0 to 10 in this time, while one paid at once has to stay at 10 and not
    // reach 20.
    RunFrames(int(6.0f * 60));  // the card's countdown runs out and it closes by itself
    EXPECT_EQ(SessionProfile().Coins, 10) << "paid exactly once";
  }
}

// The stand-in card speaks the player's language and says what the ad is for; the placement's
// own name ("piece_reward") is never shown.
TEST_F(AdManagerTest, TheCardSaysWhatTheAdIsForInThePlayersLanguage) {
  ContentLoader::LoadAdCardTexts();
  SimulatedAdService::Settings s;
  // The card stays up until CloseCard(), so its texts can be read while it is showing.
  s.autoClose = false;
  // Without a reload delay the next language finds an ad ready again after the two frames at the
  // end of the loop.
  s.reloadSeconds = 0.0f;
  auto ads = Ads(s);
  Front();
  std::set<std::string> offers;
  for (int language = 0; language < 6; ++language) {
    SCOPED_TRACE(language);
    GameSession::Current().options.Language = language;
    AdManager::ShowRewardedOrInterstitial({MakeReward(RewardType::Pieces, 10)}, "piece_reward");
    ASSERT_TRUE(ads->CurrentCard());
    const AdService::CardTexts& texts = ads->GetCardTexts();
    for (const std::string* text : {&texts.offer, &texts.rewardedVideo, &texts.rewardIn,
                                    &texts.rewardEarned, &texts.advertisement}) {
      EXPECT_FALSE(text->empty());
      EXPECT_EQ(text->find("piece_reward"), std::string::npos) << *text;
    }
    // The text keeps its placeholder here because the number changes as the countdown runs; the
    // card fills it in when it draws.
    EXPECT_NE(texts.rewardIn.find("{0}"), std::string::npos) << "the seconds have their place";
    // A set drops duplicates, so six entries at the end mean that no two languages share the same
    // offer.
    offers.insert(texts.offer);
    ads->CloseCard();
    RunFrames(2);
  }
  EXPECT_EQ(offers.size(), 6u) << "each language has its own words";

  // A placement without an offer line shows none, rather than its name.
  GameSession::Current().options.Language = 0;
  // The service still holds the offer from the last pass of the loop. Finding it empty shows that
  // a request replaces the old offer even when it has none of its own.
  AdManager::ShowRewardedOrInterstitial({}, "level_end");
  EXPECT_EQ(ads->GetCardTexts().offer, "");
  ads->CloseCard();
}

TEST_F(AdManagerTest, TwoRequestsBeforeAVideoFinishesPayOnlyTheSecondOnce) {
  Ads({});
  Front();
  SessionProfile().Coins = 0;
  AdManager::ShowRewardedOrInterstitial({MakeReward(RewardType::Coins, 10)});
  EXPECT_EQ(SessionProfile().Coins, 0) << "the video plays first";
  // While the video's card is up no other ad can show: the second request pays at once.
  AdManager::ShowRewardedOrInterstitial({MakeReward(RewardType::Coins, 30)});
  EXPECT_EQ(SessionProfile().Coins, 30);
  // The balance would reach 40 here if the first request's 10 coins were still waiting when the
  // video ends.
  RunFrames(6 * 60);  // the video runs to its end
  EXPECT_EQ(SessionProfile().Coins, 30) << "the first request's rewards were replaced";

  // Waiting rewards are replaced, not added to.
  GameSession::Current().shell.ads.AdRewardsNext = {MakeReward(RewardType::Coins, 1)};
  // The second assignment discards the single coin, so the finished video takes the balance from
  // 30 to 35, not 36.
  GameSession::Current().shell.ads.AdRewardsNext = {MakeReward(RewardType::Coins, 5)};
  AdManager::OnRewardedVideoFinished();
  EXPECT_EQ(SessionProfile().Coins, 35);
  Log::Clear();
  // The call before this one emptied the waiting list, which is what keeps a repeated callback
  // from paying twice.
  AdManager::OnRewardedVideoFinished();
  EXPECT_EQ(SessionProfile().Coins, 35) << "nothing waiting, nothing paid";
  // The log was cleared just before the second call, so this entry comes from a call that paid
  // nothing: the callback logs whether or not rewards wait.
  EXPECT_TRUE(Log::Contains("📘 REWARDED SHOWN"));
}

TEST_F(AdManagerTest, ARewardedCardClosedEarlyPaysNothing) {
  SimulatedAdService::Settings s;
  s.autoClose = false;
  auto ads = Ads(s);
  Front();
  SessionProfile().Coins = 0;
  auto caller = GameObject::Create("Caller")->AddComponent<StaticAdCaller>();
  caller->reward = {MakeReward(RewardType::Coins, 10)};
  caller->ShowRewarded("piece_reward");
  ASSERT_TRUE(ads->CurrentCard());
  // One second is well inside the 5 s countdown, so the reward is not yet earned when the card
  // closes.
  RunFrames(60);
  ads->CloseCard();
  RunFrames(2);
  EXPECT_EQ(SessionProfile().Coins, 0);
  // Closing early neither pays nor clears the list. The next finished video would pay this entry
  // unless another request replaces it first.
  EXPECT_EQ(GameSession::Current().shell.ads.AdRewardsNext.size(), 1u)
      << "the rewards stay waiting";
}

TEST_F(AdManagerTest, HeaderMovesDownByTheBannerHeight) {
  auto header = GameObject::Create("Header");
  auto rect = header->AddComponent<RectTransform>();
  rect->SetAnchoredPosition({12.0f, -5.0f});
  auto padding = header->AddComponent<HeaderPadding>();
  padding->HeaderPanel = rect;
  padding->HeaderPanelNoBannerPadding = -5.0f;
  // The expected positions fit -20 - 50 * dpi / 160: at 480 dpi that is -20 - 150 = -170, at 160
  // dpi -20 - 50 = -70. A density of 0 gives the same result as 160.
  const struct { float dpi, y; } cases[] = {{0.0f, -70.0f}, {480.0f, -170.0f}, {160.0f, -70.0f}};
  for (const auto& c : cases) {
    Input::SetScreen(1080, 1920, c.dpi);
    padding->HeaderPaddingForBanners();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, c.y) << c.dpi;
    // Only the height may change; the header keeps its horizontal place.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 12.0f);
    // Puts back the height stored in HeaderPanelNoBannerPadding, so the next density starts from
    // -5 again and shifts do not add up.
    padding->HeaderPaddingWithoutBanners();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -5.0f);
  }
}

TEST_F(AdManagerTest, ABannerLoadingMovesTheHeaderWhenThereIsOne) {
  auto ads = Ads({});
  Front();
  AdManager::ShowBanner();
  RunFrames(2);  // no header in the scene: nothing happens, nothing is reported
  EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
  EXPECT_TRUE(ads->BannerVisible());

  Input::SetScreen(1080, 1920, 0.0f);
  auto header = GameObject::Create("Header");
  auto rect = header->AddComponent<RectTransform>();
  header->AddComponent<HeaderPadding>()->HeaderPanel = rect;
  // The banner has already loaded, so the callback is called by hand. It is given no header and
  // has to find the one now in the scene.
  AdManager::OnBannerLoaded();
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -70.0f);
  AdManager::HideBanner();
  EXPECT_FALSE(ads->BannerVisible());
}

TEST_F(AdManagerTest, ABannerAskedForBeforeItLoadsShowsWhenItLoads) {
  SimulatedAdService::Settings s;
  s.loadSeconds = 0.5f;
  // Built without Ads(), which would set the loading time to 0 and leave no gap between the
  // request and the load.
  ads_ = std::make_shared<SimulatedAdService>(s);
  world().AddSystem(ads_);
  AdManager::ShowBanner();  // the build scene asks before the front has started the service
  Front();
  // Front() ran 3 frames, 0.05 s of the 0.5 s load, so the request is still waiting.
  EXPECT_FALSE(ads_->BannerVisible());
  // 40 frames are about 0.67 s, enough to pass the 0.5 s load.
  RunFrames(40);
  EXPECT_TRUE(ads_->BannerVisible());
  AdManager::HideBanner();
  // Unloading the banner makes the next ShowBanner() wait again, so that HideBanner() has a
  // waiting request to cancel.
  ads_->SetLoaded(AdService::kBanner, false);
  AdManager::ShowBanner();
  AdManager::HideBanner();  // hidden again before it loaded: it stays hidden
  ads_->SetLoaded(AdService::kBanner, true);
  RunFrames(2);
  EXPECT_FALSE(ads_->BannerVisible());
}

TEST_F(AdManagerTest, AdReadyObjectsAppearWhenAnAdLoads) {
  SimulatedAdService::Settings s;
  s.loadSeconds = 1.0f;
  ads_ = std::make_shared<SimulatedAdService>(s);
  world().AddSystem(ads_);
  auto shown = GameObject::Create("WatchButton");
  auto button = GameObject::Create("AdButton")->AddComponent<AdButton>();
  // The component switches the objects in this list, not its own object.
  button->objcts = {shown};
  ads_->Initialize("key", 7);
  RunFrames(2);
  EXPECT_FALSE(shown->ActiveSelf()) << "nothing is ready before the first load";
  // 90 frames are 1.5 s, past the 1 s load; the two frames before were only about 0.03 s.
  RunFrames(90);
  EXPECT_TRUE(shown->ActiveSelf());
  GameObject::Destroy(&button->gameObject());
  RunFrames(2);
  // The service outlives the button, so the button has to unsubscribe when it is destroyed; a
  // subscription left behind would be called for an object that is gone.
  EXPECT_FALSE(ads_->OnRewardedVideoLoaded.HasSubscribers());
}

}  // namespace
}  // namespace kavo::testing

// What the player reads when the game refuses: a wrong or second promo code, a purchase without
// enough coins, an ad that is not ready. Each shows its toast, with the game's own texts.
#include <functional>

#include "content/content_loader.h"
#include "economy_fixture.h"
#include "platform/services/simulated_ad_service.h"
#include "profile/game_session.h"
#include "profile/promo_code_manager.h"
#include "profile/session_profile.h"
#include "profile/shop_manager.h"
#include "profile/shop_slot.h"
#include "shell/toast.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

// Adds the game's toast on top of the economy fixture. The toast has to exist before a refusal
// happens, because the test reads each message from Toast::Current().
class RefusalToastTest : public testing::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ContentLoader::CreateToast();
    RunFrames(1);
  }
};

// Goes through the refusals one after another on a single toast. For each it checks the key, the
// visible panel and the text in all six languages.
TEST_F(RefusalToastTest, EachRefusalShowsItsMessageInEveryLanguage) {
  auto promoObject = GameObject::Create("Promo");
  // This object is active from the start, so the input and the codes have to be in place before
  // the first frame below.
  auto promo = promoObject->AddComponent<PromoCodeManager>();
  promo->promoInput = GameObject::Create("Input", promoObject.Get())->AddComponent<InputField>();
  promo->promoCodes = {{"gift", MakeReward(RewardType::Coins, 10)}};
  auto shopObject = GameObject::Create("Shop");
  shopObject->SetTag(ShopManager::kTag);
  auto shop = shopObject->AddComponent<ShopManager>();
  auto slotObject = GameObject::Create("Slot");
  slotObject->SetActive(false);  // only its bundle is needed, not its labels
  auto slot = slotObject->AddComponent<ShopSlot>();
  slot->SlotBundle = std::make_shared<StoreBundle>();
  slot->SlotBundle->price = 150.0f;
  auto ads = std::make_shared<SimulatedAdService>();
  // Both kinds of ad are switched off, so the call that may fall back from a rewarded ad to an
  // interstitial finds neither.
  ads->settings().rewardedAvailable = false;
  ads->settings().interstitialAvailable = false;
  world().AddSystem(ads);
  RunFrames(1);

  struct Case {
    const char* what;
    std::function<void()> act;
    const char* toast;
  } cases[] = {
      {"a wrong promo code",
       [&] {
         promo->promoInput->SetText("nope");
         promo->CheckPromo(promo->promoInput.Get());
       },
       "promo_wrong"},
      {"too few coins",
       [&] {
         // One coin below the price of 150.
         SessionProfile().Coins = 149;
         shop->BuyBundle(slot.Get());
       },
       "coins_short"},
      {"no ad ready", [&] { AdManager::ShowRewardedOrInterstitial({}, "shop_reward"); },
       "ad_not_ready"},
      {"a code after one was redeemed",
       [&] {
         // The flag is written straight into the profile, so no reward is paid. It stays set, so a
         // case that needs an unclaimed profile has to stand before this one.
         SessionProfile().PromoClaimed = true;
         promo->promoInput->SetText("gift");
         promo->CheckPromo(promo->promoInput.Get());
       },
       "promo_claimed"},
  };
  Toast* toast = Toast::Current();
  ASSERT_NE(toast, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this wait the previous toast could still be up, and its panel would satisfy the
    // visibility check.
    RunFrames(200);  // the last message has gone
    ASSERT_FALSE(toast->Showing());
    c.act();
    EXPECT_EQ(toast->ShownKey(), c.toast);
    EXPECT_TRUE(toast->panel->ActiveSelf());
    for (int language = 0; language < 6; ++language) {
      GameSession::Current().options.Language = language;
      // The text is looked up in the language set at the time of the call, so one toast can be
      // read in all languages without being shown again.
      const std::string text = toast->ShownText();
      EXPECT_FALSE(text.empty());
      EXPECT_NE(text, c.toast) << "the toast shows a sentence, not its key";
      if (language > 0) {
        // The text in the tested language is already copied, so the language can go back to 0 for
        // the comparison; the loop head sets the next one.
        GameSession::Current().options.Language = 0;
        EXPECT_NE(text, toast->ShownText()) << "language " << language << " has its own text";
      }
    }
    GameSession::Current().options.Language = 0;
  }
  // The amount set by the purchase case. A sale would have lowered it, and the gift code would
  // have made it 159.
  EXPECT_EQ(SessionProfile().Coins, 149) << "the refusals changed nothing";
}

}  // namespace
}  // namespace kavo

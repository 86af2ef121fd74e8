/*
 * Buys bundles through ShopSlot and ShopManager and follows the effects into the profile, the
 * preferences, the slot's look and the log. Slot builds a complete slot and runs the frame that
 * fills it; the tests then buy through the slot or call the manager directly to get past a
 * disabled button. Coins, store money and a watched ad are the three ways to pay. The profile
 * starts with 25 pieces and 1 pack, and tests that spend coins first set their own amount.
 */
#include "profile/shop_manager.h"
#include "profile/session_profile.h"

#include "economy_fixture.h"
#include "platform/preference_store.h"
#include "platform/services/simulated_ad_service.h"
#include "profile/shop_slot.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class ShopTest : public testing::EconomyTest {
 protected:
  // The slots built below are given no reference to this manager; the object carries the shop's
  // tag instead.
  void SetUp() override {
    EconomyTest::SetUp();
    auto object = GameObject::Create("Shop");
    object->SetTag(ShopManager::kTag);
    shop = object->AddComponent<ShopManager>();
  }
  // Leaves the purchase flags at their defaults, which the tests rely on as a bundle priced in
  // coins that can be bought again.
  static std::shared_ptr<StoreBundle> Bundle(const std::string& id, float price,
                                             std::vector<std::shared_ptr<Reward>> contents) {
    auto bundle = std::make_shared<StoreBundle>();
    bundle->bundleId = id;
    bundle->displayName = "Bundle " + id;
    bundle->price = price;
    bundle->contents = std::move(contents);
    return bundle;
  }
  // A slot with all its labels, filled at its first frame.
  Handle<ShopSlot> Slot(std::shared_ptr<StoreBundle> bundle) {
    auto object = GameObject::Create("Slot");
    // Kept inactive until each label is assigned, because a slot that starts without its labels
    // removes itself, as the last test shows.
    object->SetActive(false);
    auto slot = object->AddComponent<ShopSlot>();
    slot->SlotBundle = std::move(bundle);
    for (auto* field : {&slot->PriceField, &slot->TitleField, &slot->CountField})
      *field = GameObject::Create("Label", object.Get())->AddComponent<StyledText>();
    slot->BuyButton = object->AddComponent<Button>();
    slot->ImageField = GameObject::Create("Icon", object.Get())->AddComponent<Image>();
    slot->CurrencyField = GameObject::Create("Coin", object.Get())->AddComponent<Image>();
    object->SetActive(true);
    RunFrames(1);
    return slot;
  }
  // All four signs have to agree: the text, its colour, the disabled button and the hidden coin
  // icon.
  static bool ShowsOwned(const ShopSlot& slot) {
    return slot.PriceField->text == "Owned" && slot.PriceField->color == ShopSlot::kOwnedColor &&
           !slot.BuyButton->interactable && !slot.CurrencyField->Enabled();
  }

  Handle<ShopManager> shop;
};

TEST_F(ShopTest, CoinPricesAreChargedTruncatedAndRefusedWhenShort) {
  const struct {
    float price;
    int coins;
    int after;
    bool granted;
  } cases[] = {{150.0f, 149, 149, false},
               {150.0f, 150, 0, true},
               {99.9f, 100, 1, true},
               {3e9f, 100, 100, false},
               {0.0f, 0, 0, true}};
  // The price loses its fraction: 99.9 is charged as 99 and leaves 1 of 100 coins. 3e9 does not
  // fit in 32 bits, so it is refused with an error before any coins move. A price of 0 is a valid
  // sale even with no coins.
  for (const auto& c : cases) {
    SessionProfile().Coins = c.coins;
    SessionProfile().AutoBuildPieces = 0;
    auto slot = Slot(Bundle("p", c.price, {MakeReward(RewardType::Pieces, 10)}));
    // All rows use the same bundle name, so an earlier row's purchase message would otherwise
    // satisfy the log check.
    Log::Clear();
    slot->BuyBundle();
    EXPECT_EQ(SessionProfile().Coins, c.after) << c.price;
    EXPECT_EQ(SessionProfile().AutoBuildPieces, c.granted ? 10 : 0)
        << "pieces granted for " << c.price;
    EXPECT_EQ(Log::Contains("✅ Куплен бандл: Bundle p"), c.granted);
    EXPECT_FALSE(ShowsOwned(*slot)) << "a repeatable bundle stays purchasable";
    if (c.price > 2147483647.0f) {
      EXPECT_TRUE(Log::Contains(LogLevel::Error, "вне 32-битного диапазона"));
    }
  }
  SessionProfile().Coins = 149;
  Slot(Bundle("p", 150.0f, {}))->BuyBundle();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "❌ Недостаточно монет для покупки"));
}

TEST_F(ShopTest, OnceOnlyBundleShowsOwnedAfterThePurchaseAndIsNotSoldAgain) {
  SessionProfile().Coins = 100;
  auto bundle = Bundle("starter", 40.0f, {MakeReward(RewardType::Pack, 2)});
  bundle->canBePurchasedMultipleTimes = false;
  auto slot = Slot(bundle);
  EXPECT_EQ(slot->PriceField->text, "40");
  EXPECT_EQ(slot->CountField->text, "x1");
  slot->BuyBundle();
  EXPECT_TRUE(ShowsOwned(*slot));
  EXPECT_EQ(PreferenceStore::GetInt("bundle_starter_purchased"), 1);
  EXPECT_EQ(SessionProfile().Packs, 3) << "packs are granted with no PacksManager in the scene";
  // Goes to the manager directly, since the slot's button is disabled. The manager makes its own
  // check, and the coins stay at 100 - 40 = 60.
  shop->BuyBundle(slot.Get());
  EXPECT_TRUE(Log::Contains("⚠️ Бандл 'Bundle starter' уже куплен"));
  EXPECT_EQ(SessionProfile().Coins, 60);
  // The new slot has made no purchase itself; it learns of the earlier one from the preference key
  // built from the bundle's id.
  EXPECT_TRUE(ShowsOwned(*Slot(bundle))) << "a new slot reads the purchase key";
}

TEST_F(ShopTest, AdvertisementAndRealCurrencyBundles) {
  SessionProfile().Coins = 10;
  auto real = Bundle("gems", 4.99f, {MakeReward(RewardType::Coins, 500)});
  real->isRealCurrency = true;
  // No store on this platform: shown as unavailable, and a purchase grants nothing.
  auto unsold = Slot(real);
  EXPECT_EQ(unsold->PriceField->text, ShopSlot::kUnavailable);
  EXPECT_FALSE(unsold->BuyButton->interactable);
  shop->BuyBundle(unsold.Get());
  EXPECT_EQ(SessionProfile().Coins, 10);
  EXPECT_TRUE(Log::Contains("не продаётся на этом устройстве"));
  EXPECT_FALSE(Log::Contains("💳 Покупка за реальные деньги инициирована (заглушка)"));
  // Where a store sells it, it is granted at once, with no coins spent.
  GameSession::Current().StoreAvailable = true;
  // A second slot is needed because the first filled its label while no store was available.
  auto realSlot = Slot(real);
  EXPECT_EQ(realSlot->PriceField->text, "$4.99");
  realSlot->BuyBundle();
  // 10 + 500. Had the price been taken in coins as well, 4.99 would have cost 4 and left 506.
  EXPECT_EQ(SessionProfile().Coins, 510) << "granted at once, no coins spent";
  EXPECT_TRUE(Log::Contains("💳 Покупка за реальные деньги инициирована (заглушка)"));

  // A rewarded video: the bundle is marked at the tap and paid once, when the video finishes.
  SimulatedAdService::Settings settings;
  // With interstitials off, the rewarded video is the only ad that can play.
  settings.interstitialAvailable = false;
  settings.rewardedSeconds = 0.5f;
  settings.reloadSeconds = 0.5f;
  auto ads = std::make_shared<SimulatedAdService>(settings);
  world().AddSystem(ads);
  ads->Initialize("key", 7);
  RunFrames(2);
  auto ad = Bundle("ad", 0.0f, {MakeReward(RewardType::Coins, 25)});
  ad->forReward = true;
  ad->canBePurchasedMultipleTimes = false;
  auto adSlot = Slot(ad);
  EXPECT_EQ(adSlot->PriceField->text, "Free");
  adSlot->BuyBundle();
  EXPECT_TRUE(ShowsOwned(*adSlot));
  ASSERT_TRUE(ads->CurrentCard()) << "the video plays";
  RunFrames(15);  // a quarter of the video
  EXPECT_EQ(SessionProfile().Coins, 510) << "nothing paid while the video plays";
  RunFrames(60);  // the video ends and its card closes
  EXPECT_FALSE(ads->CurrentCard());
  EXPECT_EQ(SessionProfile().Coins, 535) << "paid when the video finished";
  // Waits on after the payment, so a second one would show as 560.
  RunFrames(60);
  EXPECT_EQ(SessionProfile().Coins, 535) << "paid once";

  // A video that the player closes early pays nothing.
  auto again = Bundle("ad_again", 0.0f, {MakeReward(RewardType::Coins, 25)});
  again->forReward = true;
  auto againSlot = Slot(again);
  againSlot->BuyBundle();
  ASSERT_TRUE(ads->CurrentCard()) << "the video plays";
  // Closed after 5 frames, well before the half-second video can end.
  RunFrames(5);
  ads->CloseCard();
  // Long enough for the video to have finished had it gone on, so a late payment would be seen.
  RunFrames(60);
  EXPECT_EQ(SessionProfile().Coins, 535) << "a video closed early pays nothing";
}

TEST_F(ShopTest, SingleSetBundleOfAnOwnedSetCannotBeBought) {
  auto set = MakeSetWithModel(2, "Boat");
  set->duplicateBoxCoinReward = 30;
  SessionProfile().Coins = 500;
  auto slot = Slot(Bundle("boat", 200.0f, {MakeReward(RewardType::Set, 0, set)}));
  EXPECT_FALSE(ShowsOwned(*slot));
  slot->BuyBundle();
  EXPECT_TRUE(Profile::IsSetUnlocked(2));
  // 500 - 200. The set was still locked, so the 30 duplicate coins are not added.
  EXPECT_EQ(SessionProfile().Coins, 300);
  EXPECT_TRUE(ShowsOwned(*slot));
  // This bundle has another id and was never bought. It shows as owned because its only content is
  // a set the player already has, not because of a purchase key.
  EXPECT_TRUE(ShowsOwned(*Slot(Bundle("boat2", 200.0f, {MakeReward(RewardType::Set, 0, set)}))));
}

TEST_F(ShopTest, ShopGrantFeedsExperienceAndPiecesAndSectionsSwitch) {
  // 130 points make one level and leave 30.
  ShopManager::GiveReward(MakeReward(RewardType::Experience, 130));
  ShopManager::GiveReward(MakeReward(RewardType::Pieces, 4));
  EXPECT_EQ(SessionProfile().GamePassLevel, 1);
  EXPECT_EQ(SessionProfile().GamePassExpNow, 30);
  EXPECT_EQ(SessionProfile().AutoBuildPieces, 29);
  for (auto* view : {&shop->PopularView, &shop->SetsView, &shop->PacksView, &shop->CoinsView})
    *view = GameObject::Create("View");
  // The chosen section is named by its object, and the same call has to hide the other three.
  shop->ShowShopTabView(shop->PacksView.Get());
  EXPECT_TRUE(shop->PacksView->ActiveSelf());
  EXPECT_FALSE(shop->PopularView->ActiveSelf() || shop->SetsView->ActiveSelf() ||
               shop->CoinsView->ActiveSelf());
}

TEST_F(ShopTest, SlotWithoutItsLabelsRemovesItself) {
  auto object = GameObject::Create("Broken");
  // The bundle is set, so the missing labels and button are what make the slot remove itself; the
  // handle turns false once its object is gone.
  object->AddComponent<ShopSlot>()->SlotBundle = Bundle("x", 1.0f, {});
  Handle<GameObject> handle = object;
  RunFrames(2);
  EXPECT_FALSE(handle);
  // The opposite case: all labels but no bundle. The slot has to get through its first frame
  // without one.
  Slot(nullptr);
  shop->BuyBundle(nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "❌ Попытка купить null-бандл"));
}

}  // namespace
}  // namespace kavo

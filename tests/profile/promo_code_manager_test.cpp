/*
 * Types codes into a PromoCodeManager and checks the profile, the two widgets and the log after
 * the attempts. MakeBox builds the box and runs its first frame, Enter submits a text, and Locked
 * reads the look of a box after a redemption. Expected totals start from the 5 coins of the
 * fixture's profile. A single PromoClaimed flag stands for all codes, so the order of the attempts
 * within a test matters.
 */
#include "profile/promo_code_manager.h"
#include "profile/session_profile.h"

#include <cstdint>
#include <limits>

#include "economy_fixture.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class PromoTest : public testing::EconomyTest {
 protected:
  // The object stays inactive until the input, the button and the codes are assigned, so the
  // component's first frame already finds them.
  Handle<PromoCodeManager> MakeBox(std::vector<PromoEntry> codes) {
    auto object = GameObject::Create("Promo");
    object->SetActive(false);
    auto box = object->AddComponent<PromoCodeManager>();
    box->promoInput = GameObject::Create("Input", object.Get())->AddComponent<InputField>();
    box->activateButton = GameObject::Create("Go", object.Get())->AddComponent<Button>();
    box->promoCodes = std::move(codes);
    object->SetActive(true);
    RunFrames(1);
    return box;
  }
  // Calls CheckPromo directly instead of pressing the button, so a code can still be submitted to
  // a locked box.
  void Enter(PromoCodeManager& box, const std::string& text) {
    box.promoInput->SetText(text);
    box.CheckPromo(box.promoInput.Get());
  }
  static bool Locked(const PromoCodeManager& box) {
    return box.promoInput->Text() == "Claimed" && !box.promoInput->interactable &&
           !box.activateButton->interactable;
  }
};

TEST_F(PromoTest, MixedCaseCodeRedeemsOnceForAllCodesAndSurvivesARestart) {
  auto box = MakeBox({{"WeLcOmE", MakeReward(RewardType::Coins, 100)},
                      {"second", MakeReward(RewardType::Coins, 7)}});
  Enter(*box, "nope");
  EXPECT_TRUE(Log::Contains("Неверный промокод."));
  EXPECT_FALSE(Locked(*box));
  Enter(*box, "  welcome  ");
  EXPECT_EQ(SessionProfile().Coins, 105);
  EXPECT_TRUE(SessionProfile().PromoClaimed);
  EXPECT_TRUE(Log::Contains("Промокод welcome активирован. Награда выдана!"));
  EXPECT_TRUE(Locked(*box));
  // A valid code worth 7 coins: without the claimed check the total would rise from 105 to 112.
  Enter(*box, "second");
  EXPECT_EQ(SessionProfile().Coins, 105) << "one code per player";
  EXPECT_TRUE(Log::Contains("Промокод уже был активирован ранее."));

  // With the profile wiped in memory, the flag can come back only through LoadAll. The new box has
  // no codes at all, so its lock depends on the flag alone.
  SessionProfile() = {};  // a fresh run
  Profile::LoadAll();
  EXPECT_TRUE(Locked(*MakeBox({}))) << "locked from the first frame after a restart";
}

// A reward the profile refuses (coins at their limit) leaves the code unused, to be redeemed
// once there is room.
TEST_F(PromoTest, ACodeWhoseRewardIsRefusedIsNotUsedUp) {
  auto box = MakeBox({{"gift", MakeReward(RewardType::Coins, 100)}});
  // Adding 100 here would pass the 32-bit limit by 50. The reward is refused whole, not cut down
  // to the 50 that fit.
  SessionProfile().Coins = std::numeric_limits<std::int32_t>::max() - 50;
  Enter(*box, "gift");
  EXPECT_EQ(SessionProfile().Coins, std::numeric_limits<std::int32_t>::max() - 50);
  EXPECT_FALSE(SessionProfile().PromoClaimed);
  EXPECT_FALSE(Locked(*box));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "код не использован"));
  SessionProfile().Coins = 0;
  Enter(*box, "gift");
  EXPECT_EQ(SessionProfile().Coins, 100);
  EXPECT_TRUE(SessionProfile().PromoClaimed);
}

TEST_F(PromoTest, FirstOfTwoLikeCodesWinsAndBlankEntriesNeverMatch) {
  auto box = MakeBox({{"   ", MakeReward(RewardType::Coins, 1000)},
                      {"", MakeReward(RewardType::Coins, 1000)},
                      {"GIFT", MakeReward(RewardType::Coins, 10)},
                      {" gift ", MakeReward(RewardType::Coins, 20)}});
  // Both inputs trim to nothing, as do the first two entries; a plain comparison would pay 1000.
  Enter(*box, "");
  Enter(*box, "   ");
  EXPECT_FALSE(SessionProfile().PromoClaimed) << "an empty box matches no code";
  EXPECT_EQ(SessionProfile().Coins, 5);
  // The last two entries are equal once trimmed and lowercased, so list order decides: 5 + 10 =
  // 15.
  Enter(*box, "gift");
  EXPECT_EQ(SessionProfile().Coins, 15);
}

TEST_F(PromoTest, CodesBeyondAsciiCompareWithoutCaseOrSurroundingSpace) {
  auto box = MakeBox({{"ПОДАРОК", MakeReward(RewardType::Coins, 40)}});
  // The no-break space and the Cyrillic letters need Unicode-aware trimming and case mapping.
  Enter(*box, "\u00a0подарок\t");
  EXPECT_EQ(SessionProfile().Coins, 45);
}

TEST_F(PromoTest, TypedControlCharactersAreEscapedInTheLog) {
  auto box = MakeBox({{"a\nb", MakeReward(RewardType::Coins, 1)}});
  // The line break sits inside the code, so trimming leaves it and it takes part in the match.
  Enter(*box, "a\nb");
  EXPECT_TRUE(Log::Contains("Промокод a\\x0Ab активирован."));
}

}  // namespace
}  // namespace kavo

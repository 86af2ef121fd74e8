/*
 * Checks that the on-screen counters and the waves of flying icons follow the balances in the
 * session profile. A test changes a balance, runs frames by hand, then reads back the text, the
 * rolling value or the number of icons under a spawner. Balances written straight into the profile
 * announce nothing, so those tests start the roll themselves, while the profile's update functions
 * drive counters and waves on their own. Timed expectations count frames of 1/60 s.
 */
#include "economy_fixture.h"
#include "platform/ui/text.h"
#include "profile/coin.h"
#include "profile/coin_field.h"
#include "profile/packs_field.h"
#include "profile/pieces_field.h"
#include "profile/session_profile.h"

namespace kavo {
namespace {

using Profile = EventSavingSystem;

class CountersTest : public testing::EconomyTest {
 protected:
  // The object stays inactive until its text is attached, so the field does not wake up without
  // one. The extra frame lets it show the current balance, which must therefore be set before this
  // call.
  template <class Field>
  Handle<Field> MakeField() {
    auto object = GameObject::Create("Counter");
    object->SetActive(false);
    auto field = object->AddComponent<Field>();
    field->text = object->AddComponent<Text>();
    object->SetActive(true);
    RunFrames(1);
    return field;
  }
  Handle<CanvasCoinManager> MakeEffects(int spawners) {
    auto canvas = GameObject::Create("Canvas");
    canvas->SetActive(false);
    auto manager = canvas->AddComponent<CanvasCoinManager>();
    for (int i = 0; i < spawners; ++i) {
      manager->coinSpawners.push_back(GameObject::Create("Spawn" + std::to_string(i), canvas.Get())
                                          ->AddComponent<RectTransform>());
      auto icon = GameObject::CreateTemplate("Icon" + std::to_string(i));
      icon->AddComponent<Coin>();
      manager->coinPrefabs.push_back(icon);
    }
    canvas->SetActive(true);
    RunFrames(1);
    return manager;
  }
  int Icons(const CanvasCoinManager& m, int spawner) const {
    return m.coinSpawners[static_cast<std::size_t>(spawner)]->gameObject().ChildCount();
  }
};

TEST_F(CountersTest, CoinCounterRollsLinearlyAndEndsOnTheTarget) {
  SessionProfile().Coins = 100;
  auto field = MakeField<CoinField>();
  EXPECT_EQ(field->text->text, "100");
  Profile::UpdateCoins(100);
  std::vector<int> shown;
  for (int i = 0; i < 32; ++i) {
    RunFrames(1);
    shown.push_back(field->CurrentValue());
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // Index 14 is the state after 15 frames, 0.25 s: half of the way from 100 to 200.
  EXPECT_NEAR(shown[14], 150, 4) << "half way after a quarter second";
  EXPECT_EQ(shown.back(), 200);
  EXPECT_EQ(field->text->text, "200");
}

TEST_F(CountersTest, HalvesRoundToEvenAndANewChangeRestartsFromTheShownValue) {
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last row guards the end of
  // a roll, since a float cannot hold 2147483647 exactly and would round it up out of range.
  const struct {
    int start, target;
    float t;
    int shown;
  } cases[] = {{0, 5, 0.5f, 2},
               {0, 7, 0.5f, 4},
               {200, 100, 0.25f, 175},
               {0, 10, 1.0f, 10},
               {0, 2147483647, 1.0f, 2147483647}};
  for (const auto& c : cases)
    EXPECT_EQ(RollingCounter::RollValue(c.start, c.target, c.t), c.shown)
        << c.start << "→" << c.target;

  SessionProfile().Packs = 0;
  auto field = MakeField<PacksField>();
  field->animationDuration = 1.0f;
  SessionProfile().Packs = 60;
  field->AnimateToTarget();
  RunFrames(30);
  EXPECT_NEAR(field->CurrentValue(), 30, 1);
  SessionProfile().Packs = 120;
  field->AnimateToTarget();
  RunFrames(30);
  // The first roll has reached about 30 of 60 when the target becomes 120, so half of the second
  // roll is 30 + 90 / 2 = 75.
  EXPECT_NEAR(field->CurrentValue(), 75, 2) << "the new roll starts from the value shown";
  RunFrames(40);
  EXPECT_EQ(field->CurrentValue(), 120);
  field->AnimateToTarget();
  EXPECT_EQ(field->text->text, "120") << "a roll to the shown value changes nothing";
}

TEST_F(CountersTest, PieceCounterJumpsAndFollowsWhileSwitchedOff) {
  auto field = MakeField<PiecesField>();
  EXPECT_EQ(field->text->text, "25");
  field->gameObject().SetActive(false);
  Profile::UpdatesAutoBuildPieces(-5);
  EXPECT_EQ(field->text->text, "20");
}

TEST_F(CountersTest, WavesFollowTheProfileAndTheirCounts) {
  auto effects = MakeEffects(2);
  Profile::UpdateCoins(250);
  RunFrames(20);
  EXPECT_EQ(Icons(*effects, 0), 5) << "five coins whatever the amount";
  Profile::UpdatePacks(3);
  Profile::UpdatePacks(-1);
  RunFrames(20);
  // Only the gain of 3 sends icons; the spending of 1 adds none.
  EXPECT_EQ(Icons(*effects, 1), 3);
  effects->SpawnCoins(1, 1, 0);
  RunFrames(70);
  EXPECT_EQ(Icons(*effects, 1), 13) << "a count of 0 takes coinsPerWave";
  Log::Clear();
  // Index 2 is past the two entries and -1 is before the first, so each call logs one warning and
  // adds no icon.
  effects->SpawnCoins(2, 0, 5);
  effects->SpawnCoins(0, -1, 5);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(Log::Contains("CanvasCoinManager: неправильный индекс!"));
  EXPECT_EQ(Icons(*effects, 0), 5);
}

TEST_F(CountersTest, AFiveCoinWaveTakesFourIntervals) {
  auto effects = MakeEffects(1);
  effects->SpawnCoins(0, 0, 5, 0.06f, 1.5f);
  EXPECT_EQ(Icons(*effects, 0), 1) << "the first icon at once";
  // Icons are due at 0, 0.06, 0.12, 0.18 and 0.24 s, so the fifth falls between frames 14 and 15.
  RunFrames(14);  // 0.233 s
  EXPECT_EQ(Icons(*effects, 0), 4);
  RunFrames(1);  // 0.25 s
  EXPECT_EQ(Icons(*effects, 0), 5);
  auto coin = effects->coinSpawners[0]->gameObject().Child(0)->GetComponent<Coin>();
  coin->OnAnimationEvent(Coin::kDestroyEvent);
  RunFrames(1);
  EXPECT_EQ(Icons(*effects, 0), 4);
  GameObject::Destroy(&effects->gameObject());
  RunFrames(1);
  EXPECT_EQ(CanvasCoinManager::Instance(), nullptr);
  EXPECT_TRUE(Profile::UpdateCoins(1)) << "no manager: no wave, the gain still counts";
}

TEST_F(CountersTest, CountersRefuseToLeaveThirtyTwoBits) {
  // Adding 100 would pass 2147483647, while adding 47 lands exactly on it.
  SessionProfile().Coins = 2147483600;
  EXPECT_FALSE(Profile::UpdateCoins(100));
  EXPECT_EQ(SessionProfile().Coins, 2147483600);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "32 бита"));
  auto field = MakeField<CoinField>();
  EXPECT_TRUE(Profile::UpdateCoins(47));
  RunFrames(40);
  EXPECT_EQ(field->text->text, "2147483647");
}

}  // namespace
}  // namespace kavo

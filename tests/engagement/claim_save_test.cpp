// A claim and what it pays reach the save file in one write: when that write fails the file
// keeps neither, and when it succeeds the file holds both, for every kind of claim.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engagement/weekly_reward.h"
#include "platform/files.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "profile/promo_code_manager.h"
#include "profile/reward_list.h"
#include "profile/saving.h"
#include "profile/session_profile.h"
#include "quest_fixture.h"

namespace kavo::testing {
namespace {

constexpr int kPaid = 100;

class ClaimSaveTest : public QuestTest {
 public:
  // A complete quest worth kPaid coins in the day's list.
  std::function<void()> QuestReady() {
    pieceQuests = {Quest("piece0", 5, false, kPaid)};
    auto manager = OpenMenu();
    SessionProfile().ActiveDailyQuestIds = {"piece0"};
    manager->GenerateQuestSlots();
    RunFrames(1);
    PreferenceStore::SetInt("piece0", 5);
    return [] { Row("piece0")->claimButton->InvokeListeners(); };
  }
  // Today's calendar day, worth kPaid coins.
  std::function<void()> CalendarReady() {
    auto object = GameObject::Create("Calendar");
    auto table = object->AddComponent<RewardList>();
    auto week = std::make_shared<WeeklyReward>();
    for (int d = 0; d < 7; ++d)
      week->dailyRewards.push_back(Coins(kPaid));
    table->weeklyRewards.push_back(week);
    object->AddComponent<WeeklyRewardManager>()->_rewardList = table;
    RunFrames(1);
    return [] { WeeklyRewardManager::ClaimDailyReward(); };
  }
  // A promo box whose one code pays kPaid coins.
  std::function<void()> PromoReady() {
    auto object = GameObject::Create("Promo");
    object->SetActive(false);
    auto box = object->AddComponent<PromoCodeManager>();
    box->promoInput = GameObject::Create("Input", object.Get())->AddComponent<InputField>();
    box->activateButton = GameObject::Create("Go", object.Get())->AddComponent<Button>();
    box->promoCodes = {{"welcome", Coins(kPaid)}};
    object->SetActive(true);
    RunFrames(1);
    return [box] {
      box->promoInput->SetText("welcome");
      box->CheckPromo(box->promoInput.Get());
    };
  }

  Saving OnDisk() const {
    std::vector<std::uint8_t> bytes;
    std::string error;
    Saving s;
    EXPECT_TRUE(Files::ReadAllBytes(folder_.File("GameData1.dat"), bytes));
    EXPECT_TRUE(Saving::Decode(bytes, s, error)) << error;
    return s;
  }
};

struct ClaimCase {
  const char* name;
  std::function<void()> (ClaimSaveTest::*ready)();
  bool (*claimed)(const Saving&);
};

bool Contains(const std::optional<std::vector<std::string>>& ids, const std::string& id) {
  return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

const ClaimCase kClaims[] = {
    {"quest", &ClaimSaveTest::QuestReady,
     [](const Saving& s) { return Contains(s._CompletedActiveQuestIds, "piece0"); }},
    {"calendar day", &ClaimSaveTest::CalendarReady,
     [](const Saving& s) {
       return s._LastClaimedRewardDate == "2026-05-01" && s._VisitDayIndex == 1;
     }},
    {"promo code", &ClaimSaveTest::PromoReady, [](const Saving& s) { return s._PromoClaimed; }},
};

TEST_F(ClaimSaveTest, TheClaimAndItsRewardAreSavedTogetherOrNotAtAll) {
  for (const ClaimCase& c : kClaims) {
    // The profile's first write from now on fails (the claim's own), or its second (the claim's
    // write succeeds).
    for (const int failingWrite : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", failing profile write " + std::to_string(failingWrite));
      EventSavingSystem::DeleteAll();
      const std::function<void()> claim = (this->*c.ready)();
      const Saving before = OnDisk();
      ASSERT_FALSE(c.claimed(before));

      int writes = 0;
      Files::SetWriteFaultForTests([&](const std::string& path) {
        return path.find("GameData1.dat") != std::string::npos && ++writes == failingWrite;
      });
      claim();
      Files::SetWriteFaultForTests({});
      EXPECT_EQ(writes, 1) << "one write for the claim and its reward";
      EXPECT_EQ(SessionProfile().Coins, before._Coins + kPaid);

      const Saving after = OnDisk();
      const bool written = failingWrite != 1;
      EXPECT_EQ(c.claimed(after), written);
      EXPECT_EQ(after._Coins, written ? before._Coins + kPaid : before._Coins);

      // The next save writes what the game holds: both.
      EventSavingSystem::SaveAll();
      EXPECT_TRUE(c.claimed(OnDisk()));
      EXPECT_EQ(OnDisk()._Coins, before._Coins + kPaid);

      // The next case starts from a scene of its own.
      for (const auto& root : world().Roots())
        GameObject::Destroy(root.get());
      RunFrames(1);
    }
  }
}

}  // namespace
}  // namespace kavo::testing

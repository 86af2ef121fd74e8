/*
 * Drives the pack opening frame by frame and checks what it leaves in the profile, on the box, in
 * the reveal text and in the save file. The base fixture wires a pack screen by hand, and a test
 * fills the reward lists, requests an opening, then advances simulated time and reads the state at
 * chosen moments. The session profile is shared state: it holds packs and coins in memory and is
 * what gets saved. The last tests cut openings off, partly by killing forked copies of the
 * process, and compare the reloaded totals with those from before.
 */
#include "profile/packs_manager.h"
#include "profile/session_profile.h"

#include "economy_fixture.h"
#include "platform/anim/animator_controller.h"
#include "platform/preference_store.h"
#include "platform/render/shader.h"
#include "platform/ui/text.h"
#include "shell/lang_text.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace kavo {
namespace {

using Profile = EventSavingSystem;

// The name is what most checks tell materials apart by, so faces that a test must distinguish need
// different names.
std::shared_ptr<Material> Face(const std::string& name) {
  return std::make_shared<Material>(name, Shader::Find("Standard"));
}

class PacksManagerTest : public testing::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    MakeParticles();
    auto tables = GameObject::Create("Rewards");
    list = tables->AddComponent<RewardList>();
    auto root = GameObject::Create("Packs");
    // The root stays inactive while its parts are wired and is switched on at the end of the
    // setup, so enabling finds the references filled in.
    root->SetActive(false);
    packs = root->AddComponent<PacksManager>();
    auto box = GameObject::Create("Box", root.Get());
    packs->MysteryBox = box;
    packs->MysteryBoxMesh = box->AddComponent<MeshRenderer>();
    auto animator = box->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", nullptr);
    // Each trigger leads to a state named S plus the trigger, so the current state name shows
    // which trigger fired last. The spelling Iddle has to match the trigger that the opening
    // fires.
    for (const char* trigger : {"Up", "Spin", "Fall", "Iddle"}) {
      controller->AddTrigger(trigger).AddState(std::string("S") + trigger, nullptr);
      controller->AddTransition({"", std::string("S") + trigger, {{trigger}}});
    }
    animator->controller = controller;
    packs->MysteryBoxAnimator = animator;
    packs->OpenButton = GameObject::Create("Open", root.Get())->AddComponent<Button>();
    packs->QualityIcon = GameObject::Create("Quality", root.Get())->AddComponent<SpriteRenderer>();
    // The order is the quality index: 0 common, 1 rare, 2 epic, 3 legendary. The expected sprite
    // numbers in the tests index this list.
    for (const char* q : {"common", "rare", "epic", "legendary"})
      packs->QualityIcons.push_back(Sprite::Solid(q, {4, 4}, glm::vec4(1.0f)));
    packs->MysteryBoxFront = Face("closedFront");
    packs->MysteryBoxBack = Face("closedBack");
    packs->rewardList = list;
    root->SetActive(true);
    RunFrames(1);
  }
  // Gives the reward its own box faces, named differently from the closed ones, so a test can see
  // when the box changes over.
  std::shared_ptr<Reward> FacedReward(RewardType type, int amount,
                                      std::shared_ptr<KavoSet> set = nullptr) {
    auto reward = MakeReward(type, amount, std::move(set));
    reward->RewardBoxFront = Face("rewardFront");
    reward->RewardBoxBack = Face("rewardBack");
    return reward;
  }
  bool IconShown() const { return packs->QualityIcon->gameObject().ActiveSelf(); }
  std::string BoxState() const { return packs->MysteryBoxAnimator->CurrentStateName(); }
  // Counts 60 frames to a second. Adding 0.5 rounds to the nearest frame, so 1.05 s gives 63
  // frames even if the float product falls just below 63.
  void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

  Handle<RewardList> list;
  Handle<PacksManager> packs;
};

// Follows one opening from request to end: still in process at 3.1 s, finished by 3.3 s. Coins go
// from the fixture's 5 to 35 with the reward of 30.
TEST_F(PacksManagerTest, OpeningTheLastPackPlaysTheBoxGrantsAndClosesTheButton) {
  auto quests = GameObject::Create("Quests")->AddComponent<DailyQuestManager>();
  quests->packsQuests = {QuestTemplate("open_pack")};
  SessionProfile().ActiveDailyQuestIds = {"open_pack"};
  RunFrames(1);  // the quests have started, as they have long before the player opens a pack
  list->commonRewards = {FacedReward(RewardType::Coins, 30)};
  list->chanceCommon = 100.0f;
  ASSERT_TRUE(packs->OpenButton->interactable);
  packs->UnpackMysteryBox();
  EXPECT_EQ(SessionProfile().Packs, 0) << "the pack is spent before the draw";
  EXPECT_FALSE(packs->OpenButton->interactable);
  EXPECT_EQ(packs->MysteryBoxMesh->SharedMaterials()[0]->Name(), "closedFront");
  std::vector<std::string> states;
  for (float step : {0.5f, 1.0f, 1.0f, 0.6f}) {  // 0.5, 1.5, 2.5 and 3.1 s into the opening
    RunSeconds(step);
    states.push_back(BoxState());
  }
  EXPECT_EQ(states, (std::vector<std::string>{"SUp", "SSpin", "SFall", "SIddle"}));
  EXPECT_EQ(SessionProfile().Coins, 35);
  EXPECT_EQ(PreferenceStore::GetInt("open_pack"), 1);
  EXPECT_EQ(packs->MysteryBoxMesh->SharedMaterials()[0]->Name(), "rewardFront");
  EXPECT_EQ(packs->MysteryBoxMesh->SharedMaterials()[1]->Name(), "rewardBack");
  EXPECT_TRUE(packs->InTheProcess);
  RunSeconds(0.2f);
  EXPECT_FALSE(packs->InTheProcess);
  EXPECT_TRUE(Log::Contains("🎁 Пак открыт. Выдана награда: Coins"));
}

// A second request comes at 0.5 s with packs left and a third at 1.5 s with none. The third
// matters because the path for an empty stock must not end the opening that is already running.
TEST_F(PacksManagerTest, RequestsDuringAnOpeningAreIgnoredWithOrWithoutPacksLeft) {
  list->commonRewards = {FacedReward(RewardType::Coins, 1)};
  list->chanceCommon = 100.0f;
  SessionProfile().Packs = 3;
  packs->UnpackMysteryBox();
  RunSeconds(0.5f);
  packs->UnpackMysteryBox();
  EXPECT_EQ(SessionProfile().Packs, 2) << "packs left: ignored";
  SessionProfile().Packs = 0;
  RunSeconds(1.0f);
  packs->UnpackMysteryBox();
  EXPECT_TRUE(packs->InTheProcess) << "no packs left: still ignored, the opening runs on";
  RunSeconds(2.0f);
  EXPECT_FALSE(packs->InTheProcess);
  EXPECT_EQ(SessionProfile().Coins, 6) << "one opening, one reward";
  packs->UnpackMysteryBox();
  EXPECT_FALSE(packs->InTheProcess) << "with no pack the request ends at once";
  EXPECT_EQ(SessionProfile().Packs, 0);
}

TEST_F(PacksManagerTest, ValuableRewardsShowTheQualityIconAndTheBigEffect) {
  auto epic = MakeSetWithModel(4, "Castle");
  epic->quality = KavoQuality::Epic;
  epic->duplicateBoxCoinReward = 25;
  auto owned = MakeSetWithModel(5, "Dragon");
  owned->quality = KavoQuality::Legendary;
  owned->duplicateBoxCoinReward = 50;
  // Ownership is set in two places, the profile and the set object. FindThisSet comes before the
  // line that goes through owned->set.
  Profile::SetSetUnlocked(5, true);
  owned->FindThisSet();
  owned->set->Unlocked = true;
  // Each case starts with 5 coins. 300 coins is the last amount without the icon and 301 the first
  // with it. A new set adds no coins, while the owned one pays its duplicate reward: 5 + 50 = 55.
  const struct {
    std::shared_ptr<Reward> reward;
    bool icon;
    int sprite;  // quality index shown, -1 for none
    int coins;
    const char* reveal;  // the line that names what came out
  } cases[] = {
      {FacedReward(RewardType::Set, 0, epic), true, 2, 5, "New set: Castle!"},
      {FacedReward(RewardType::Coins, 300), false, -1, 305, "+300 coins"},
      {FacedReward(RewardType::Coins, 301), true, -1, 306, "+301 coins"},
      {FacedReward(RewardType::Set, 0, owned), true, 3, 55, "Dragon again: +50 coins"},
  };
  auto revealObject = GameObject::Create("RevealText");
  auto revealText = revealObject->AddComponent<Text>();
  packs->RevealLabel = revealObject->AddComponent<LangText>();
  for (const auto& c : cases) {
    SessionProfile().Coins = 5;
    SessionProfile().Packs = 1;
    list->commonRewards = {c.reward};
    list->chanceCommon = 100.0f;
    // Clears the sprite left by the case before; otherwise the epic sprite would still be there
    // when the coin cases expect none.
    packs->QualityIcon->SetSprite(nullptr);
    packs->UnpackMysteryBox();
    RunSeconds(1.0f);
    // From the second case on, this also shows that the previous reveal line has been cleared.
    EXPECT_EQ(revealText->text, "") << "nothing is named before the box opens";
    RunSeconds(1.05f);
    const std::string what = RewardTypeName(c.reward->type) + std::to_string(c.reward->amount);
    EXPECT_EQ(revealText->text, c.reveal) << what;
    EXPECT_EQ(IconShown(), c.icon) << what;
    EXPECT_EQ(Playing("cool2") > 0, c.icon) << what;
    EXPECT_EQ(packs->QualityIcon->GetSprite(),
              c.sprite < 0 ? nullptr : packs->QualityIcons[static_cast<std::size_t>(c.sprite)])
        << what;
    EXPECT_EQ(SessionProfile().Coins, c.coins) << what;
    // Brings the case to 4.05 s, past the end of the opening. A request made sooner would be
    // ignored and the next case would draw nothing.
    RunSeconds(2.0f);
  }
  EXPECT_TRUE(Profile::IsSetUnlocked(4));
}

// The bow on the lid is in its own colour while the pack is closed and takes the colour of
// what came out: a set's quality, else the quality of the table list the reward was drawn from.
TEST_F(PacksManagerTest, TheBowTakesTheColourOfTheDrawnQuality) {
  auto bow = GameObject::Create("Bow", packs->MysteryBox.Get());
  auto knot = bow->AddComponent<MeshRenderer>();
  // The empty handle checks that a missing mesh in the list is passed over.
  packs->RibbonMeshes = {knot, Handle<MeshRenderer>()};
  packs->RibbonClosed = Face("ribbon");
  for (const char* q : {"common", "rare", "epic", "legendary"})
    packs->RibbonQualities.push_back(Face(std::string("ribbon ") + q));
  auto legendary = MakeSetWithModel(6, "Dragon");
  legendary->quality = KavoQuality::Legendary;
  // In the last case the set lies in the common list, index 0, yet the bow must show 3: a set's
  // own quality outranks its list.
  const struct {
    std::shared_ptr<Reward> reward;
    int list;     // 0 common .. 3 legendary
    int quality;  // the bow's colour once open
  } cases[] = {
      {FacedReward(RewardType::Coins, 40), 1, 1},
      {FacedReward(RewardType::Pieces, 5), 2, 2},
      {FacedReward(RewardType::Set, 0, legendary), 0, 3},
  };
  for (const auto& c : cases) {
    SessionProfile().Packs = 1;
    list->commonRewards.clear();
    list->rareRewards.clear();
    list->epicRewards.clear();
    list->legendaryRewards.clear();
    std::vector<std::shared_ptr<Reward>>* lists[] = {&list->commonRewards, &list->rareRewards,
                                                     &list->epicRewards, &list->legendaryRewards};
    lists[c.list]->push_back(c.reward);
    float* chances[] = {&list->chanceCommon, &list->chanceRare, &list->chanceEpic,
                        &list->chanceLegendary};
    // One list gets the full 100 and the others 0, so the draw has a single possible outcome.
    for (int q = 0; q < 4; ++q)
      *chances[q] = q == c.list ? 100.0f : 0.0f;
    const std::string what = RewardTypeName(c.reward->type);
    EXPECT_EQ(packs->QualityOf(*c.reward), c.quality) << what;
    packs->UnpackMysteryBox();
    RunSeconds(1.0f);
    // After the first case this also proves that the colour of the previous reward was taken off
    // again.
    EXPECT_EQ(knot->SharedMaterial(), packs->RibbonClosed) << what << ": closed while it spins";
    RunSeconds(1.05f);
    EXPECT_EQ(knot->SharedMaterial(), packs->RibbonQualities[static_cast<std::size_t>(c.quality)])
        << what;
    RunSeconds(2.0f);
  }
  EXPECT_EQ(packs->QualityOf(*FacedReward(RewardType::Coins, 1)), -1) << "in no list";
  packs->ShowRibbon(7);
  EXPECT_EQ(knot->SharedMaterial(), packs->RibbonClosed) << "no such quality: the closed colour";
  // Colours the bow first, so that the check after the off and on switch cannot pass on a bow that
  // was closed anyway.
  packs->ShowRibbon(2);
  packs->gameObject().SetActive(false);
  packs->gameObject().SetActive(true);
  EXPECT_EQ(knot->SharedMaterial(), packs->RibbonClosed) << "back on the tab the pack is closed";
}

// The reward lists stay empty here. By 2.05 s the pack is back and the quest counter has not
// moved, but the box still goes through its animation and the opening ends by 3.35 s.
TEST_F(PacksManagerTest, AnOpeningThatDrawsNothingReturnsThePackAndStillPlays) {
  auto quests = GameObject::Create("Quests")->AddComponent<DailyQuestManager>();
  quests->packsQuests = {QuestTemplate("open_pack")};
  SessionProfile().ActiveDailyQuestIds = {"open_pack"};
  packs->UnpackMysteryBox();
  RunSeconds(2.05f);
  EXPECT_TRUE(Log::Contains(
      LogLevel::Warning,
      "⚠️ Награда не выбрана — пустой список или шанс "
      "не "
      "сработал"));
  EXPECT_EQ(SessionProfile().Packs, 1) << "the player does not pay for nothing";
  EXPECT_EQ(PreferenceStore::GetInt("open_pack"), 0);
  EXPECT_EQ(BoxState(), "SFall");
  RunSeconds(1.3f);
  EXPECT_FALSE(packs->InTheProcess);
}

TEST_F(PacksManagerTest, EnablingClearsACutOffOpening) {
  list->commonRewards = {FacedReward(RewardType::Coins, 1)};
  packs->UnpackMysteryBox();
  RunSeconds(0.5f);
  // No frame runs between off and on, so the enabling itself has to clear the flag and the icon.
  packs->gameObject().SetActive(false);
  packs->gameObject().SetActive(true);
  EXPECT_FALSE(packs->InTheProcess);
  EXPECT_FALSE(IconShown());
}

// Packs left and packs paid out, as a restarted game reads them from its save file: each opening
// that paid turned one pack into 30 coins.
class PackConservationTest : public PacksManagerTest {
 protected:
  // Worth of one pack in the conserved sum. Three packs and no coins make 90, and so do two packs
  // and 30 coins; a lost pack would give 60 and a double payment 120.
  static constexpr int kReward = 30;
  void SetUp() override {
    PacksManagerTest::SetUp();
    list->commonRewards = {FacedReward(RewardType::Coins, kReward)};
    list->chanceCommon = 100.0f;
    SessionProfile().Coins = 0;
    SessionProfile().Packs = 3;
    Profile::SaveAll();
    // A fork copies only the calling thread, so a lock held by another thread at that moment would
    // stay locked in the child.
    FileFlusher::Wait();  // the flusher is idle before every fork
  }
  // Replaces the profile in memory with the one in the file. Callers rely on this: packs and coins
  // read after the call are the saved values.
  static int OnDisk() {
    SessionProfile() = {};  // a fresh run
    Profile::LoadAll();
    return SessionProfile().Packs * kReward + SessionProfile().Coins;
  }
  // Runs `child` in a copy of this process, which is killed at its end or `after` into it.
  static void InAChildKilled(const std::function<void()>& child,
                             std::chrono::microseconds after = {}) {
    // The child works on its own copy of memory, so the save file is the way its openings reach
    // the parent.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // SIGKILL ends the child without destructors or exit handlers, so nothing unsaved gets
      // written on the way out.
      child();
      ::raise(SIGKILL);
      ::_exit(1);
    }
    // With no delay the child runs to its end and kills itself. A child that loops forever needs a
    // delay above zero, or the wait below would not return.
    if (after.count() > 0) {
      std::this_thread::sleep_for(after);
      ::kill(pid, SIGKILL);
    }
    // Waiting makes sure the child is gone before the caller reads the file. The exit status is
    // not examined.
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
};

TEST_F(PackConservationTest, AnOpeningCutOffAtAnyMomentLeavesThePackUnspentOrItsRewardGranted) {
  const int total = 3 * kReward;
  for (float at : {0.1f, 1.5f, 2.5f}) {
    SCOPED_TRACE(at);
    // The tab switched off mid-opening, and back.
    packs->UnpackMysteryBox();
    RunSeconds(at);
    packs->gameObject().SetActive(false);
    RunFrames(1);
    packs->gameObject().SetActive(true);
    // The sum accepts both outcomes, 3 packs and 0 coins or 2 packs and 30 coins. The kill check
    // further down is stricter and demands the second, even at 0.1 s.
    EXPECT_EQ(OnDisk(), total) << "tab switch";
    EXPECT_EQ(SessionProfile().Coins % kReward, 0);

    // The game killed mid-opening.
    SessionProfile().Packs = 3;
    // Puts memory and file back to 3 packs and 0 coins before the fork, so the child starts from a
    // total of 90.
    SessionProfile().Coins = 0;
    Profile::SaveAll();
    FileFlusher::Wait();
    InAChildKilled([&] {
      packs->UnpackMysteryBox();
      RunSeconds(at);
    });
    EXPECT_EQ(OnDisk(), total) << "kill";
    EXPECT_EQ(SessionProfile().Packs, 2) << "the pack is spent and paid from the start";
    // OnDisk has just loaded the child's result, so the stock is refilled for the next moment and
    // for the quit check after the loop.
    SessionProfile().Packs = 3;
    SessionProfile().Coins = 0;
    Profile::SaveAll();
    FileFlusher::Wait();
  }
  // The game quit mid-opening: the scene goes with the box still in the air.
  packs->UnpackMysteryBox();
  RunSeconds(1.5f);
  GameObject::Destroy(&packs->gameObject());
  RunFrames(1);
  EXPECT_EQ(OnDisk(), total) << "quit";
  EXPECT_EQ(SessionProfile().Packs, 2);
}

// A child opens pack after pack and is killed at random moments; each new child goes on from
// what the file holds, as a restarted game would.
TEST_F(PackConservationTest, RandomKillsNeverLoseAPack) {
  // The fixed seed repeats the same delays on every run, though where a kill lands still depends
  // on scheduling.
  std::mt19937 random(2027);
  int opened = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Also loads the file into the parent's profile, which the next child inherits through the
    // fork.
    const int before = OnDisk();
    if (SessionProfile().Packs < 1) {
      SessionProfile().Packs = 3;
      Profile::SaveAll();
      FileFlusher::Wait();
      // A refill does not count as a round, so 40 kills take place. The coins are kept, and the
      // total is read anew at the top of the loop.
      --round;
      continue;
    }
    const int packsBefore = SessionProfile().Packs;
    InAChildKilled(
        [&] {
          for (;;) {
            packs->UnpackMysteryBox();
            // Three frames between requests. Those made during an opening are ignored, so the next
            // pack is opened soon after the last one finishes.
            RunSeconds(0.05f);
          }
        },
        std::chrono::microseconds(200 + random() % 5000));
    EXPECT_EQ(OnDisk(), before) << "a pack was lost or paid twice";
    // OnDisk ran just before, so this subtracts the packs left in the file.
    opened += packsBefore - SessionProfile().Packs;
  }
  // Without this, the test would pass even if every kill came before the first opening.
  EXPECT_GT(opened, 0) << "the children opened packs";
}

}  // namespace
}  // namespace kavo

// The game pass's free track: each level's reward paid once as the level is reached, whatever
// the gain crosses, in the same save as the level, with a toast that names it.
#include "profile/game_pass_track.h"
#include "profile/game_session.h"

#include "content/content_loader.h"
#include "economy_fixture.h"
#include "engagement/weekly_reward_slot.h"
#include "profile/game_pass_track_view.h"
#include "profile/session_profile.h"
#include "shell/toast.h"

namespace kavo {
namespace {

using Esys = EventSavingSystem;

class GamePassTrackTest : public testing::EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    ContentLoader::CreateToast();
    track_ = GameObject::Create("GamePassTrack")->AddComponent<GamePassTrack>();
    track_->steps = {{2, MakeReward(RewardType::Coins, 50)},
                     {4, MakeReward(RewardType::Pieces, 10)},
                     {6, MakeReward(RewardType::Pack, 1)}};
    track_->toastFormat = {"Level {0}: +{1} {2}", "", "", "", "", "Stufe {0}: +{1} {2}"};
    track_->kindNames["Pack"] = {"Pack", "", "", "", "", "Box"};
    RunFrames(1);
  }
  Handle<GamePassTrack> track_;
};

TEST_F(GamePassTrackTest, ALevelPaysItsRewardOnceAndAGainPaysEveryLevelItCrosses) {
  struct Case {
    int add, level, coins, pieces, packs;
    const char* toast;
  } cases[] = {
      {150, 1, 5, 25, 1, ""},                     // level 1: nothing on the track
      {100, 2, 55, 25, 1, "Level 2: +50 Coins"},  // reached: paid
      {90, 3, 55, 25, 1, "Level 2: +50 Coins"},   // level 3: nothing, level 2 not paid again
      {410, 7, 55, 35, 2, "Level 6: +1 Pack"},    // four levels at once: 4 and 6 both paid
      {1000, 17, 55, 35, 2, "Level 6: +1 Pack"},  // past the end of the track
  };
  SessionProfile().Coins = 5;
  SessionProfile().AutoBuildPieces = 25;
  SessionProfile().Packs = 1;
  for (const Case& c : cases) {
    Esys::UpdateGamePassExperience(c.add);
    EXPECT_EQ(SessionProfile().GamePassLevel, c.level) << c.add;
    EXPECT_EQ(SessionProfile().Coins, c.coins) << c.add;
    EXPECT_EQ(SessionProfile().AutoBuildPieces, c.pieces) << c.add;
    EXPECT_EQ(SessionProfile().Packs, c.packs) << c.add;
    if (*c.toast) {
      EXPECT_EQ(Toast::Current()->ShownText(), c.toast) << c.add;
    }
  }
  // What was paid is on disk with the level that paid it.
  SessionProfile().Coins = 0;
  Esys::LoadAll();
  EXPECT_EQ(SessionProfile().GamePassLevel, 17);
  EXPECT_EQ(SessionProfile().Coins, 55);
  EXPECT_EQ(SessionProfile().Packs, 2);

  GameSession::Current().options.Language = 5;
  EXPECT_EQ(track_->ToastText(track_->steps[2], 5), "Stufe 6: +1 Box");
  EXPECT_EQ(track_->ToastText(track_->steps[0], 3), "Level 2: +50 Coins") << "English stands in";
}

TEST_F(GamePassTrackTest, TheTrackViewMarksTheLevelsReachedAndTheNextOne) {
  auto object = GameObject::Create("Track");
  object->SetActive(false);
  auto view = object->AddComponent<GamePassTrackView>();
  for (int i = 0; i < 3; ++i) {
    auto cell = GameObject::Create("Cell", object.Get())->AddComponent<WeeklyRewardSlot>();
    cell->background = cell->gameObject().AddComponent<Image>();
    view->cells.push_back(cell);
  }
  auto done = GameObject::Create("Done", object.Get());
  view->doneText = done;
  SessionProfile().GamePassLevel = 4;
  object->SetActive(true);
  const glm::vec4 claimed = view->cells[0]->claimedColor, today = view->cells[0]->todayColor;
  EXPECT_EQ(view->NextIndex(), 2);
  EXPECT_EQ(view->cells[0]->background->color, claimed);
  EXPECT_EQ(view->cells[1]->background->color, claimed);
  EXPECT_EQ(view->cells[2]->background->color, today);
  EXPECT_FALSE(done->ActiveSelf());

  // A level gained while it is shown moves the marks; past the end, the done line shows.
  Esys::UpdateGamePassExperience(300);
  EXPECT_EQ(view->NextIndex(), -1);
  EXPECT_EQ(view->cells[2]->background->color, claimed);
  EXPECT_TRUE(done->ActiveSelf());
}

}  // namespace
}  // namespace kavo

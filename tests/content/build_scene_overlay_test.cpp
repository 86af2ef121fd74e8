/*
 * Opens the real build scene with a chosen number of bricks in place, presses its buttons and
 * keys, and checks what the player would see and what is stored. The fixture saves the progress
 * first and then loads the scene, which picks the progress up; keys are queued and handed to the
 * input script one frame later. Most state is shared through GameSession, the saved profile and
 * the scene's named objects, so the tests look objects up again after each scene load. The tests
 * cover restarting, the completion overlay, the choice of the next set, themes, shortcuts, ads,
 * full screen and the card's layout.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "building/auto_build_manager.h"
#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "building/completion_panel.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_texts.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/render/camera.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window.h"
#include "profile/event_saving_system.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/confirm_dialog.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

// The build scene from assets/, driven through its buttons.
class BuildSceneOverlayTest : public testing::GameDataTest {
 protected:
  // The base fixture comes first, since the rest uses what it sets up, such as the backend. The
  // build scene is registered under index 1, the index that Open loads.
  void SetUp() override {
    GameDataTest::SetUp();
    Input::SetScreen(1080, 1920, 420.0f);
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    ContentLoader::Sets();
    EventSavingSystem::LoadAll();
    // Feeds the queued keys to the frame and empties the queue, so a key goes down in one frame
    // and is not repeated in the next.
    backend_->SetInputScript([this](std::uint64_t) {
      for (Key k : keys_)
        Input::ScriptKey(k);
      keys_.clear();
    });
  }
  // The input script captures this fixture, so it is taken away before the fixture is torn down.
  // Uninstalling the window here also covers a test that stopped at a failed assertion before its
  // own Uninstall.
  void TearDown() override {
    backend_->SetInputScript({});
    Window::Uninstall();
    GameDataTest::TearDown();
  }
  // Opens set `id` with `placed` bricks already in place.
  std::shared_ptr<KavoSet> Open(int id, int placed) {
    auto set = ContentLoader::SetById(id);
    // An unknown id gives null, which the callers turn into a failed assertion.
    if (!set)
      return nullptr;
    EventSavingSystem::SetSetUnlocked(id, true);
    // Saved before the scene loads, because the scene starts from the stored progress: Open(1, 7)
    // comes up with piece index 7.
    BrickProgressManager::Save(set, placed, placed);
    GameSession::Current().build.SelectedSet = set;
    world().LoadSceneNow(1);
    RunFrames(2);
    return set;
  }
  // False when the object is missing, has no Button, or the button does not take the click.
  // Static, so that lambdas without a capture can call it.
  static bool Press(const std::string& name) {
    auto object = GameObject::Find(name);
    Button* button = object ? object->GetComponent<Button>().Get() : nullptr;
    return button && button->Click();
  }
  static std::string TextOf(const std::string& name) {
    auto object = GameObject::Find(name);
    Text* text = object ? object->GetComponent<Text>().Get() : nullptr;
    // A missing text comes back as a marked string instead of an empty one, so a failed comparison
    // names the object that was not there.
    return text ? text->text : "<missing " + name + ">";
  }
  static bool Shown(const std::string& name) { return static_cast<bool>(GameObject::Find(name)); }
  // A key going down in the next frame.
  void PressKey(Key k) {
    // The key is queued before the frame runs, since the input script reads the queue during that
    // frame.
    keys_.push_back(k);
    RunFrames(1);
  }
  // Filled by PressKey and emptied by the input script set in SetUp.
  std::vector<Key> keys_;

  // Puts the last brick in, as a tap on its piece does.
  void PlaceLast(const std::shared_ptr<KavoSet>& set) {
    // Bricks count from 0, so in a set of 50 the index becomes 49 and one brick is left to place.
    GameSession::Current().build.currentPieceIndex =
        static_cast<int>(GameSession::Current().build.BrickArr.size()) - 1;
    // 125 seconds is 2 minutes and 5 seconds, which the overlay tests expect to read as 02:05.
    set->currentTime = 125;
    BrickConstructorManager::HighlightNextPiece();
    RunFrames(1);
  }
};

TEST_F(BuildSceneOverlayTest, RestartAsksFirstNoKeepsTheProgressYesStartsOver) {
  auto set = Open(1, 7);
  ASSERT_TRUE(set);
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 7);

  ASSERT_TRUE(Press("ResetButton"));
  ASSERT_TRUE(Shown("RestartQuestion"));
  EXPECT_EQ(TextOf("RestartQuestion Question"),
            "Start this set again? Your progress will be lost.");
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 7)
      << "nothing happens before the answer";
  ASSERT_TRUE(Press("RestartQuestion No"));
  EXPECT_FALSE(Shown("RestartQuestion"));
  // Gives a restart that comes a frame late the chance to show before the index is checked again.
  RunFrames(2);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 7);

  ASSERT_TRUE(Press("ResetButton"));
  ASSERT_TRUE(Press("RestartQuestion Yes"));
  EXPECT_FALSE(Shown("RestartQuestion"));
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
  // The restart must reach the progress file as well as the session, or the old progress would
  // come back at the next load.
  EXPECT_NE(ReadText(ProgressFile(1)).find("\"currentPieceIndex\":0"), std::string::npos);
}

TEST_F(BuildSceneOverlayTest, TheQuestionSpeaksThePlayersLanguage) {
  // Chosen before the scene opens; language 1 is expected to give the Russian answers.
  GameSession::Current().options.Language = 1;
  ASSERT_TRUE(Open(1, 3));
  ASSERT_TRUE(Press("ResetButton"));
  EXPECT_EQ(TextOf("RestartQuestion Yes Text"), "Да");
  EXPECT_EQ(TextOf("RestartQuestion No Text"), "Нет");
}

TEST_F(BuildSceneOverlayTest, TheOverlayShowsNameRewardAndTimesAndHidesTheColourAndTimer) {
  auto set = Open(1, 0);
  ASSERT_TRUE(set);
  ASSERT_TRUE(Shown("NextPieceColor"));
  ASSERT_TRUE(GameSession::Current().build.originalMaterial);
  EXPECT_EQ(
      TextOf("NextPieceColorName"),
      MenuTexts::Load("colors").English(GameSession::Current().build.originalMaterial->Name()))
      << "the next brick's colour is named under its square";
  ASSERT_TRUE(Shown("TimerText"));
  PlaceLast(set);
  ASSERT_TRUE(Shown("CompletionOverlay"));
  // The full amount, built from the set's own numbers. Right after the last brick the label must
  // still differ from it.
  const std::string paid = "Reward: +" + std::to_string(set->rewardPoints) + " coins, +" +
                           std::to_string(set->lvlExperience) + " XP";
  EXPECT_NE(TextOf("OverlayReward"), paid) << "the reward counts in";
  // At 60 frames a second, 70 frames leave ten to spare after the one-second count.
  RunFrames(70);  // past the second it takes
  EXPECT_EQ(TextOf("OverlaySetName"), set->DisplayName(0));
  EXPECT_EQ(TextOf("OverlayReward"), "Reward: +" + std::to_string(set->rewardPoints) + " coins, +" +
                                         std::to_string(set->lvlExperience) + " XP");
  EXPECT_EQ(TextOf("OverlayTime"), "Build time: 02:05");
  EXPECT_EQ(TextOf("OverlayBestTime"), "Best time: 02:05") << "the first finish is the best";

  // Closed, the overlay leaves the model: the colour and the timer stay away.
  ASSERT_TRUE(Press("CloseButton"));
  RunFrames(1);
  EXPECT_FALSE(Shown("CompletionOverlay"));
  EXPECT_TRUE(Shown("ResetButton"));
  EXPECT_FALSE(Shown("NextPieceColor"));
  EXPECT_FALSE(Shown("TimerText"));
}

TEST_F(BuildSceneOverlayTest, NextSetIsTheNextUnlockedUnfinishedSetAndHiddenWhenNone) {
  const auto& sets = ContentLoader::Sets();
  ASSERT_GE(sets.size(), 4u);
  const auto first = sets[0], second = sets[1], third = sets[2];
  // Everything is locked first, so that the results below depend on nothing but the sets this test
  // unlocks.
  for (const auto& s : sets)
    EventSavingSystem::SetSetUnlocked(s->id, false);
  EventSavingSystem::SetSetUnlocked(first->id, true);
  EXPECT_EQ(CompletionPanel::NextSet(sets, first.get()), nullptr) << "nothing else unlocked";

  EventSavingSystem::SetSetUnlocked(third->id, true);
  EXPECT_EQ(CompletionPanel::NextSet(sets, first.get()), third) << "locked sets are skipped";
  // The search starts behind the given set and wraps: from the third it passes the locked sets
  // that follow and arrives at the first.
  EXPECT_EQ(CompletionPanel::NextSet(sets, third.get()), first) << "it comes round to the start";

  // Placed equals total, so the third set is finished and drops out though it stays unlocked.
  BrickProgressManager::Save(third, third->totalPieces, third->totalPieces);
  EXPECT_EQ(CompletionPanel::NextSet(sets, first.get()), nullptr) << "finished sets are skipped";
  EventSavingSystem::SetSetUnlocked(second->id, true);
  // With the third finished, the second is the one candidate left; its three placed bricks do not
  // rule it out.
  BrickProgressManager::Save(second, 3, 3);
  EXPECT_EQ(CompletionPanel::NextSet(sets, first.get()), second) << "begun counts as unfinished";
}

TEST_F(BuildSceneOverlayTest, NextSetOpensTheBuildOfThatSetAndTheShopWhenThereIsNone) {
  const auto& sets = ContentLoader::Sets();
  ASSERT_GE(sets.size(), 2u);
  // Open unlocks the set it opens, so locking all of them first leaves that one as the sole
  // unlocked set.
  for (const auto& s : sets)
    EventSavingSystem::SetSetUnlocked(s->id, false);
  auto set = Open(sets[0]->id, 0);
  ASSERT_TRUE(set);
  // Set after Open, because loading the scene reads the profile from its file and an unsaved value
  // would be lost.
  SessionProfile().Packs = 0;
  PlaceLast(set);
  ASSERT_TRUE(Shown("CompletionOverlay"));
  EXPECT_EQ(TextOf("NextSetButton Text"), "Shop") << "no other set is unlocked, no pack held";
  EXPECT_TRUE(Shown("OverlayMenuButton"));
  ASSERT_TRUE(Press("NextSetButton"));
  EXPECT_EQ(GameSession::Current().shell.TabOnNextLoad, "Shop") << "the menu opens at the shop";
  // Cleared so that the request for the shop does not carry over into the second half of the test.
  GameSession::Current().shell.TabOnNextLoad.clear();
  RunFrames(1);

  // With the next set unlocked, the overlay offers it.
  set = Open(sets[0]->id, 0);
  EventSavingSystem::SetSetUnlocked(sets[1]->id, true);
  PlaceLast(set);
  ASSERT_TRUE(Press("NextSetButton"));
  RunFrames(3);
  EXPECT_EQ(GameSession::Current().build.selectedSet, sets[1]);
  EXPECT_FALSE(Shown("CompletionOverlay"));
}

TEST_F(BuildSceneOverlayTest, ThemeButtonReachesEveryCameraOfTheSceneWithNothingLogged) {
  ASSERT_TRUE(Open(1, 4));
  std::vector<Handle<Camera>> cameras;
  // The cameras are collected from the whole scene rather than by name, so one added later is
  // checked too.
  for (const auto& root : world().Roots())
    for (const auto& camera : root->GetComponentsInChildren<Camera>(true))
      cameras.push_back(camera);
  ASSERT_FALSE(cameras.empty());
  // Two presses go through both themes and end at the one the scene started with.
  for (int press = 0; press < 2; ++press) {
    // Counted anew before each press, so messages from loading the scene do not matter.
    const std::size_t errors = Log::Count(LogLevel::Error);
    const std::size_t warnings = Log::Count(LogLevel::Warning);
    ASSERT_TRUE(Press("ThemeButton"));
    RunFrames(1);
    const glm::vec4 want = GameSession::Current().options.DarkTheme
                               ? GameSession::Current().options.DarkThemeColor
                               : GameSession::Current().options.LightThemeColor;
    for (const auto& camera : cameras)
      EXPECT_EQ(camera->BackgroundColor(), want) << camera->gameObject().Name();
    EXPECT_EQ(Shown("DarkTheme"), GameSession::Current().options.DarkTheme);
    EXPECT_EQ(Shown("LightTheme"), !GameSession::Current().options.DarkTheme);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors);
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
  }
}

TEST_F(BuildSceneOverlayTest, KeysPressTheScenesButtonsAndEscapeClosesWhatIsOpen) {
  auto set = Open(1, 4);
  ASSERT_TRUE(set);
  auto key = [this](Key k) { PressKey(k); };
  // The theme at the start. After the first T the current theme differs from it, and a T that got
  // through the open question would make the two equal again.
  const bool dark = GameSession::Current().options.DarkTheme;
  key(Key::T);
  EXPECT_NE(GameSession::Current().options.DarkTheme, dark) << "T switches the theme";
  key(Key::R);
  ASSERT_TRUE(Shown("RestartQuestion")) << "R asks before it restarts";
  key(Key::T);
  EXPECT_NE(GameSession::Current().options.DarkTheme, dark)
      << "no other key while the question is open";
  key(Key::Escape);
  EXPECT_FALSE(Shown("RestartQuestion"));
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 4) << "Esc answers no";

  PlaceLast(set);
  ASSERT_TRUE(Shown("CompletionOverlay"));
  key(Key::Escape);
  EXPECT_FALSE(Shown("CompletionOverlay")) << "Esc closes the overlay first";
  EXPECT_TRUE(Shown("MenuButton"));
  // The overlay took the first Escape, so this second one reaches the scene itself; the extra
  // frame lets the change of scene happen.
  key(Key::Escape);
  RunFrames(1);
  EXPECT_FALSE(Shown("MenuButton")) << "then goes back to the menu";
}

// F points at the next piece; A starts an auto-build run, or offers the ad without pieces.
TEST_F(BuildSceneOverlayTest, FFindsThePieceAndAAutoBuildsOrOffersTheAd) {
  SimulatedAdService::Settings settings;
  settings.interstitialEcpm = 1;
  settings.rewardedEcpm = 2;
  auto ads = std::make_shared<SimulatedAdService>(settings);
  world().AddSystem(ads);
  ads->Initialize("test-key", AdService::kInterstitial | AdService::kRewardedVideo);
  // The same keys are tried with pieces in hand and with none. The ad service lives through both
  // rounds, while the scene is loaded anew in each.
  for (const int pieces : {5, 0}) {
    SCOPED_TRACE(std::to_string(pieces) + " auto-build pieces");
    SessionProfile().AutoBuildPieces = pieces;
    EventSavingSystem::SaveAll();  // the scene reads the profile from its file
    ASSERT_TRUE(Open(1, 2));
    ASSERT_TRUE(SearchHintUI::Instance());
    // Nothing is marked until F is pressed, so the target found below comes from the key.
    EXPECT_FALSE(SearchHintUI::Instance()->target);
    PressKey(Key::F);
    EXPECT_EQ(
        SearchHintUI::Instance()->target.Get(),
        GameSession::Current()
            .build
            .BrickArrLocal[static_cast<std::size_t>(GameSession::Current().build.currentPieceIndex)]
            .Get())
        << "F marks the next piece";

    // Fetched in each round, since Open has replaced the scene and its objects.
    auto manager = GameObject::Find("AutoBuildManager")->GetComponent<AutoBuildManager>();
    ASSERT_TRUE(manager);
    // The list of shown ads carries over between rounds, so each round compares with its length at
    // this point.
    const std::size_t offers = ads->Shown().size();
    PressKey(Key::A);
    if (pieces > 0) {
      EXPECT_TRUE(manager->isAutoBuildActive) << "A starts a run";
      EXPECT_EQ(ads->Shown().size(), offers);
      PressKey(Key::A);
      EXPECT_FALSE(manager->isAutoBuildActive) << "a second A stops it";
    } else {
      EXPECT_FALSE(manager->isAutoBuildActive);
      ASSERT_EQ(ads->Shown().size(), offers + 1) << "A offers the ad in its place";
      EXPECT_EQ(ads->Shown().back().second, AutoBuildManager::kAdPlacement);
    }
  }
}

// Under the Restart question and under a full-screen ad the set's clock and auto-build hold
// still, and go on once the game shows again.
TEST_F(BuildSceneOverlayTest, AQuestionOrAnAdOverTheGameHoldsTheTimerAndAutoBuild) {
  SimulatedAdService::Settings settings;
  // The ad card stays up until CloseCard is called, so the test decides how long the game is
  // covered.
  settings.autoClose = false;
  auto ads = std::make_shared<SimulatedAdService>(settings);
  world().AddSystem(ads);
  ads->Initialize("test-key", AdService::kInterstitial | AdService::kRewardedVideo);
  // Enough pieces to keep the run going through both rounds; if they ran out, the run would end by
  // itself and the checks that it waits would fail.
  SessionProfile().AutoBuildPieces = 25;
  EventSavingSystem::SaveAll();
  auto set = Open(1, 2);
  ASSERT_TRUE(set);
  RunFrames(120);  // the first batch has landed
  auto manager = GameObject::Find("AutoBuildManager")->GetComponent<AutoBuildManager>();
  ASSERT_TRUE(manager);
  manager->StartAutoBuild();
  RunFrames(40);
  ASSERT_TRUE(manager->isAutoBuildActive);
  // Entry i here goes with entry i of the uncovers: the question is answered with No, the ad card
  // is closed.
  const std::function<void()> covers[] = {
      [] { ASSERT_TRUE(Press("ResetButton")); },
      [&] { ASSERT_TRUE(ads->Show(AdService::kShowRewardedVideo, "piece_reward")); },
  };
  const std::function<void()> uncovers[] = {
      [] { ASSERT_TRUE(Press("RestartQuestion No")); },
      [&] { ads->CloseCard(); },
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "the Restart question" : "the ad card");
    covers[i]();
    // Read after the cover is up, so bricks and seconds gained before it do not count.
    const int bricks = GameSession::Current().build.currentPieceIndex;
    const int seconds = set->currentTime;
    RunFrames(120);  // two seconds under it
    EXPECT_EQ(GameSession::Current().build.currentPieceIndex, bricks) << "no brick placed under it";
    EXPECT_EQ(set->currentTime, seconds) << "the clock held still";
    EXPECT_TRUE(manager->isAutoBuildActive) << "the run waits, it does not end";
    uncovers[i]();
    // 75 frames are a quarter of a second more than one second, enough for a clock in whole
    // seconds to move on.
    RunFrames(75);
    EXPECT_GT(GameSession::Current().build.currentPieceIndex, bricks)
        << "auto-build goes on after it";
    EXPECT_GT(set->currentTime, seconds) << "the clock goes on after it";
  }
  // The same call that started the run ends it when one is active.
  manager->StartAutoBuild();  // stops the run
}

TEST_F(BuildSceneOverlayTest, F11SwitchesTheFullScreenAndRemembersIt) {
  ASSERT_TRUE(Open(1, 0));
  std::vector<bool> asked;
  Window::Install(
      [&asked](bool on) {
        asked.push_back(on);
        return true;
      },
      false);
  PressKey(Key::F11);
  EXPECT_TRUE(Window::IsFullscreen());
  // The fallback of -1 is neither of the stored values, so a preference that was never written
  // fails the check.
  EXPECT_EQ(PreferenceStore::GetInt(Window::kFullscreenKey, -1), 1);
  PressKey(Key::F11);
  EXPECT_FALSE(Window::IsFullscreen());
  EXPECT_EQ(PreferenceStore::GetInt(Window::kFullscreenKey, -1), 0);
  // One request for each press, in order; a key handled twice would add entries.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  // The installed function refers to the local list, so it must go before the list does.
  Window::Uninstall();
  EXPECT_FALSE(Window::SetFullscreen(true)) << "without a window nothing switches";
}

TEST_F(BuildSceneOverlayTest, TheNextStepIsTheNextSetThenAPackThenTheShop) {
  using Step = CompletionPanel::NextStep;
  // An unbuilt set wins whatever the number of packs, as in the row with 3. Without one, a pack is
  // opened if at least one is held; a count of 0 or below, such as -2, leads to the shop.
  const struct {
    bool unbuiltSet;
    int packs;
    Step step;
  } cases[] = {
      {true, 0, Step::NextSet},   {true, 3, Step::NextSet}, {false, 1, Step::OpenPack},
      {false, 5, Step::OpenPack}, {false, 0, Step::Shop},   {false, -2, Step::Shop},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompletionPanel::ChooseNextStep(c.unbuiltSet, c.packs), c.step)
        << "unbuilt set " << c.unbuiltSet << ", packs " << c.packs;
}

TEST_F(BuildSceneOverlayTest, TheCardFitsEveryWindowAndLeavesTheModelsMiddleInSight) {
  // Upright, wide and square windows, from 540 to 2400 pixels across.
  const glm::ivec2 sizes[] = {{540, 960}, {1080, 1920}, {1280, 720}, {1920, 1080},
                              {600, 600}, {1024, 768},  {720, 1280}, {2400, 1080}};
  for (const glm::ivec2 size : sizes) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    // The size is set before the scene opens, so the scene is built and laid out for this window.
    Input::SetScreen(size.x, size.y, 420.0f);
    auto set = Open(0, 0);
    ASSERT_TRUE(set);
    PlaceLast(set);
    RunFrames(2);
    auto card = GameObject::Find("OverlayCard");
    ASSERT_TRUE(card);
    const Rect r = card->GetComponent<RectTransform>()->ScreenRect();
    // Half a pixel of slack on each side allows for rounding in the layout.
    EXPECT_GE(r.x, -0.5f);
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.x + r.width, size.x + 0.5f);
    EXPECT_LE(r.y + r.height, size.y + 0.5f);
    // For the 540-pixel window the card must be wider than 162 pixels, so shrinking it to nothing
    // is no way to pass.
    EXPECT_GT(r.width, size.x * 0.3f) << "big enough to read";
    auto camera = GameObject::Find("PieceCamera");
    auto point = GameObject::Find("RotationPoint");
    ASSERT_TRUE(camera && point);
    // The point the model turns around, projected through the camera that shows the pieces. Its x
    // and y are in the same screen space as the card's rectangle.
    const glm::vec3 middle =
        camera->GetComponent<Camera>()->WorldToScreenPoint(point->transform().Position());
    EXPECT_FALSE(r.Contains({middle.x, middle.y})) << "the model's middle stays in sight";
  }
}

}  // namespace
}  // namespace kavo

/*
 * Opens the collection menu on a small catalog and checks what the player would see, hear and be
 * able to press. Tests first build the sets and the saved profile, then record progress, and only
 * then open the menu, because opening reads the unlocked flags, the stored position and the
 * progress to choose the first display. From there they call the menu's methods directly and read
 * back its labels, the displayed object, the shared session and the preferences. The test and the
 * catalog hold the same set objects, so a change made through the menu shows up in the fixture's
 * list.
 */
#include <memory>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/count_text_field.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_audio_mixer.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/audio_mass.h"
#include "shell/audio_system.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/sound_ids.h"

namespace kavo {
namespace {

// The collection browser with its labels, buttons and a catalog of sets, each with a box and a
// model template; audio goes to a recording mixer.
class MainMenuManagerTest : public testing::GameDataTest {
 protected:
  // The recording mixer joins the world before the audio object is switched on, so the sound made
  // when a menu opens is already captured.
  void SetUp() override {
    GameDataTest::SetUp();
    mixer = std::make_shared<RecordingAudioMixer>();
    world().AddSystem(mixer);
    auto audio = GameObject::Create("AudioSystem");
    // Kept inactive while it is put together, so that AudioSystem has its clip table before it
    // first becomes active.
    audio->SetActive(false);
    auto mass = audio->AddComponent<AudioMass>();
    // One clip per sound index, all with the same path. The name, such as "sound2", is what tells
    // them apart in the mixer's record.
    for (int i = 0; i < Sounds::kCount; ++i)
      mass->Soundmass.push_back(
          AudioClip::Create("sound" + std::to_string(i), "sounds/s.wav", 0.1f));
    audio->AddComponent<AudioSystem>()->Mass = mass;
    audio->SetActive(true);
  }
  void TearDown() override { GameDataTest::TearDown(); }

  // Sets 0..count-1 of 8 pieces each; `unlocked` ids are open in the saved profile.
  void MakeCatalog(int count, const std::vector<int>& unlocked, int selected = 0) {
    // Sets are appended, so a test that calls this twice must clear the list first or the ids will
    // repeat.
    for (int id = 0; id < count; ++id) {
      auto set = MakeSetWithModel(id, "Set" + std::to_string(id));
      // With 8 pieces a single piece is 12.5 percent, which makes the rounding of the label
      // visible.
      set->totalPieces = 8;
      set->boxPrefab = GameObject::CreateTemplate("Box" + std::to_string(id));
      set->FindThisSet();
      sets.push_back(set);
    }
    // The profile is emptied and each flag is then written as locked before the chosen ones are
    // opened, so no default can leave an extra set open.
    EventSavingSystem::ClearProfile();
    for (int id = 0; id < count; ++id)
      EventSavingSystem::SetSetUnlocked(id, false);
    for (int id : unlocked)
      EventSavingSystem::SetSetUnlocked(id, true);
    EventSavingSystem::SaveAll();
    // The menu reads this position when it opens. It is stored unchecked, which lets a test pass
    // one outside the catalog.
    PreferenceStore::SetInt(BrickCatalog::SelectedSetKey, selected);
  }
  // The label sits on the same object and is the field's only target, so tests read the text back
  // through TextFields[0].
  static Handle<CountTextField> Field(const std::string& name) {
    auto object = GameObject::Create(name);
    auto label = object->AddComponent<Text>();
    auto field = object->AddComponent<CountTextField>();
    field->TextFields = {label};
    return field;
  }
  // Call after MakeCatalog and any Progress. A field that a test assigns after this call was empty
  // during the first display, and takes effect the next time the menu draws the part that uses it.
  void OpenMenu() {
    auto catalogObject = GameObject::Create("Catalog");
    auto catalog = catalogObject->AddComponent<BrickCatalog>();
    catalog->allSets = sets;
    auto object = GameObject::Create("Menu");
    // Inactive until each reference below is set, because activation starts the menu and draws the
    // first set at once.
    object->SetActive(false);
    menu = object->AddComponent<MainMenuManager>();
    menu->catalog = catalog;
    menu->CollectionRotationPoint = GameObject::Create("Stage");
    menu->SetNameField = GameObject::Create("Name")->AddComponent<Text>();
    menu->SetPiecesField = Field("Percent");
    menu->TimerTextField = Field("Time");
    menu->BuildButton = GameObject::Create("Build");
    menu->ResetButton = GameObject::Create("Reset");
    object->SetActive(true);
  }
  // Writes the progress to the shared set object and to its file, so that both agree whichever of
  // them the menu reads.
  void Progress(int id, int pieces, int seconds) {
    auto& set = sets[static_cast<std::size_t>(id)];
    set->currentPieces = pieces;
    set->currentTime = seconds;
    BrickProgressManager::Save(set, pieces, pieces);
  }
  int Shown() const { return menu->catalog->SelectedSetId; }
  std::string Percent() const { return menu->SetPiecesField->TextFields[0]->text; }
  std::string Time() const { return menu->TimerTextField->TextFields[0]->text; }
  // Templates are named by kind and id, so the name alone tells a box ("Box0") from a model
  // ("Set0"). Empty when nothing is displayed.
  std::string Displayed() const {
    return menu->currentModel ? menu->currentModel->Name() : std::string();
  }
  // Counts starts of one clip since the mixer was last cleared, including the one played on
  // opening. The method shares its name with the Sounds namespace; SetUp can still write
  // Sounds::kCount because a name before "::" is never looked up as a function.
  int Sounds(int index) const {
    int n = 0;
    for (const auto& call : mixer->CallsOf(RecordingAudioMixer::Kind::Start))
      n += call.clip == "sound" + std::to_string(index);
    return n;
  }
  static std::shared_ptr<Reward> SetReward(const std::shared_ptr<KavoSet>& set) {
    auto reward = std::make_shared<Reward>();
    reward->type = RewardType::Set;
    reward->set = set;
    return reward;
  }
  // Lets the sound repeat guard pass between two presses.
  void Wait() { RunFrames(30); }

  std::shared_ptr<RecordingAudioMixer> mixer;
  std::vector<std::shared_ptr<KavoSet>> sets;
  Handle<MainMenuManager> menu;
};

TEST_F(MainMenuManagerTest, NextAndPreviousWalkEverySetAndWrap) {
  // Sets 1 and 3 are locked, so a walk that skipped locked sets would go from 0 to 2 and fail at
  // the first step.
  MakeCatalog(4, {0, 2});
  OpenMenu();
  EXPECT_EQ(Shown(), 0);
  menu->NextCollectionSet();
  EXPECT_EQ(Shown(), 1) << "a locked set is shown too";
  // The position is stored on the step itself, so the choice does not depend on a later save.
  EXPECT_EQ(PreferenceStore::GetInt(BrickCatalog::SelectedSetKey, -1), 1);
  EXPECT_TRUE(Log::Contains("Checking index 1 - Set1, unlocked: False"));
  EXPECT_TRUE(Log::Contains("Set switched!"));
  for (int expected : {2, 3, 0}) {
    menu->NextCollectionSet();
    EXPECT_EQ(Shown(), expected);
  }
  menu->PreviousCollectionSet();
  EXPECT_EQ(Shown(), 3) << "wraps back to the last set";
}

// A locked set: its model in the dark material with the lock, the way to get it in place of
// Build and Reset, no switch to its model, and no build.
TEST_F(MainMenuManagerTest, ALockedSetShowsAsASilhouetteWithTheWayToGetIt) {
  MakeCatalog(3, {0});
  // The bricks go into the templates before the menu opens, so the displayed copies have them. Two
  // materials each show whether all slots are darkened or just the first.
  for (const auto& set : sets) {
    auto brick = GameObject::Create("Brick", set->modelPrefab.Get());
    brick->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {std::make_shared<Material>("Red", Shader::Find("Standard")),
         std::make_shared<Material>("Blue", Shader::Find("Standard"))});
  }
  auto shopObject = GameObject::Create("Shop");
  auto shop = shopObject->AddComponent<ShopCatalog>();
  auto bundle = std::make_shared<StoreBundle>();
  // Set 1 can be had from both a bundle and the packs, set 2 from the packs alone. The caption for
  // set 1 therefore shows which source wins.
  bundle->contents.push_back(SetReward(sets[1]));
  shop->BundlesForCoins.push_back(bundle);
  auto packs = shopObject->AddComponent<RewardList>();
  packs->rareRewards.push_back(SetReward(sets[1]));
  packs->epicRewards.push_back(SetReward(sets[2]));
  OpenMenu();
  // Set 0 is already on display and unlocked, so the locked look is first drawn by the next step
  // to set 1.
  menu->shopCatalog = shop;
  menu->packRewards = packs;
  menu->SilhouetteMaterial = std::make_shared<Material>("Dark", Shader::Find("Standard"));
  menu->LockedItem = GameObject::Create("Locked");
  menu->BoxModelToggle = GameObject::Create("Toggle");
  auto caption = GameObject::Create("Caption");
  caption->AddComponent<Text>();
  menu->HowToGetText = caption->AddComponent<LangText>();
  menu->inShopTexts = {"Shop!"};
  menu->inPacksTexts = {"Packs!"};
  EXPECT_EQ(menu->HowToGetTab(), "") << "an unlocked set needs no way";

  menu->NextCollectionSet();
  ASSERT_EQ(Shown(), 1);
  EXPECT_EQ(Displayed(), "Set1") << "the model's shape, not the box";
  auto renderer = menu->currentModel->GetComponentInChildren<MeshRenderer>(true);
  ASSERT_TRUE(renderer);
  // The slot count must stay at two: each material is replaced in its place, and a single dark one
  // would leave the second part of the mesh without a material.
  ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
  for (const auto& material : renderer->SharedMaterials())
    EXPECT_EQ(material, menu->SilhouetteMaterial);
  // The dark material belongs to the displayed copy only. Written into the template, it would also
  // darken later copies, even after the set is unlocked.
  EXPECT_EQ(
      sets[1]->modelPrefab->GetComponentInChildren<MeshRenderer>(true)->SharedMaterial()->Name(),
      "Red")
      << "the template keeps its colours";
  EXPECT_TRUE(menu->LockedItem->ActiveSelf());
  EXPECT_FALSE(menu->BoxModelToggle->ActiveSelf());
  EXPECT_FALSE(menu->BuildButton->ActiveSelf());
  EXPECT_FALSE(menu->ResetButton->ActiveSelf());
  EXPECT_EQ(caption->GetComponent<Text>()->text, "Shop!") << "a bundle is the sure way";
  EXPECT_EQ(menu->HowToGetTab(), "Shop");
  menu->ShowCurrentCollectionSetOrBox();
  EXPECT_EQ(Displayed(), "Set1") << "the switch does not uncover a locked model";
  EXPECT_EQ(renderer->SharedMaterial(), menu->SilhouetteMaterial);
  // The Build button is hidden here, but the method checks the lock itself, so another caller
  // cannot hand a locked set to the build scene.
  menu->GoBuildThisSet();
  EXPECT_EQ(GameSession::Current().build.SelectedSet, nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "set 1 is locked"));

  menu->NextCollectionSet();
  EXPECT_EQ(caption->GetComponent<Text>()->text, "Packs!");
  EXPECT_EQ(menu->HowToGetTab(), "Packs");
  // The third step wraps to set 0, which shows that everything hidden or darkened for a locked set
  // is undone.
  menu->NextCollectionSet();
  ASSERT_EQ(Shown(), 0);
  EXPECT_FALSE(menu->LockedItem->ActiveSelf()) << "back on an unlocked set";
  EXPECT_TRUE(menu->BoxModelToggle->ActiveSelf());
  EXPECT_TRUE(menu->BuildButton->ActiveSelf());
}

TEST_F(MainMenuManagerTest, ALockedSetsWayComesFromTheShopThenThePacks) {
  MakeCatalog(4, {});
  auto object = GameObject::Create("Tables");
  auto shop = object->AddComponent<ShopCatalog>();
  auto packs = object->AddComponent<RewardList>();
  auto bundle = std::make_shared<StoreBundle>();
  // The tables overlap on purpose: set 0 is in the shop only, set 1 in both, set 2 in the packs
  // only and set 3 in neither.
  bundle->contents = {SetReward(sets[0]), SetReward(sets[1])};
  shop->PopularBundles.push_back(bundle);
  packs->commonRewards.push_back(SetReward(sets[1]));
  packs->legendaryRewards.push_back(SetReward(sets[2]));
  // A reward that carries no set lies in the same list, and the search has to pass over it without
  // reading a set from it.
  auto coins = std::make_shared<Reward>();
  coins->amount = 3;
  packs->commonRewards.push_back(coins);
  // Either table may be null and then offers nothing: set 1 falls from Shop to Packs without a
  // shop, and set 0 falls to None.
  const struct {
    int id;
    const ShopCatalog* shop;
    const RewardList* packs;
    SetSource source;
  } cases[] = {
      {0, shop.Get(), packs.Get(), SetSource::Shop},  {1, shop.Get(), packs.Get(), SetSource::Shop},
      {2, shop.Get(), packs.Get(), SetSource::Packs}, {3, shop.Get(), packs.Get(), SetSource::None},
      {1, nullptr, packs.Get(), SetSource::Packs},    {0, nullptr, packs.Get(), SetSource::None},
      {2, nullptr, nullptr, SetSource::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetSources::Of(*sets[static_cast<std::size_t>(c.id)], c.shop, c.packs), c.source)
        << "set " << c.id << (c.shop ? "" : " without a shop");
}

TEST_F(MainMenuManagerTest, ACatalogOfOneSetGoesNowhere) {
  MakeCatalog(1, {0});
  OpenMenu();
  // Drops the lines written while opening, so the count below covers just the two presses.
  Log::Clear();
  menu->NextCollectionSet();
  menu->PreviousCollectionSet();
  EXPECT_EQ(Shown(), 0);
  // The one entry comes from Next. Previous writes nothing here, and neither press reports a
  // switch, so the set was not drawn again.
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_EQ(Log::Entries()[0].text, "NextSet called");
}

TEST_F(MainMenuManagerTest, TheArrowsDimOnlyWhenTheCatalogHoldsNoOtherSet) {
  // With two sets the second one is locked, and the arrows still work, since locked sets can be
  // browsed too.
  for (const auto& [count, pressable] : {std::pair{1, false}, std::pair{2, true}}) {
    sets.clear();
    MakeCatalog(count, {0});
    OpenMenu();
    // The buttons are attached after the menu opened, so their state has to be drawn by an
    // explicit call.
    menu->PreviousButton = GameObject::Create("Previous")->AddComponent<Button>();
    menu->NextButton = GameObject::Create("Next")->AddComponent<Button>();
    menu->RenderBrowseButtons();
    EXPECT_EQ(menu->NextButton->interactable, pressable) << count << " sets";
    EXPECT_EQ(menu->PreviousButton->interactable, pressable) << count << " sets";
  }
}

TEST_F(MainMenuManagerTest, AnUnfinishedSetShowsItsBoxAndAFinishedOneItsModel) {
  MakeCatalog(2, {0, 1});
  // 1 of 8 pieces is 12.5 percent, shown as 13. 3725 seconds are 62 minutes and 5 seconds, and the
  // minutes are not carried into hours.
  Progress(0, 1, 3725);
  Progress(1, 8, 75);
  OpenMenu();
  EXPECT_EQ(Displayed(), "Box0");
  EXPECT_EQ(Percent(), "13%");
  EXPECT_EQ(Time(), "62:05");
  EXPECT_TRUE(menu->BuildButton->ActiveSelf());
  EXPECT_FALSE(menu->ResetButton->ActiveSelf());
  EXPECT_TRUE(GameSession::Current().shell.ShowBox);
  // Index 2 is the sound for showing a box and index 1 the one for showing a model; opening the
  // menu already plays the matching one.
  EXPECT_EQ(Sounds(2), 1);
  EXPECT_EQ(Sounds(1), 0);

  Wait();
  menu->NextCollectionSet();
  EXPECT_EQ(Displayed(), "Set1");
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(Time(), "01:15");
  EXPECT_FALSE(menu->BuildButton->ActiveSelf());
  EXPECT_TRUE(menu->ResetButton->ActiveSelf());
  EXPECT_FALSE(GameSession::Current().shell.ShowBox);
  EXPECT_EQ(Sounds(1), 1);
}

TEST_F(MainMenuManagerTest, TheSwitchTogglesBoxAndModelAndLeavesTheButtons) {
  MakeCatalog(1, {0});
  OpenMenu();
  Wait();
  menu->ShowCurrentCollectionSetOrBox();
  EXPECT_EQ(Displayed(), "Set0");
  EXPECT_EQ(Sounds(1), 1);
  Wait();
  menu->ShowCurrentCollectionSetOrBox();
  EXPECT_EQ(Displayed(), "Box0");
  // One of the two was played when the menu opened, the other by switching back to the box.
  EXPECT_EQ(Sounds(2), 2);
  // Build and Reset follow the set's progress, not what is on display, so looking at the model of
  // an unfinished set does not offer Reset.
  EXPECT_TRUE(menu->BuildButton->ActiveSelf());
  // A destroyed object stays a child until the frame ends, so the count is only right after one.
  RunFrames(1);
  EXPECT_EQ(menu->CollectionRotationPoint->ChildCount(), 1) << "the previous one is gone";
}

TEST_F(MainMenuManagerTest, ResetOfAFinishedSetBringsBackTheBoxAndBuild) {
  MakeCatalog(1, {0});
  Progress(0, 8, 300);
  OpenMenu();
  ASSERT_EQ(Displayed(), "Set0");
  menu->ResetSet();
  // The display is redrawn inside ResetSet, with no frame or further call needed to bring back the
  // box, labels and buttons.
  EXPECT_EQ(Displayed(), "Box0");
  EXPECT_EQ(Percent(), "0%");
  EXPECT_EQ(Time(), "00:00");
  EXPECT_TRUE(menu->BuildButton->ActiveSelf());
  EXPECT_EQ(sets[0]->currentPieces, 0);
}

TEST_F(MainMenuManagerTest, RenderTabReactsToCollectionAndPacksOnly) {
  MakeCatalog(1, {0});
  OpenMenu();
  Wait();
  // Removes the sound played on opening, so any start found from here on was caused by RenderTab.
  mixer->Clear();
  menu->RenderTab("Shop");
  EXPECT_TRUE(mixer->CallsOf(RecordingAudioMixer::Kind::Start).empty());
  menu->RenderTab("Packs");
  ASSERT_EQ(mixer->CallsOf(RecordingAudioMixer::Kind::Start).size(), 1u);
  EXPECT_EQ(Sounds(2), 1);
}

TEST_F(MainMenuManagerTest, BuildHandsTheShownSetToTheBuildScene) {
  MakeCatalog(3, {0, 1});
  OpenMenu();
  // Moves off the starting set first, so that handing over set 0 by default would be noticed.
  menu->NextCollectionSet();
  menu->GoBuildThisSet();
  EXPECT_EQ(GameSession::Current().build.SelectedSet, sets[1]);
}

TEST_F(MainMenuManagerTest, AStoredPositionOutsideTheCatalogShowsTheFirstUnlockedSet) {
  // Position 57 does not exist among three sets. Set 0 is locked, so falling back to plain index 0
  // would fail, and so would clamping to the last one.
  MakeCatalog(3, {1, 2}, 57);
  OpenMenu();
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(menu->currentSet, sets[1]);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "57 is not in the catalog"));
  EXPECT_EQ(menu->SetNameField->text, "Set1");
}

TEST_F(MainMenuManagerTest, AProfileWithoutUnlockedSetsStillOpensTheFirst) {
  MakeCatalog(3, {});
  OpenMenu();
  EXPECT_EQ(Shown(), 0);
  // Opening the menu unlocks set 0 itself when the profile has none open, so a player is never
  // left without something to build.
  EXPECT_TRUE(sets[0]->set->Unlocked);
  EXPECT_TRUE(menu->BuildButton->ActiveSelf()) << "the first set can be built";
}

TEST_F(MainMenuManagerTest, PercentAndTimeTexts) {
  // Halves round up, as 12.5 becomes 13. A total of zero gives 0% whatever the current count is,
  // which avoids a division by zero.
  for (const auto& [current, total, text] :
       {std::tuple{1, 8, "13%"}, std::tuple{0, 8, "0%"}, std::tuple{8, 8, "100%"},
        std::tuple{1, 2, "50%"}, std::tuple{3, 0, "0%"}, std::tuple{0, 0, "0%"}})
    EXPECT_EQ(MainMenuManager::PercentText(current, total), text) << current << "/" << total;
  // Minutes take at least two digits and may take more: 6000 seconds read 100:00.
  for (const auto& [seconds, text] : {std::pair{0, "00:00"}, std::pair{75, "01:15"},
                                      std::pair{3725, "62:05"}, std::pair{6000, "100:00"}})
    EXPECT_EQ(MainMenuManager::TimeText(seconds), text);
}

TEST_F(MainMenuManagerTest, TheThemeDrawsTheCameraAndPublishesItsColours) {
  MakeCatalog(1, {0});
  OpenMenu();
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  menu->mainCamera = camera;
  menu->LightThemeObject = GameObject::Create("Light");
  menu->DarkThemeObject = GameObject::Create("Dark");
  // The two colours differ, so a theme picked the wrong way round shows in both the camera and the
  // session.
  menu->LightThemeColor = {1, 1, 0, 1};
  menu->DarkThemeColor = {0, 0, 0.2f, 1};
  GameSession::Current().options.DarkTheme = false;
  // Everything above was assigned after opening, so the theme has to be drawn again by hand. It
  // copies the colour to the session options as well, where code without access to the menu can
  // read it.
  menu->RenderTheme();
  EXPECT_EQ(GameSession::Current().options.LightThemeColor, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(camera->BackgroundColor(), glm::vec4(1, 1, 0, 1));
  EXPECT_TRUE(menu->LightThemeObject->ActiveSelf());
  EXPECT_FALSE(menu->DarkThemeObject->ActiveSelf());
}

}  // namespace
}  // namespace kavo

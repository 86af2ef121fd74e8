/*
 * Plays the menu and build scenes headlessly: buttons are found by name and clicked, frames are
 * run, and labels, cameras and objects are read back. SetUp registers scene 0 as the menu and
 * scene 1 as the build scene and opens the menu, so a test begins on the collection tab. A failed
 * lookup by name often is the check itself, as it shows that something is hidden. Press runs two
 * frames after a click, enough for a scene the click asks for to be open when it returns. Objects
 * belong to their scene, so they are looked up again after a scene change.
 */
#include <string>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/count_text_field.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "content/theme_palette.h"
#include "platform/input/input.h"
#include "platform/preference_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/window.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "profile/shop_slot.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/tab_group_manager.h"
#include "shell/toast.h"

namespace kavo {
namespace {

// The game's own content: the menu scene as a run starts it, and the road into a build and back.
class MenuSceneTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Fixed before the menu loads, because the tests compare exact texts and the machine's own
    // language must not decide them.
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    SceneManager::LoadScene(0);
    RunFrames(2);
  }
  void TearDown() override {
    // PlaceBricks installs a script that refers to a player in the test's own scope, so no script
    // may be left to run once the test body has ended.
    backend_->SetInputScript({});
    // The override is static and would outlast this test's engine if it were not lifted.
    Application::SetSystemLanguageForTests(std::nullopt);
    GameDataTest::TearDown();
  }
  // A new run of the game: a new engine (and so a new world and a new game) on the same data.
  void NewRun() {
    // The old engine is destroyed before the next is made, so the two never exist side by side.
    engine_.reset();
    auto backend = std::make_unique<HeadlessBackend>(1.0 / 60.0);
    // The engine takes ownership of the backend, and backend_ is just a raw pointer to it. It must
    // be read before the move, which leaves the unique_ptr null, and set again for each new
    // engine.
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(backend));
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    engine_->Start(0);
  }
  // Looked up on each call, because the manager is part of the menu scene and a reference kept
  // across a scene load would be stale.
  static MainMenuManager& Menu() {
    auto object = GameObject::Find("MainMenuManager");
    EXPECT_TRUE(object);
    return *object->GetComponent<MainMenuManager>();
  }
  // Returns the text an object shows, trying the counter first, then styled text, then plain text.
  // A missing object gives a text such as "<SetPieces not shown>", so a failed comparison tells
  // the reason instead of crashing on a null handle.
  static std::string TextOf(const std::string& name) {
    auto object = GameObject::Find(name);
    if (!object)
      return "<" + name + " not shown>";
    if (auto field = object->GetComponent<CountTextField>(); field && !field->TextFields.empty())
      return field->TextFields[0]->text;
    if (auto styled = object->GetComponent<StyledText>())
      return styled->text;
    auto label = object->GetComponent<Text>();
    return label ? label->text : "<" + name + " has no text>";
  }
  // Presses a shown button; false when there is none by that name.
  bool Press(const std::string& name) {
    auto object = GameObject::Find(name);
    if (!object || !object->GetComponent<Button>())
      return false;
    // The answer is kept before the frames run, since they may load another scene and destroy the
    // button.
    const bool clicked = object->GetComponent<Button>()->Click();
    RunFrames(2);
    return clicked;
  }
  // Taps pieces until `bricks` are in place (or the set is complete).
  void PlaceBricks(ScriptedPlayer& player, int bricks) {
    // The script holds the player by reference, so it is valid only while the caller's player
    // lives; the empty script after the loop ends that dependence before returning.
    backend_->SetInputScript([&player](std::uint64_t) { player.Step(); });
    // At most 3600 frames, one minute at 60 a second, so a player that gets stuck ends the loop
    // instead of hanging the run. Nothing is reported here; callers check currentPieceIndex
    // afterwards.
    for (int i = 0;
         i < 60 * 60 && !player.Done() && GameSession::Current().build.currentPieceIndex < bricks;
         ++i)
      RunFrames(1);
    backend_->SetInputScript({});
  }
};

TEST_F(MenuSceneTest, TheMenuOpensOnTheCollectionWithEveryTab) {
  EXPECT_EQ(TextOf("SetName"), "Red Cottage");
  EXPECT_EQ(TextOf("SetPieces"), "0%");
  EXPECT_TRUE(GameObject::Find("CollectionTab"));
  EXPECT_FALSE(GameObject::Find("OptionsTab")) << "only the first tab is open";
  EXPECT_TRUE(GameObject::Find("OptionsTabButton"));
  for (const char* tab : {"PacksTabButton", "ShopTabButton", "RewardsTabButton"})
    EXPECT_TRUE(GameObject::Find(tab)) << tab;
  EXPECT_TRUE(GameObject::Find("LogoOverlay")) << "the logo plays at the first start";
  EXPECT_EQ(Camera::Main()->BackgroundColor(), GameSession::Current().options.DarkThemeColor)
      << "first start is dark";
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "")) << "the menu's content loads cleanly";
}

// Follows one set through two visits to the build scene. Three of 12 bricks make 3 / 12 = 25% in
// the menu, and the second visit finishes the set, which changes both the way back and the buttons
// the menu offers.
TEST_F(MenuSceneTest, FromTheBrowserIntoABuildAndBackShowsTheProgressThenTheModel) {
  EXPECT_EQ(TextOf("SetName"), "Red Cottage");
  ASSERT_TRUE(Press("BuildButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 1);
  RunFrames(2);
  ScriptedPlayer player;
  PlaceBricks(player, 3);
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 3);
  ASSERT_TRUE(Press("MenuButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 0);
  EXPECT_EQ(TextOf("SetPieces"), "25%") << "3 of 12 bricks";
  EXPECT_FALSE(GameObject::Find("LogoOverlay")) << "the logo shows once per run";

  ASSERT_TRUE(Press("BuildButton"));
  RunFrames(2);
  ScriptedPlayer finisher;
  // The number is the total to have in place, not a number to add, so the loop stops at index 12
  // whatever index the second visit starts from.
  PlaceBricks(finisher, 12);
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 12);
  RunFrames(2);
  ASSERT_TRUE(Press("OverlayMenuButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 0);
  EXPECT_EQ(TextOf("SetPieces"), "100%");
  EXPECT_FALSE(GameSession::Current().shell.ShowBox) << "the finished model, not the box";
  EXPECT_TRUE(GameObject::Find("ResetButton"));
  EXPECT_FALSE(GameObject::Find("BuildButton"));
}

TEST_F(MenuSceneTest, TheOptionsTabSwitchesLanguageAndThemeForEveryLabel) {
  ASSERT_TRUE(Press("OptionsTabButton"));
  EXPECT_TRUE(GameObject::Find("OptionsTab"));
  EXPECT_FALSE(GameObject::Find("CollectionTab"));
  auto slider = GameObject::Find("languageSlider")->GetComponent<Slider>();
  // Setting the value is enough to switch the language: the labels are read straight away, with no
  // frame run in between. Value 1 is Russian and 5 is German.
  slider->SetValue(1);
  EXPECT_EQ(TextOf("CollectionTabButton Text"), "Коллекция");
  EXPECT_EQ(TextOf("OptionsTitle"), "Настройки");
  slider->SetValue(5);
  EXPECT_EQ(TextOf("OptionsTabButton Text"), "Optionen");
  ASSERT_TRUE(Press("CollectionTabButton"));
  EXPECT_EQ(TextOf("BuildButton Text"), "Bauen") << "a label shown again catches up";
  EXPECT_EQ(TextOf("SetName"), "Rotes Häuschen") << "the set's name in the player's language";

  // The theme button is on the options tab, and Press fails for a button that is not shown, so the
  // tab has to be opened again first.
  ASSERT_TRUE(Press("OptionsTabButton"));
  ASSERT_TRUE(Press("ThemeButton"));
  EXPECT_FALSE(GameSession::Current().options.DarkTheme);
  EXPECT_EQ(Camera::Main()->BackgroundColor(), GameSession::Current().options.LightThemeColor);
  EXPECT_EQ(GameObject::Find("OptionsBackground")->GetComponent<Image>()->color,
            ThemePalette::Get().light.panel);
}

// The screen rectangle of the shown model or box, through the menu camera.
Rect ModelOnScreen(GameObject& model) {
  Bounds bounds;
  // The first renderer's bounds replace the default ones instead of growing them; otherwise the
  // default box would count as part of the model.
  bool any = false;
  for (const auto& renderer : model.GetComponentsInChildren<MeshRenderer>()) {
    if (any)
      bounds.Encapsulate(renderer->WorldBounds());
    else
      bounds = renderer->WorldBounds();
    any = true;
  }
  // The limits start reversed, so the first projected corner sets both of them.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks the side on one axis: 5 is binary 101, which gives x =
    // +1, y = -1, z = +1. All eight corners are projected, because the camera's angle decides
    // which of them lie outermost on the screen.
    const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    const glm::vec3 p = Camera::Main()->WorldToScreenPoint(bounds.center + sign * bounds.extents);
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from x 0
// to 10 and one starting at x 10 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect OnScreen(const std::string& name) {
  // An object that is not shown gives a default Rect, not a failure, so a caller cannot tell a
  // hidden object from an empty one.
  auto object = GameObject::Find(name);
  return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

TEST_F(MenuSceneTest, EveryWindowShapeScalesByItsShorterSideAndKeepsTheModelInTheClear) {
  // The tallest model, finished, on the stage.
  Menu().catalog->SelectedSetId = 1;
  // The line above writes the choice straight into the catalog without pressing a button, so the
  // stage has to be told to show it.
  Menu().ShowCurrentCollectionSetOrBox();
  ASSERT_FALSE(GameSession::Current().shell.ShowBox);
  // A nearly square window lays out sideways with at least 1440 units across.
  struct Window {
    int width, height;
    float scale;
  };
  // The expected scale is the shorter side over 1080, unless the window is too square for that:
  // 1280x720 gives 720 / 1080 = 2/3. At 1024x768 both limits agree, as 1024 / 1440 equals 768 /
  // 1080. At 700x800 the width decides, with 700 / 1440, about 0.486.
  for (const Window w : {Window{540, 960, 0.5f},
                         {720, 1280, 2.0f / 3},
                         {1080, 1920, 1},
                         {1280, 720, 2.0f / 3},
                         {1920, 1080, 1},
                         {1024, 768, 768.0f / 1080},
                         {540, 540, 540.0f / 1440},
                         {700, 800, 700.0f / 1440}}) {
    SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
    Input::SetScreen(w.width, w.height, 160.0f);
    // The canvas and the menu camera take up the new size while frames run, so nothing is measured
    // before this.
    RunFrames(2);
    Canvas& canvas = *GameObject::Find("MenuCanvas")->GetComponent<Canvas>();
    EXPECT_NEAR(canvas.ScaleFactor(), w.scale, 1e-4f);
    const Rect model = ModelOnScreen(*Menu().currentModel);
    const Rect header = OnScreen("Header");
    const Rect bar = OnScreen("TabBar");
    // The floor is a fifth of the shorter side, so at 1280x720 the model must be wider than 144
    // pixels. Without it, a model shrunk to almost nothing would pass the checks that follow.
    EXPECT_GT(model.width, 0.2f * static_cast<float>(std::min(w.width, w.height)))
        << "the model is shown big enough";
    // Screen y grows upward: header.y is the header's lower edge, and bar.y + bar.height is the
    // tab bar's upper one.
    EXPECT_LE(model.y + model.height, header.y) << "below the header";
    EXPECT_GE(model.y, bar.y + bar.height) << "above the tab bar";
    for (const char* button : {"ResetButton", "PreviousButton", "NextButton", "BoxModelButton",
                               "SetName", "SetPieces", "SetTime"})
      EXPECT_FALSE(Overlap(model, OnScreen(button))) << button;
  }
}

TEST_F(MenuSceneTest, TheToolPanelOpensFromTheHeaderAndClosesAgain) {
  EXPECT_FALSE(GameObject::Find("ToolPanel"));
  ASSERT_TRUE(Press("ToolsButton"));
  EXPECT_TRUE(GameObject::Find("ToolPanel"));
  // The button that opens the panel is hidden while the panel is open and comes back when it
  // closes.
  EXPECT_FALSE(GameObject::Find("ToolsButton"));
  EXPECT_TRUE(GameObject::Find("QuitButton"));
  ASSERT_TRUE(Press("CloseToolsButton"));
  EXPECT_FALSE(GameObject::Find("ToolPanel"));
  EXPECT_TRUE(GameObject::Find("ToolsButton"));
}

TEST_F(MenuSceneTest, TheToolPanelsBackdropLiesOverTheTabBarAndClosesThePanel) {
  ASSERT_TRUE(Press("ToolsButton"));
  Handle<GameObject> backdrop = GameObject::Find("ToolBackdrop");
  Handle<GameObject> panel = GameObject::Find("ToolPanel");
  Handle<GameObject> tabBar = GameObject::Find("TabBar");
  ASSERT_TRUE(backdrop && panel && tabBar);
  // Among siblings a higher index lies on top, so the order must be tab bar, backdrop, panel.
  // Press calls Click on the button directly and would succeed even for a covered one, so only
  // these two comparisons check the layering.
  EXPECT_GT(backdrop->SiblingIndex(), tabBar->SiblingIndex());
  EXPECT_GT(panel->SiblingIndex(), backdrop->SiblingIndex());
  ASSERT_TRUE(Press("ToolBackdrop"));
  EXPECT_FALSE(GameObject::Find("ToolPanel"));
  EXPECT_FALSE(GameObject::Find("ToolBackdrop"));
  EXPECT_TRUE(GameObject::Find("ToolsButton"));
}

TEST_F(MenuSceneTest, AThemeChosenInTheBuildSceneHoldsAtTheNextStart) {
  auto buildBackground = [] {
    auto camera = GameObject::Find("PieceCamera");
    // No colour has negative components, so a missing camera fails the comparison instead of
    // matching by chance.
    return camera ? camera->GetComponent<Camera>()->BackgroundColor() : glm::vec4(-1);
  };
  ASSERT_TRUE(Press("BuildButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 1);
  ASSERT_TRUE(Press("ThemeButton"));
  // The default of -1 tells a theme that was never saved from the stored 0, which stands for the
  // light theme. This value is what carries the choice over to the new engine below.
  EXPECT_EQ(PreferenceStore::GetInt(Options::ThemeKey, -1), 0);
  EXPECT_EQ(buildBackground(), ThemePalette::Get().light.background);

  // A new run: a new engine, whose world holds a new game; the store stays.
  NewRun();
  SceneManager::LoadScene(0);
  RunFrames(2);
  EXPECT_FALSE(GameSession::Current().options.DarkTheme);
  EXPECT_EQ(Camera::Main()->BackgroundColor(), ThemePalette::Get().light.background);
  ASSERT_TRUE(Press("BuildButton"));
  EXPECT_EQ(buildBackground(), ThemePalette::Get().light.background) << "the build scene too";
  EXPECT_TRUE(GameObject::Find("LightTheme"));
  EXPECT_FALSE(GameObject::Find("DarkTheme"));
}

TEST_F(MenuSceneTest, TheStagePlateShowsUnderTheModelsOnlyInTheThemeLastChosen) {
  // GameObject::Find sees only what is shown.
  auto shown = [] {
    // The two names are joined, so both plates showing at once would give "lightdark", which
    // matches no expected value.
    return std::string(GameObject::Find("LightTheme") ? "light" : "") +
           (GameObject::Find("DarkTheme") ? "dark" : "");
  };
  EXPECT_EQ(shown(), "dark");
  // The pack box stands on it too; the shop's and the rewards' panels have none behind them.
  for (auto [tab, plate] : {std::pair{"PacksTabButton", "dark"},
                            {"ShopTabButton", ""},
                            {"RewardsTabButton", ""},
                            {"PacksTabButton", "dark"},
                            {"OptionsTabButton", ""},
                            {"CollectionTabButton", "dark"}}) {
    ASSERT_TRUE(Press(tab));
    EXPECT_EQ(shown(), plate) << tab;
    // Handles are turned into bool so that being shown can be compared with whether this is the
    // collection tab; the check thus covers both the tab that has the model and those that must
    // not.
    EXPECT_EQ(bool(GameObject::Find("CollectionRotationPoint")),
              std::string(tab) == "CollectionTabButton")
        << "the collection's model, after " << tab;
  }
  // The theme switched on another tab: nothing shows there, the light plate on coming back.
  ASSERT_TRUE(Press("OptionsTabButton"));
  ASSERT_TRUE(Press("ThemeButton"));
  EXPECT_EQ(shown(), "");
  ASSERT_TRUE(Press("CollectionTabButton"));
  EXPECT_EQ(shown(), "light");
  // The same the other way round, with the shop opened in between: the plate must follow the theme
  // in force when the tab is shown, not the plate that was shown last.
  ASSERT_TRUE(Press("ShopTabButton"));
  ASSERT_TRUE(Press("OptionsTabButton"));
  ASSERT_TRUE(Press("ThemeButton"));
  ASSERT_TRUE(Press("CollectionTabButton"));
  EXPECT_EQ(shown(), "dark");
}

TEST_F(MenuSceneTest, ABannerLoadedWhileTheMenuHidesItLeavesTheHeaderAtTheTop) {
  auto header = GameObject::Find("Header");
  ASSERT_TRUE(header);
  const glm::vec2 before = header->GetComponent<RectTransform>()->AnchoredPosition();
  // The callback is called by hand, so the test needs no advertisement to load. The frame after it
  // gives any shift of the header time to show.
  AdManager::OnBannerLoaded();
  RunFrames(1);
  EXPECT_EQ(header->GetComponent<RectTransform>()->AnchoredPosition(), before);
}

TEST_F(MenuSceneTest, TheShopsOffersAreNamedInTheLanguageChosenBeforeAndAfterTheyShow) {
  auto title = [] {
    auto offer = GameObject::Find("starter_pack");
    auto slot = offer ? offer->GetComponent<ShopSlot>() : Handle<ShopSlot>();
    return slot && slot->TitleField ? slot->TitleField->text : std::string("<not shown>");
  };
  // The language is first chosen before the shop has been opened, so the offer must take it up
  // when it first appears. The second choice is made while an offer already shown is hidden, so it
  // has to catch up when the shop opens again.
  ASSERT_TRUE(Press("OptionsTabButton"));
  GameObject::Find("languageSlider")->GetComponent<Slider>()->SetValue(1);
  ASSERT_TRUE(Press("ShopTabButton"));
  EXPECT_EQ(title(), "Набор новичка");
  ASSERT_TRUE(Press("OptionsTabButton"));
  GameObject::Find("languageSlider")->GetComponent<Slider>()->SetValue(5);
  ASSERT_TRUE(Press("ShopTabButton"));
  EXPECT_EQ(title(), "Starterpaket");
}

// The options tab's full-screen switch: hidden without a window; with one it switches it and
// its caption follows the window however it changed (the player, the browser's own Esc, a
// refusal that comes later or at once, which the toast tells).
TEST_F(MenuSceneTest, TheFullScreenSwitchShowsWithAWindowAndFollowsIt) {
  ASSERT_TRUE(Press("OptionsTabButton"));
  EXPECT_FALSE(GameObject::Find("FullscreenButton")) << "headless: there is no window to fill";

  // The destructor takes the window away even when an ASSERT leaves the test early; an installed
  // window would otherwise still be there for later tests.
  struct Uninstall {
    ~Uninstall() { Window::Uninstall(); }
  } uninstall;
  bool refuse = false;
  std::vector<bool> asked;
  // The callback stands in for the window: it records each request and answers false to refuse it.
  // Both variables are captured by reference, so the test can change the answer later. The last
  // argument starts the window out of full screen.
  Window::Install(
      [&](bool fullscreen) {
        asked.push_back(fullscreen);
        return !refuse;
      },
      false);
  // The menu was built while there was no window, so it is loaded again for the switch to appear.
  SceneManager::LoadScene(0);
  RunFrames(2);
  ASSERT_TRUE(Press("OptionsTabButton"));
  const std::string caption = "FullscreenButton Text";
  EXPECT_EQ(TextOf(caption), "Full screen: off");
  ASSERT_TRUE(Press("FullscreenButton"));
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_TRUE(Window::IsFullscreen());
  EXPECT_EQ(TextOf(caption), "Full screen: on");
  EXPECT_EQ(PreferenceStore::GetInt(Window::kFullscreenKey, -1), 1);

  Window::Follow(false);  // the browser left the full screen by itself
  RunFrames(1);
  EXPECT_EQ(TextOf(caption), "Full screen: off");
  ASSERT_TRUE(Press("FullscreenButton"));
  EXPECT_EQ(TextOf(caption), "Full screen: on");
  ASSERT_TRUE(Press("FullscreenButton"));
  // One entry for each press: on, on again after the browser had left full screen, then off.
  // Follow added none, so it reports a change without asking the window for one.
  EXPECT_EQ(asked, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(TextOf(caption), "Full screen: off");
  ASSERT_FALSE(Toast::Current()->Showing()) << "nothing refused yet";

  // Taken, then refused by the browser's later answer.
  ASSERT_TRUE(Press("FullscreenButton"));
  // The press above was accepted and stored as 1; the late refusal has to undo the state, the
  // caption and the stored value alike.
  Window::Refused();
  RunFrames(1);
  EXPECT_FALSE(Window::IsFullscreen());
  EXPECT_EQ(TextOf(caption), "Full screen: off");
  EXPECT_EQ(PreferenceStore::GetInt(Window::kFullscreenKey, -1), 0);
  EXPECT_EQ(Toast::Current()->ShownText(), "Full screen is not available here");

  // Refused at once, in the player's language.
  Press("OptionsTabButton");
  LanguageManager::SetLanguage(5);
  RunFrames(1);
  // From here the callback answers false during the press itself. Click still reports success,
  // because the button did work; only the window said no.
  refuse = true;
  ASSERT_TRUE(Press("FullscreenButton"));
  EXPECT_FALSE(Window::IsFullscreen());
  EXPECT_EQ(TextOf(caption), "Vollbild: aus");
  EXPECT_EQ(Toast::Current()->ShownText(), "Vollbild ist hier nicht verfügbar");
}

TEST_F(MenuSceneTest, TheShopOpensOnItsFirstShelfAlone) {
  auto button = GameObject::Find("ShopTabButton");
  ASSERT_TRUE(button);
  // Click is called directly, since Press would run two frames and hide what the shop looks like
  // in the very first one.
  ASSERT_TRUE(button->GetComponent<Button>()->Click());
  // The frame of the press draws the shop: one shelf, before any hook of the shop has run.
  EXPECT_TRUE(GameObject::Find("PopularView"));
  for (const char* shelf : {"SetsView", "PacksView", "CoinsView"})
    EXPECT_FALSE(GameObject::Find(shelf)) << shelf << " is hidden from the first frame";
  EXPECT_TRUE(GameObject::Find("starter_pack"));
  RunFrames(2);
  ASSERT_TRUE(Press("PacksButton"));
  EXPECT_TRUE(GameObject::Find("PacksView"));
  EXPECT_FALSE(GameObject::Find("PopularView"));
}

TEST_F(MenuSceneTest, ALockedSetShowsItsSilhouetteAndLeadsToWhereItIsSold) {
  ASSERT_TRUE(Press("NextButton"));
  EXPECT_EQ(TextOf("SetName"), "Harbour Tower");
  GameObject* build = GameObject::Find("BuildButton").Get();
  EXPECT_FALSE(build && build->ActiveInHierarchy()) << "a locked set is not built";
  ASSERT_TRUE(GameObject::Find("LockIcon"));
  for (const char* counter : {"SetPieces", "SetTime"})
    EXPECT_FALSE(GameObject::Find(counter)) << counter << ": a locked set has no progress to show";
  EXPECT_TRUE(GameObject::Find("QualityIcon")) << "its quality tells how rare it is";
  EXPECT_EQ(TextOf("HowToGetButton Text"), "In the shop");
  ASSERT_TRUE(Press("HowToGetButton"));
  EXPECT_TRUE(GameObject::Find("ShopTab")) << "the way leads to the shop";
  EXPECT_FALSE(GameObject::Find("CollectionTab"));
  ASSERT_TRUE(Press("CollectionTabButton"));
  // The selection survives the visit to the shop: this goes on from Harbour Tower to the next set,
  // which is locked too but comes from packs, so the same button has another text and leads to
  // another tab.
  ASSERT_TRUE(Press("NextButton"));
  EXPECT_EQ(TextOf("HowToGetButton Text"), "In packs");
  ASSERT_TRUE(Press("HowToGetButton"));
  EXPECT_TRUE(GameObject::Find("PacksTab"));
  ASSERT_TRUE(Press("CollectionTabButton"));
  // Two steps back lead from the third set to the first.
  ASSERT_TRUE(Press("PreviousButton"));
  ASSERT_TRUE(Press("PreviousButton"));
  EXPECT_EQ(TextOf("SetName"), "Red Cottage");
  EXPECT_FALSE(GameObject::Find("LockIcon")) << "an unlocked set shows no lock";
  EXPECT_TRUE(GameObject::Find("BuildButton"));
  EXPECT_EQ(TextOf("SetPieces"), "0%");
  EXPECT_TRUE(GameObject::Find("SetTime"));
}

TEST_F(MenuSceneTest, TheBuildSceneSpeaksThePlayersLanguage) {
  ASSERT_TRUE(Press("OptionsTabButton"));
  // Value 4 is French. It is chosen before the build scene exists, so that scene has to read the
  // language while it is being built.
  GameObject::Find("languageSlider")->GetComponent<Slider>()->SetValue(4);
  ASSERT_TRUE(Press("CollectionTabButton"));
  ASSERT_TRUE(Press("BuildButton"));
  EXPECT_EQ(TextOf("SearchButton Text"), "Trouver");
  EXPECT_EQ(TextOf("ResetButton Text"), "Recommencer");
  EXPECT_EQ(TextOf("MenuButton Text"), "Menu");
}

TEST_F(MenuSceneTest, TheNextStepShowsBrowseButtonsBadgesAndTheTabTheBuildAskedFor) {
  auto button = [](const char* name) {
    auto object = GameObject::Find(name);
    return object ? object->GetComponent<Button>().Get() : nullptr;
  };
  ASSERT_TRUE(button("NextButton") && button("PreviousButton"));
  EXPECT_TRUE(button("NextButton")->IsInteractable()) << "the locked sets are there to see";
  EXPECT_TRUE(button("PreviousButton")->IsInteractable());

  // The badges: a new game holds one pack and today's calendar day waits.
  auto badge = [](const char* tab) -> std::string {
    auto object = GameObject::Find(tab);
    // FindChild can also return a child that is hidden, so the badge's own activity is checked as
    // well.
    GameObject* dot = object ? object->FindChild("Badge") : nullptr;
    if (!dot || !dot->ActiveInHierarchy())
      return "hidden";
    GameObject* count = dot->FindChild("Count");
    return count ? count->GetComponent<Text>()->text : "?";
  };
  EXPECT_EQ(badge("PacksTabButton"), std::to_string(SessionProfile().Packs));
  EXPECT_EQ(badge("RewardsTabButton"), "1");
  EXPECT_EQ(badge("ShopTabButton"), "hidden");
  // The packs held are taken away first, so the next call makes the total exactly 12 whatever a
  // new game starts with.
  EventSavingSystem::UpdatePacks(-SessionProfile().Packs);
  EventSavingSystem::UpdatePacks(12);
  RunFrames(1);
  // Counts above nine are shortened, so 12 packs show as "9+".
  EXPECT_EQ(badge("PacksTabButton"), "9+");
  EventSavingSystem::UpdatePacks(-12);
  RunFrames(1);
  EXPECT_EQ(badge("PacksTabButton"), "hidden");

  // A finished set's next step opens the menu at that tab.
  GameSession::Current().shell.TabOnNextLoad = "Shop";
  SceneManager::LoadScene(0);
  RunFrames(3);
  EXPECT_TRUE(GameObject::Find("ShopTab"));
  EXPECT_FALSE(GameObject::Find("CollectionTab"));
  // The request is used up by the load it was meant for; if it stayed, later returns to the menu
  // would open the shop too.
  EXPECT_TRUE(GameSession::Current().shell.TabOnNextLoad.empty()) << "once";
}

}  // namespace
}  // namespace kavo

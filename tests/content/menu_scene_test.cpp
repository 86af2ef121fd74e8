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
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "profile/game_data_fixture.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"
#include "shell/tab_group_manager.h"

namespace kavo {
namespace {

// The game's own content: the menu scene as a run starts it, and the road into a build and back.
class MenuSceneTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    ResetGameStatics();
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    SceneManager::LoadScene(0);
    RunFrames(2);
  }
  void TearDown() override {
    backend_->SetInputScript({});
    Application::SetSystemLanguageForTests(std::nullopt);
    ResetGameStatics();
    GameDataTest::TearDown();
  }
  static void ResetGameStatics() {
    ContentLoader::ResetCache();
    AudioSystem::ResetStaticState();
    ParticleManager::ResetStaticState();
    SearchHintUI::ResetStaticState();
    BrickConstructorManager::ResetStaticState();
    Options::ResetStaticState();
    LanguageManager::ResetStaticState();
    LogoAppearance::ResetStaticState();
    MainMenuManager::ResetStaticState();
  }
  static MainMenuManager& Menu() {
    auto object = GameObject::Find("MainMenuManager");
    EXPECT_TRUE(object);
    return *object->GetComponent<MainMenuManager>();
  }
  static std::string TextOf(const std::string& name) {
    auto object = GameObject::Find(name);
    if (!object)
      return "<" + name + " not shown>";
    if (auto field = object->GetComponent<CountTextField>(); field && !field->TextFields.empty())
      return field->TextFields[0]->text;
    return object->GetComponent<Text>()->text;
  }
  // Presses a shown button; false when there is none by that name.
  bool Press(const std::string& name) {
    auto object = GameObject::Find(name);
    if (!object || !object->GetComponent<Button>())
      return false;
    const bool clicked = object->GetComponent<Button>()->Click();
    RunFrames(2);
    return clicked;
  }
  // Taps pieces until `bricks` are in place (or the set is complete).
  void PlaceBricks(ScriptedPlayer& player, int bricks) {
    backend_->SetInputScript([&player](std::uint64_t) { player.Step(); });
    for (int i = 0; i < 60 * 60 && !player.Done() && BrickSetArray::currentPieceIndex < bricks; ++i)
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
  EXPECT_EQ(Camera::Main()->BackgroundColor(), Options::DarkThemeColor) << "first start is dark";
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "")) << "the menu's content loads cleanly";
}

TEST_F(MenuSceneTest, FromTheBrowserIntoABuildAndBackShowsTheProgressThenTheModel) {
  ASSERT_TRUE(Press("NextButton"));
  EXPECT_EQ(TextOf("SetName"), "Red Cottage") << "only the first set is unlocked";
  ASSERT_TRUE(Press("BuildButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 1);
  RunFrames(2);
  ScriptedPlayer player;
  PlaceBricks(player, 3);
  ASSERT_EQ(BrickSetArray::currentPieceIndex, 3);
  ASSERT_TRUE(Press("MenuButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 0);
  EXPECT_EQ(TextOf("SetPieces"), "25%") << "3 of 12 bricks";
  EXPECT_FALSE(GameObject::Find("LogoOverlay")) << "the logo shows once per run";

  ASSERT_TRUE(Press("BuildButton"));
  RunFrames(2);
  ScriptedPlayer finisher;
  PlaceBricks(finisher, 12);
  ASSERT_EQ(BrickSetArray::currentPieceIndex, 12);
  RunFrames(2);
  ASSERT_TRUE(Press("OverlayMenuButton"));
  ASSERT_EQ(SceneManager::ActiveScene(), 0);
  EXPECT_EQ(TextOf("SetPieces"), "100%");
  EXPECT_FALSE(MainMenuManager::ShowBox) << "the finished model, not the box";
  EXPECT_TRUE(GameObject::Find("ResetButton"));
  EXPECT_FALSE(GameObject::Find("BuildButton"));
}

TEST_F(MenuSceneTest, TheOptionsTabSwitchesLanguageAndThemeForEveryLabel) {
  ASSERT_TRUE(Press("OptionsTabButton"));
  EXPECT_TRUE(GameObject::Find("OptionsTab"));
  EXPECT_FALSE(GameObject::Find("CollectionTab"));
  auto slider = GameObject::Find("languageSlider")->GetComponent<Slider>();
  slider->SetValue(1);
  EXPECT_EQ(TextOf("CollectionTabButton Text"), "Коллекция");
  EXPECT_EQ(TextOf("OptionsTitle"), "Настройки");
  slider->SetValue(5);
  EXPECT_EQ(TextOf("OptionsTabButton Text"), "Optionen");
  ASSERT_TRUE(Press("CollectionTabButton"));
  EXPECT_EQ(TextOf("BuildButton Text"), "Bauen") << "a label shown again catches up";

  ASSERT_TRUE(Press("OptionsTabButton"));
  ASSERT_TRUE(Press("ThemeButton"));
  EXPECT_FALSE(Options::DarkTheme);
  EXPECT_EQ(Camera::Main()->BackgroundColor(), Options::LightThemeColor);
  EXPECT_EQ(GameObject::Find("OptionsBackground")->GetComponent<Image>()->color,
            ThemePalette::Get().light.panel);
}

}  // namespace
}  // namespace kavo

// Memory per scene change: a trip from the menu to a build and back leaves nothing behind.
#include <cstddef>

#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

class SceneChangeMemoryTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    GameSession::Current().shell.HasBeenShown = true;
    SceneManager::LoadScene(0);
    RunFrames(2);
  }
  void TearDown() override { GameDataTest::TearDown(); }
  void Trip() {
    GameSession::Current().build.SelectedSet = BrickCatalog::GetById(0);
    SceneManager::LoadScene(1);
    RunFrames(3);
    SceneManager::LoadScene(0);
    RunFrames(3);
  }
};

// Going to a build and back keeps nothing of either scene: as many objects and templates (outside
// every scene) after ten more trips as before them. Memory over a thousand trips is measured in
// bench/content/scene_change_bench.cpp.
TEST_F(SceneChangeMemoryTest, ATripToABuildAndBackKeepsNothing) {
  for (int i = 0; i < 3; ++i)
    Trip();
  const std::size_t objects = world().ObjectCount();
  const std::size_t templates = world().TemplateCount();
  const std::size_t subscribers = GameSession::Current().shell.OnLanguageChanged.SubscriberCount() +
                                  GameSession::Current().OnCoinsUpdate.SubscriberCount() +
                                  GameSession::Current().OnPacksUpdate.SubscriberCount();
  for (int i = 0; i < 10; ++i)
    Trip();
  EXPECT_EQ(world().ObjectCount(), objects);
  EXPECT_EQ(world().TemplateCount(), templates);
  EXPECT_EQ(GameSession::Current().shell.OnLanguageChanged.SubscriberCount() +
                GameSession::Current().OnCoinsUpdate.SubscriberCount() +
                GameSession::Current().OnPacksUpdate.SubscriberCount(),
            subscribers);
}

}  // namespace
}  // namespace kavo

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "profile/game_data_fixture.h"
#include "shell/audio_system.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

// The demo build scene in a window that rests: once the pieces lie still it stops drawing, and
// the first input brings it back to full rate. Frames are counted, not timed.
class BuildSceneRestTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    ResetScene();
    Input::SetScreen(1080, 1920, 420.0f);
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    engine_->SetSleepWhenIdle(true);
  }
  void TearDown() override {
    ResetScene();
    GameDataTest::TearDown();
  }
  static void ResetScene() {
    BrickConstructorManager::ResetStaticState();
    Piece::pieceCamera = {};
    SearchHintUI::ResetStaticState();
    AudioSystem::ResetStaticState();
    ParticleManager::ResetStaticState();
    Options::ResetStaticState();
    ContentLoader::ResetCache();
  }
  // One turn of the window's loop.
  void Turn() {
    engine_->RunFrame();
    engine_->RestIfIdle();
  }
};

TEST_F(BuildSceneRestTest, ASettledSceneStopsDrawingAndInputBringsFullRateBack) {
  ContentLoader::Sets();
  BrickConstructorManager::SelectedSet = ContentLoader::SetById(0);
  ASSERT_TRUE(BrickConstructorManager::SelectedSet);
  world().LoadSceneNow(1);
  int frames = 0;
  while (!engine_->Resting() && frames < 3000) {
    Turn();
    ++frames;
  }
  ASSERT_TRUE(engine_->Resting()) << "the first batch never came to rest";
  ASSERT_GT(BrickConstructorManager::CountRemainingBricks(), 0);

  // Ten seconds at rest: the clock label ticks once a second, nothing else is drawn, and the
  // loop wakes only for the game's timers (the clock, the check that keeps pieces in play four
  // times a second); a full-rate loop would run 600 frames.
  const std::uint64_t drawnBefore = engine_->DrawnFrames();
  const std::uint64_t ranBefore = Time::FrameCount();
  const double end = Time::RealTimeSinceStartExact() + 10.0;
  while (Time::RealTimeSinceStartExact() < end)
    Turn();
  EXPECT_LE(engine_->DrawnFrames() - drawnBefore, 11u);
  EXPECT_LE(Time::FrameCount() - ranBefore, 90u);

  // The player drags across the floor: every frame of the drag is drawn.
  const std::uint64_t drawnAtInput = engine_->DrawnFrames();
  for (int i = 0; i < 20; ++i) {
    backend_->QueueInput([i] { Input::ScriptPointer({300.0f + 10.0f * i, 900.0f}, true); });
    Turn();
  }
  EXPECT_EQ(engine_->DrawnFrames() - drawnAtInput, 20u);
  EXPECT_FALSE(engine_->Resting());
}

}  // namespace
}  // namespace kavo

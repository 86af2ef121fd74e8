#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/scripted_player.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "profile/session_profile.h"
#include "shell/audio_system.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

// The demo scene from assets/, played to the end by taps through the piece camera.
class BuildSceneEndToEndTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    Input::SetScreen(1080, 1920, 420.0f);
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    backend_->SetInputScript([this](std::uint64_t) {
      if (!pointer_.empty()) {
        Input::ScriptPointer(pointer_.front().first, pointer_.front().second);
        pointer_.pop_front();
      }
    });
  }
  void TearDown() override {
    backend_->SetInputScript({});
    GameDataTest::TearDown();
  }
  static Camera* PieceCamera() {
    auto holder = GameObject::FindWithTag("PieceCamera");
    return holder ? holder->GetComponent<Camera>().Get() : nullptr;
  }
  // A copy that may be placed now and that the camera's ray meets first at its screen point.
  static GameObject* TappablePiece(Camera& camera, glm::vec2& at) {
    const int current = GameSession::Current().build.currentPieceIndex;
    for (const auto& group : GameSession::Current().build.BrickAliasGroups) {
      if (std::find(group.begin(), group.end(), current) == group.end())
        continue;
      for (int index : group) {
        GameObject* piece =
            GameSession::Current().build.BrickArrLocal[static_cast<std::size_t>(index)].Get();
        if (!piece || !piece->ActiveInHierarchy())
          continue;
        const glm::vec3 s = camera.WorldToScreenPoint(piece->transform().Position());
        RaycastHit hit;
        if (s.z > 0.0f && Physics::Raycast(camera.ScreenPointToRay({s.x, s.y}), hit) &&
            hit.gameObject.Get() == piece) {
          at = {s.x, s.y};
          return piece;
        }
      }
    }
    return nullptr;
  }

  std::deque<std::pair<glm::vec2, bool>> pointer_;
};

TEST_F(BuildSceneEndToEndTest, TheSixtyBrickDemoSetIsBuiltByTapsAndPaysOnce) {
  ContentLoader::Sets();  // reads the catalog
  auto set = ContentLoader::SetById(1);
  ASSERT_TRUE(set);
  EventSavingSystem::LoadAll();
  const int coinsBefore = SessionProfile().Coins;
  GameSession::Current().build.SelectedSet = set;
  world().LoadSceneNow(1);
  RunFrames(2);
  ASSERT_EQ(GameSession::Current().build.BrickArr.size(), 60u);
  ASSERT_LT(GameSession::Current().build.BrickAliasGroups.size(), 60u)
      << "repeated bricks share groups";

  Camera* camera = PieceCamera();
  ASSERT_NE(camera, nullptr);
  int frames = 0;
  while (GameSession::Current().build.currentPieceIndex < 60 && frames < 6000) {
    glm::vec2 at;
    if (TappablePiece(*camera, at)) {
      pointer_.push_back({at, true});
      pointer_.push_back({at, false});
      RunFrames(2);
      frames += 2;
    } else {
      RunFrames(1);  // the piece is still being spawned, or lies under another one
      ++frames;
      if (frames % 60 == 0)  // shake the pile: anything wanted that is covered comes free
        for (const auto& h : GameSession::Current().build.BrickArrLocal)
          if (GameObject* p = h.Get(); p && p->ActiveInHierarchy())
            if (auto body = p->GetComponent<Rigidbody>())
              body->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    }
  }
  ASSERT_EQ(GameSession::Current().build.currentPieceIndex, 60);
  EXPECT_NE(ReadText(ProgressFile(1)).find("\"currentPieceIndex\":60"), std::string::npos);
  EXPECT_EQ(SessionProfile().Coins, coinsBefore + set->rewardPoints);

  // Opened again, the complete set spawns nothing and pays nothing.
  world().LoadSceneNow(0);
  GameSession::Current().build.SelectedSet = set;
  world().LoadSceneNow(1);
  RunFrames(60);
  EXPECT_EQ(BrickConstructorManager::CountRemainingBricks(), 0);
  EXPECT_EQ(SessionProfile().Coins, coinsBefore + set->rewardPoints);
}

// A quick drag through the pile toward the screen's edge: no copy may end outside the tray or
// under the floor, and the set can still be finished.
TEST_F(BuildSceneEndToEndTest, AFastDragThroughThePileLosesNoPieceAndTheSetCanStillBeFinished) {
  Input::SetScreen(540, 960, 160.0f);
  Random::Seed(2);
  ContentLoader::Sets();
  auto set = ContentLoader::SetById(0);
  ASSERT_TRUE(set);
  EventSavingSystem::LoadAll();
  GameSession::Current().build.SelectedSet = set;
  world().LoadSceneNow(1);
  RunFrames(90);
  Camera* camera = PieceCamera();
  ASSERT_NE(camera, nullptr);
  GameObject* dragged = GameSession::Current().build.BrickArrLocal.at(1).Get();
  ASSERT_TRUE(dragged && dragged->ActiveInHierarchy());
  const glm::vec3 s = camera->WorldToScreenPoint(dragged->transform().Position());
  const glm::vec2 from(s.x, s.y), to(539, 480);
  for (int i = 0; i <= 20; ++i)
    pointer_.push_back({from + (to - from) * (static_cast<float>(i) / 20.0f), true});
  pointer_.push_back({to, false});
  RunFrames(22 + 180);

  const auto area = GameSession::Current().build._instance->playArea;
  for (std::size_t i = 0; i < GameSession::Current().build.BrickArrLocal.size(); ++i) {
    GameObject* piece = GameSession::Current().build.BrickArrLocal[i].Get();
    if (!piece || !piece->ActiveInHierarchy())
      continue;
    const glm::vec3 p = piece->transform().Position();
    EXPECT_GT(p.y, -0.2f) << "copy " << i << " is under the floor";
    EXPECT_TRUE(p.x > area.Min().x && p.x < area.Max().x && p.z > area.Min().z &&
                p.z < area.Max().z)
        << "copy " << i << " lies outside the tray at " << p.x << ", " << p.z;
  }

  ScriptedPlayer player;
  backend_->SetInputScript([&player](std::uint64_t) { player.Step(); });
  for (int frame = 0; frame < 60 * 600 && !player.Done(); ++frame)
    RunFrames(1);
  backend_->SetInputScript({});
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex,
            static_cast<int>(GameSession::Current().build.BrickArr.size()));
}

// In a window that rests, the settled demo scene stops drawing, and the first input brings full
// rate back. Frames are counted, not timed (waited time passes at once headless).
TEST_F(BuildSceneEndToEndTest, ASettledSceneStopsDrawingAndInputBringsFullRateBack) {
  engine_->SetSleepWhenIdle(true);
  auto turn = [this] {
    engine_->RunFrame();
    engine_->RestIfIdle();
  };
  ContentLoader::Sets();
  GameSession::Current().build.SelectedSet = ContentLoader::SetById(0);
  ASSERT_TRUE(GameSession::Current().build.SelectedSet);
  world().LoadSceneNow(1);
  for (int frames = 0; !engine_->Resting() && frames < 3000; ++frames)
    turn();
  ASSERT_TRUE(engine_->Resting()) << "the first batch never came to rest";
  ASSERT_GT(BrickConstructorManager::CountRemainingBricks(), 0);

  // Ten seconds at rest: the clock label ticks once a second, nothing else is drawn, and the
  // loop wakes only for the game's timers (the clock, the check that keeps pieces in play four
  // times a second); a full-rate loop would run 600 frames.
  const std::uint64_t drawnBefore = engine_->DrawnFrames();
  const std::uint64_t ranBefore = Time::FrameCount();
  const double end = Time::RealTimeSinceStartExact() + 10.0;
  while (Time::RealTimeSinceStartExact() < end)
    turn();
  EXPECT_LE(engine_->DrawnFrames() - drawnBefore, 11u);
  EXPECT_LE(Time::FrameCount() - ranBefore, 90u);

  // The player drags across the floor: every frame of the drag is drawn.
  const std::uint64_t drawnAtInput = engine_->DrawnFrames();
  for (int i = 0; i < 20; ++i) {
    backend_->QueueInput([i] { Input::ScriptPointer({300.0f + 10.0f * i, 900.0f}, true); });
    turn();
  }
  EXPECT_EQ(engine_->DrawnFrames() - drawnAtInput, 20u);
  EXPECT_FALSE(engine_->Resting());
}

}  // namespace
}  // namespace kavo

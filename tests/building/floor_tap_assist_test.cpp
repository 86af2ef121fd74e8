#include "building/floor_tap_assist.h"
#include "profile/game_session.h"

#include "build_scene_fixture.h"

namespace kavo {
namespace {

using testing::BuildSceneTest;

// A tap on the floor beside the piece the model needs takes it, within a finger's reach (7 mm on
// a screen of 420 dots per inch is about 116 pixels); farther off, or a drag, takes nothing.
TEST_F(BuildSceneTest, ATapOnTheFloorTakesTheNeededPieceWithinAFingersReach) {
  auto set = MakeModel(41, 3, {"Red", "Blue", "Green"});
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  auto assist = floor->AddComponent<FloorTapAssist>();
  EXPECT_NEAR(assist->ReachPixels(), 7.0f / 25.4f * 420.0f, 0.01f);
  GameObject* needed = Copy(0);
  ASSERT_NE(needed, nullptr);
  ASSERT_TRUE(Isolate(*needed));
  RunFrames(2);
  const glm::vec2 at = ScreenOf(kTapSpot);
  // Nearer the camera than the piece: the floor, not the piece, is under the pointer there.
  const glm::vec2 beside = at + glm::vec2(0.0f, -70.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(beside), hit));
  ASSERT_EQ(hit.gameObject.Get(), floor.Get()) << "the tap must land on the floor";

  const glm::vec2 far = at + glm::vec2(0.0f, -300.0f);
  Pointer(far, true);
  Pointer(far, false);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0) << "out of reach: nothing is taken";
  Pointer(beside, true);
  Pointer(beside + glm::vec2(200.0f, 0.0f), false);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0)
      << "a drag across the floor is no tap";

  Pointer(beside, true);
  Pointer(beside, false);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1)
      << "the needed piece went into place";
  EXPECT_FALSE(needed->ActiveSelf());
  EXPECT_EQ(SoundsStarted(Piece::kWrongTapSound), 0) << "a tap on the floor never scolds";
}

}  // namespace
}  // namespace kavo

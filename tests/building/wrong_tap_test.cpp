#include <glm/geometric.hpp>

#include "build_scene_fixture.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

using testing::BuildSceneTest;

// A tap on a piece the model does not need now places nothing: the piece shakes and a soft
// "no" sounds, at most once within the sound's repeat time.
TEST_F(BuildSceneTest, AWrongTapShakesThePiecePlaysNoOnceAndPlacesNothing) {
  auto set = MakeModel(40, 3, {"Red", "Blue", "Green"});
  OpenSet(set);
  RunFrames(1);
  SettleBatch();
  GameObject* wrong = Copy(2);
  ASSERT_NE(wrong, nullptr);

  ASSERT_NO_FATAL_FAILURE(Tap(*wrong));
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);
  EXPECT_TRUE(wrong->ActiveSelf()) << "the wrong piece stays on the floor";
  EXPECT_EQ(SoundsStarted(Piece::kWrongTapSound), 1);
  EXPECT_EQ(SoundsStarted(4), 0) << "no placement sound";
  Piece* piece = wrong->GetComponent<Piece>().Get();
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->IsShaking());
  const glm::vec3 before = wrong->transform().Position();
  RunFrames(2);
  const glm::vec3 during = wrong->transform().Position();
  EXPECT_GT(glm::length(glm::vec2(during.x - before.x, during.z - before.z)), 0.001f)
      << "the shake moves the piece sideways";

  ASSERT_NO_FATAL_FAILURE(Tap(*wrong));  // again at once: the sound is held back
  EXPECT_EQ(SoundsStarted(Piece::kWrongTapSound), 1);
  RunFrames(30);
  EXPECT_FALSE(piece->IsShaking()) << "the shake is short";
  ASSERT_NO_FATAL_FAILURE(Tap(*wrong));
  EXPECT_EQ(SoundsStarted(Piece::kWrongTapSound), 2);
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 0);

  // A drag of the wrong piece is no tap: no sound.
  RunFrames(30);
  ASSERT_NO_FATAL_FAILURE(Tap(*wrong, {200, 0}));
  EXPECT_EQ(SoundsStarted(Piece::kWrongTapSound), 2);

  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 1) << "the right piece still places";
}

}  // namespace
}  // namespace kavo

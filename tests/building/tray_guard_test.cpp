/*
 * Checks that TrayGuard brings back a piece that has dropped far below the tray, and leaves alone
 * a placed piece, a resting one and an empty slot. The pieces reach the guard through the
 * session's brick list, and a few frames then let it and the physics act.
 */
#include <gtest/gtest.h>

#include "building/brick_set_array.h"
#include "building/tray_guard.h"
#include "engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

class TrayGuardTest : public testing::EngineTest {
 protected:
  Handle<GameObject> Piece(glm::vec3 at) {
    auto piece = GameObject::Create("Piece");
    piece->transform().SetPosition(at);
    piece->AddComponent<BoxCollider>();
    piece->AddComponent<Rigidbody>();
    // The position in this list is the number the guard logs, so the lost piece must be added
    // first to be piece 0.
    GameSession::Current().build.BrickArrLocal.push_back(piece);
    return piece;
  }
};

TEST_F(TrayGuardTest, APieceThatFellOffTheFloorComesBackAboveTheSpawnPoint) {
  auto spawn = GameObject::Create("SpawnPoint");
  spawn->transform().SetPosition({1.0f, 0.0f, 2.0f});
  GameObject::Create("Controller")->AddComponent<TrayGuard>()->SpawnPoint = spawn;
  auto lost = Piece({6.0f, -40.0f, 0.0f});
  lost->GetComponent<Rigidbody>()->SetVelocity({0.0f, -30.0f, 0.0f});
  auto hidden = Piece({0.0f, -40.0f, 0.0f});
  hidden->SetActive(false);  // placed already: not the guard's business
  auto resting = Piece({-1.0f, 0.1f, 0.0f});
  // The test makes no floor, so gravity would pull this piece down as well.
  resting->GetComponent<Rigidbody>()->SetUseGravity(false);
  GameSession::Current().build.BrickArrLocal.push_back({});  // an empty slot is skipped

  RunFrames(3);  // a physics step or two
  const glm::vec3 back = lost->transform().Position();
  EXPECT_NEAR(back.x, 1.0f, 1e-3f);
  EXPECT_NEAR(back.z, 2.0f, 1e-3f);
  EXPECT_GT(back.y, 0.3f) << "put back half a unit over the spawn point, then it falls";
  // The piece started at -30, so its speed must have been cleared; the bound lies below zero
  // because gravity pulls again at once.
  EXPECT_GT(lost->GetComponent<Rigidbody>()->Velocity().y, -1.0f) << "at rest when put back";
  EXPECT_NEAR(hidden->transform().Position().y, -40.0f, 1e-3f);
  EXPECT_NEAR(resting->transform().Position().x, -1.0f, 1e-3f);
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "[TrayGuard] piece 0 fell out of the tray"));
}

}  // namespace
}  // namespace kavo

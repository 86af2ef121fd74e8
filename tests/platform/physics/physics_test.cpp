/*
 * Runs small scenes and compares them with results that can be worked out by hand: resting
 * heights, damped speeds, contact normals, ray distances. Time advances in two ways. Calling Step
 * on the physics moves the bodies alone by one fixed step, and those tests read the Rigidbody;
 * running frames or seconds drives the whole engine, which also calls component hooks and writes
 * poses back to the transforms. Floor, Piece and StaticBox come from the shared fixture and build
 * the objects, so each test states only what differs.
 */
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/physics_scene.h"

namespace kavo {
namespace {

using testing::ContactLog;

class PhysicsTest : public testing::PhysicsSceneTest {};

TEST_F(PhysicsTest, ConvexPieceDroppedOnTheFloorComesToRestOnIt) {
  Floor();
  auto piece = Piece("Piece", {0.0f, 1.0f, 0.0f});
  // Tilted on all three axes, so it has to tip over and settle instead of simply landing flat.
  piece->transform().SetEulerAngles({8.0f, -6.0f, 137.0f});
  RunSeconds(4.0f);
  auto rb = piece->GetComponent<Rigidbody>();
  EXPECT_LT(glm::length(rb->Velocity()), 0.02f);
  EXPECT_LT(glm::length(rb->AngularVelocity()), 0.05f);
  // Its lowest point lies on the floor's top face (y = 0), in the object's own pose.
  float lowest = piece->GetComponent<MeshRenderer>()->WorldBounds().Min().y;
  // The bounds are those of the drawn mesh, so this also shows that the collision shape matches
  // what is seen.
  EXPECT_NEAR(lowest, 0.0f, 0.015f);
  EXPECT_NEAR(piece->transform().Position().x, 0.0f, 0.3f) << "it fell, it did not slide away";
  EXPECT_EQ(piece->transform().Position(), rb->Position()) << "the pose was written back";
}

struct DampingCase {
  float drag;
  float angularDrag;
};

class DampingTest : public testing::PhysicsSceneTest,
                    public ::testing::WithParamInterface<DampingCase> {};

TEST_P(DampingTest, ABodyKeepsExpOfMinusDampingOfItsSpeedPerSecond) {
  const DampingCase c = GetParam();
  auto o = Piece("Free", {0, 10, 0});
  auto rb = o->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(c.drag);
  rb->SetAngularDrag(c.angularDrag);
  rb->SetVelocity({0, 0, 5});
  rb->SetAngularVelocity({0, 3, 0});
  for (int i = 0; i < 50; ++i)  // one second of fixed steps
    physics->Step(Time::FixedDeltaTime());
  // With drag 1 the speed after a second is 5 * exp(-1), about 1.84; with angular drag 2 the spin
  // is 3 * exp(-2), about 0.41. The tolerance is one percent of the starting value.
  EXPECT_NEAR(glm::length(rb->Velocity()), 5.0f * std::exp(-c.drag), 0.01f * 5.0f);
  EXPECT_NEAR(glm::length(rb->AngularVelocity()), 3.0f * std::exp(-c.angularDrag), 0.01f * 3.0f);
  // Distance covered: the integral of 5 exp(-d t) over the second.
  float expected = c.drag > 0 ? 5.0f * (1.0f - std::exp(-c.drag)) / c.drag : 5.0f;
  // Drag 1 gives 5 * (1 - 0.368), about 3.16 units. Zero drag has its own branch because the
  // formula would divide by zero. The bound is looser than for speed, since fixed steps only
  // approximate the integral.
  EXPECT_NEAR(rb->Position().z, expected, 0.03f * expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, DampingTest,
                         ::testing::Values(DampingCase{0.0f, 0.0f}, DampingCase{1.0f, 1.0f},
                                           DampingCase{0.5f, 2.0f}, DampingCase{3.0f, 0.05f}));

// Drags its body toward a target every physics step, the way a held piece is moved.
class Dragger : public ComponentT<Dragger> {
 public:
  glm::vec3 target{0.0f};
  bool dragging = true;
  void OnPhysicsStep() override {
    if (!dragging)
      return;
    auto rb = gameObject().GetComponent<Rigidbody>();
    glm::vec3 p = rb->Position();
    // Moves a fifth of the remaining way per step: toward a target 4 units off it asks for 0.8
    // first, then 0.64. The request shrinks with distance but does not stop while something holds
    // the body back.
    rb->MovePosition(p + (target - p) * 0.2f);
  }
};

TEST_F(PhysicsTest, BodyPushedAgainstAWallGetsAContactWhoseNormalsPointAwayFromTheWall) {
  Floor();
  auto wall = StaticBox("Wall", {2.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 6.0f});
  wall->SetTag("Wall");
  auto wallLog = wall->AddComponent<ContactLog>();
  auto piece = Piece("Piece", {0.0f, 0.3f, 0.0f});
  piece->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto log = piece->AddComponent<ContactLog>();
  auto drag = piece->AddComponent<Dragger>();
  // The target lies behind the wall, whose near face is at x = 1.9, so the piece keeps pressing on
  // it for the rest of the run.
  drag->target = {4.0f, 0.3f, 0.0f};
  RunSeconds(1.5f);

  ASSERT_EQ(log->CountWith("Wall"), 1) << "one contact begin while it stays pressed on the wall";
  const Contact& c = log->contacts.back();
  EXPECT_EQ(c.gameObject.Get(), wall.Get());
  EXPECT_FALSE(c.rigidbody) << "the wall has no body";
  EXPECT_EQ(c.thisCollider.Get(), piece->GetComponent<MeshCollider>().Get());
  ASSERT_FALSE(c.contacts.empty());
  // One contact can have several points, so their normals are summed and normalized into one
  // direction; it is used again below to push the piece off.
  glm::vec3 sum(0.0f);
  for (auto& p : c.contacts)
    sum += p.normal;
  glm::vec3 n = glm::normalize(sum);
  EXPECT_LT(n.x, -0.95f) << "from the wall toward the piece";
  EXPECT_LT(piece->transform().Position().x, 2.0f) << "the move did not pass through the wall";

  // The wall's side of the same contact, normals toward the wall.
  ASSERT_EQ(wallLog->CountWith("Piece"), 1);
  // Each side receives the contact from its own point of view, so here the normal is reversed and
  // the other body is the piece's.
  EXPECT_GT(wallLog->contacts.back().contacts.front().normal.x, 0.95f);
  EXPECT_EQ(wallLog->contacts.back().rigidbody.Get(), piece->GetComponent<Rigidbody>().Get());

  // Bounce off as a piece does: an instant velocity change independent of mass.
  drag->dragging = false;
  auto rb = piece->GetComponent<Rigidbody>();
  // Zeroed first so that the velocity after the push is the push alone. The dragging has to be off
  // by then, or the next step would pull the piece back to the wall.
  rb->SetVelocity(glm::vec3(0.0f));
  rb->AddForce(n * 2.0f, ForceMode::VelocityChange);
  EXPECT_NEAR(glm::length(rb->Velocity() - n * 2.0f), 0.0f, 1e-5f);
  RunSeconds(0.2f);
  EXPECT_LT(piece->transform().Position().x, 1.5f);
}

TEST_F(PhysicsTest, VelocityChangeIgnoresMassAndImpulseDoesNot) {
  for (float mass : {1.0f, 10.0f, 250.0f}) {
    // The mass doubles as the x position, which keeps the three pieces far apart, and as the name.
    auto o = Piece("P" + std::to_string(mass), {mass, 5, 0});
    auto rb = o->GetComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    physics->Step(Time::FixedDeltaTime());
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().z, 2.0f, 1e-5f) << mass;
    rb->SetVelocity(glm::vec3(0.0f));
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);
    // The same push of 2 gives 0.2 at mass 10 and 0.008 at mass 250.
    EXPECT_NEAR(rb->Velocity().z, 2.0f / mass, 1e-5f) << mass;
  }
  // std::to_string prints a float with six decimals, hence the name of the piece with mass 1.
  auto rb = GameObject::Find("P1.000000")->GetComponent<Rigidbody>();
  rb->SetMass(-3.0f);
  EXPECT_EQ(rb->Mass(), 1.0f) << "a mass that is not positive is refused";
}

TEST_F(PhysicsTest, GravityFreezesAndMovesByCode) {
  Floor();
  auto floating = Piece("Floating", {-2, 2, 0});
  floating->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto frozen = Piece("Frozen", {0, 2, 0});
  frozen->GetComponent<Rigidbody>()->SetConstraints(kFreezePositionY | kFreezeRotation);
  auto falling = Piece("Falling", {2, 2, 0});
  RunSeconds(1.0f);
  EXPECT_NEAR(floating->transform().Position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(frozen->transform().Position().y, 2.0f, 1e-4f);
  EXPECT_LT(falling->transform().Position().y, 0.5f);

  // Gravity switched on again; freezes removed.
  floating->GetComponent<Rigidbody>()->SetUseGravity(true);
  frozen->GetComponent<Rigidbody>()->SetConstraints(kConstraintsNone);
  // Both bodies have hung still for a second and must start falling from the changed settings
  // alone, without a push.
  RunSeconds(1.0f);
  EXPECT_LT(floating->transform().Position().y, 0.5f);
  EXPECT_LT(frozen->transform().Position().y, 0.5f);

  // Moving the object by code carries its body along.
  falling->transform().SetPosition({5, 3, 5});
  RunFrames(2);  // at least one physics step
  auto rb = falling->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->Position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(rb->Position().z, 5.0f, 1e-3f);
  // Gravity acts during those frames, so the height is only bounded from below.
  EXPECT_GT(rb->Position().y, 2.8f);
}

TEST_F(PhysicsTest, ContinuousCollisionStopsAFastPieceAtAThinWall) {
  // The wall spans z = 2.975 to 3.025. Fixed steps put the piece at 1.6 and then 3.2, where it is
  // already wholly behind the wall, so testing only the end positions finds no overlap.
  StaticBox("Thin", {0, 0, 3}, {4, 4, 0.05f});
  for (auto mode : {CollisionDetectionMode::Continuous, CollisionDetectionMode::Discrete}) {
    auto piece = Piece("Fast", {0, 0, 0});
    auto rb = piece->GetComponent<Rigidbody>();
    rb->SetCollisionDetection(mode);
    rb->SetUseGravity(false);
    rb->SetDrag(0.0f);
    rb->SetVelocity({0, 0, 80});  // 1.6 units per step, 8 times the piece's depth
    for (int i = 0; i < 10; ++i)
      physics->Step(Time::FixedDeltaTime());
    if (mode == CollisionDetectionMode::Continuous)
      EXPECT_LT(rb->Position().z, 3.0f) << "held by the wall";
    else
      EXPECT_GT(rb->Position().z, 3.0f) << "without it the piece tunnels (the test is sound)";
    // Takes the piece out of the physics scene, so the next pass starts from the same place
    // without meeting it.
    piece->SetActive(false);
  }
}

TEST_F(PhysicsTest, InterpolatedBodiesAreDrawnBetweenTheirLastTwoSteps) {
  auto piece = Piece("Falling", {0, 50, 0});
  piece->GetComponent<Rigidbody>()->SetDrag(0.0f);
  // A few frames first, so that the body is already falling and has earlier steps to be drawn
  // between.
  RunFrames(3);
  float last = piece->transform().Position().y;
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    float y = piece->transform().Position().y;
    EXPECT_LT(y, last) << "it moves on every frame, also frames without a step";
    // The drawn pose trails the body, and since the body falls, trailing means being higher or
    // level.
    EXPECT_GE(y, piece->GetComponent<Rigidbody>()->Position().y) << "never ahead of the body";
    last = y;
  }
}

TEST_F(PhysicsTest, RayCastReturnsTheNearestCollider) {
  auto far = StaticBox("Far", {0, 0, 9}, {1, 1, 1});
  auto mid = Piece("Mid", {0, 0, 6});
  // Without gravity it stays on the ray's line through the frame that is run further down.
  mid->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto nearBox = StaticBox("Near", {0, 0, 3}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject.Get(), nearBox.Get());
  EXPECT_EQ(hit.collider.Get(), nearBox->GetComponent<BoxCollider>().Get());
  // A box of size 1 centred at z = 3 has its near face at 2.5, and the normal there points back at
  // the ray's origin.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(hit.rigidbody);

  // Deactivated or destroyed objects leave the physics scene.
  nearBox->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject.Get(), mid.Get());
  EXPECT_EQ(hit.rigidbody.Get(), mid->GetComponent<Rigidbody>().Get());
  GameObject::Destroy(mid.Get());
  // The destruction takes effect during this frame; the ray is cast only after it.
  RunFrames(1);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject.Get(), far.Get());

  // Only the far box is left on this line, with its face at z = 8.5, well past the limit of 4.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f)) << "beyond the limit";
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit)) << "nothing up there";
  // A ray without a direction hits nothing instead of reporting a meaningless hit.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));
  nearBox->SetActive(true);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_EQ(hit.gameObject.Get(), nearBox.Get()) << "back in on activation";
}

TEST_F(PhysicsTest, ChildColliderRidesOnItsParentsBodyAndIsReportedAsHit) {
  Floor();
  auto root = GameObject::Create("Root");
  root->transform().SetPosition({0, 0.5f, 0});
  root->AddComponent<Rigidbody>();
  auto child = GameObject::Create("Knob", root.Get());
  child->transform().SetLocalPosition({1, 0, 0});
  child->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  root->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  // The child has no body of its own, so its collider belongs to the one on its parent.
  EXPECT_EQ(child->GetComponent<BoxCollider>()->AttachedRigidbody(),
            root->GetComponent<Rigidbody>().Get());
  RaycastHit hit;
  // Cast down at x = 1, where only the child's box is: the hit names the child as object and the
  // parent's body as rigidbody.
  ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 0}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.gameObject.Get(), child.Get());
  EXPECT_EQ(hit.rigidbody.Get(), root->GetComponent<Rigidbody>().Get());
  EXPECT_EQ(physics->BodyCount(), 2) << "one body for both colliders, and the floor";
  RunSeconds(2.0f);
  // Half the box height of 0.5, above a floor whose top is at y = 0.
  EXPECT_NEAR(root->transform().Position().y, 0.25f, 0.02f) << "rests on both boxes";
  EXPECT_NEAR(child->transform().Position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, ScaledObjectsCollideWithTheirWorldScale) {
  auto big = StaticBox("Big", {0, 0, 5}, {1, 1, 1});
  // Scaled by 4 the box reaches 2 units from its centre, so its face is at 5 - 2 = 3; scaled by 2
  // it is at 5 - 1 = 4.
  big->transform().SetLocalScale({4, 4, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  big->transform().SetLocalScale({2, 2, 2});
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "the shape follows a change of scale";
}

}  // namespace
}  // namespace kavo

/*
 * Checks how a camera maps between world and screen, how its viewport shifts that mapping, which
 * camera counts as the main one, and how bad settings are limited. The fixture gives a 1080 by
 * 1920 screen and one tagged camera looking down at a fixed point, so expected pixels follow from
 * that pose. Screen x and y are in pixels, while z is the depth along the camera's forward
 * direction.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"
#include "platform/render/camera.h"

namespace kavo {
namespace {

class CameraTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreen(1080, 1920, 420.0f);
    auto object = GameObject::Create("Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({1.0f, 6.0f, -7.0f});
    object->transform().LookAt({0.0f, 0.5f, 0.5f});
    camera = object->AddComponent<Camera>();
  }
  Handle<Camera> camera;
};

// Removes the part of d that runs along the ray and measures what is left, which needs a unit
// direction. It measures to the whole line, so a point behind the origin can also score zero; the
// caller checks the side with a dot product.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
  glm::vec3 d = p - ray.origin;
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST_F(CameraTest, ProjectionsRoundTripForPointsInFrontOfTheCamera) {
  const glm::vec3 points[] = {
      {0, 0, 0}, {0, 0.5f, 0.5f}, {2, 0, 1}, {-3, 1, 4}, {0.3f, -0.2f, -2}, {10, 5, 30},
  };
  for (const glm::vec3& p : points) {
    glm::vec3 s = camera->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.0f) << "in front of the camera";
    glm::vec3 back = camera->ScreenToWorldPoint(s);
    // The tolerance grows with depth, as float error does: at depth 9 it is 0.01.
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f * (1.0f + s.z)) << p.x << "," << p.y;
    // The ray through the screen point passes through the world point, ahead of its origin.
    Ray ray = camera->ScreenPointToRay(glm::vec2(s));
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f * (1.0f + s.z));
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
  }
  // The point looked at lands in the middle of the screen, at its distance.
  glm::vec3 centre = camera->WorldToScreenPoint({0.0f, 0.5f, 0.5f});
  EXPECT_NEAR(centre.x, 540.0f, 0.05f);
  EXPECT_NEAR(centre.y, 960.0f, 0.05f);
  // The offset is (1, 5.5, -7.5), so the depth is the root of 87.5, about 9.35.
  EXPECT_NEAR(centre.z, glm::distance(glm::vec3(1, 6, -7), glm::vec3(0, 0.5f, 0.5f)), 1e-3f);
}

TEST_F(CameraTest, DepthIsZeroOrLessBehindAndLevelWithTheCamera) {
  const glm::vec3 eye = camera->transform().Position();
  const glm::vec3 forward = camera->transform().Forward();
  EXPECT_LT(camera->WorldToScreenPoint(eye - forward * 3.0f).z, 0.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint(eye).z, 0.0f, 1e-5f);
  // Level with the camera, off to the side: no division by zero, depth 0.
  glm::vec3 beside = camera->WorldToScreenPoint(eye + camera->transform().Right() * 2.0f);
  EXPECT_NEAR(beside.z, 0.0f, 1e-4f);
  EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraAndTheViewport) {
  // A point on the view axis projects to the screen's middle, so a step along one camera axis must
  // leave the other pixel coordinate there.
  const glm::vec3 ahead = camera->transform().Position() + camera->transform().Forward() * 5.0f;
  glm::vec3 right = camera->WorldToScreenPoint(ahead + camera->transform().Right());
  glm::vec3 up = camera->WorldToScreenPoint(ahead + camera->transform().Up());
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(right.y, 960.0f, 0.1f);
  EXPECT_GT(up.y, 960.0f) << "screen y points up";
  // A camera drawing into the right half of the screen.
  camera->SetViewport(Rect{0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(camera->PixelWidth(), 540);
  // The right half spans x from 540 to 1080, so its middle is 540 + 270 = 810.
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).x, 810.0f, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  auto other = GameObject::Create("Side camera");
  // Enabled but untagged, it shows that Main does not fall back to just any camera once the tagged
  // one is off.
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera.Get());
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is never the main one";
  // Enabled again first, so that the next null can come only from the inactive object.
  camera->SetEnabled(true);
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, BadSettingsAreKeptInRange) {
  camera->SetFieldOfView(0.0f);
  EXPECT_GE(camera->FieldOfView(), 1.0f);
  camera->SetClipPlanes(-1.0f, -5.0f);
  EXPECT_GT(camera->NearClipPlane(), 0.0f);
  EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
  // A screen of no size would otherwise put a zero into the aspect ratio's division.
  Input::SetScreen(0, 0, 0.0f);
  EXPECT_GE(camera->PixelWidth(), 1);
  EXPECT_TRUE(std::isfinite(camera->Aspect()));
}

}  // namespace
}  // namespace kavo

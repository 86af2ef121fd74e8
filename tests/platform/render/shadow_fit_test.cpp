#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace kavo {
namespace {

const glm::vec3 kTowardLight = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));

glm::mat4 CameraView(float fieldOfView, float aspect) {
  return glm::perspective(glm::radians(fieldOfView), aspect, 0.3f, 1000.0f) *
         glm::lookAt(glm::vec3(0, 9, -5), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
}

std::vector<glm::vec3> Corners(const Bounds& b) {
  std::vector<glm::vec3> out;
  for (int bits = 0; bits < 8; ++bits)
    out.push_back(glm::vec3(bits & 1 ? b.Max().x : b.Min().x, bits & 2 ? b.Max().y : b.Min().y,
                            bits & 4 ? b.Max().z : b.Min().z));
  return out;
}

bool InsideView(const glm::mat4& viewProjection, const glm::vec3& p) {
  const glm::vec4 c = viewProjection * glm::vec4(p, 1.0f);
  return c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

// The build scene in small: a floor under a walled tray of pieces and a model on its
// turntable behind it.
struct Scene {
  Bounds floor = Bounds({0, -0.1f, 3.25f}, {8.3f, 0.2f, 14.7f});
  std::vector<Bounds> casters = {
      Bounds({2.8f, 0.5f, 0}, {0.2f, 1, 5.8f}),         // walls
      Bounds({-2.8f, 0.5f, 0}, {0.2f, 1, 5.8f}),        //
      Bounds({0, 0.5f, 2.8f}, {5.8f, 1, 0.2f}),         //
      Bounds({0, 0.15f, -2.8f}, {5.8f, 0.3f, 0.2f}),    //
      Bounds({-1, 0.2f, 0.5f}, {0.6f, 0.4f, 0.6f}),     // pieces
      Bounds({1.2f, 0.1f, -1}, {1.6f, 0.2f, 0.8f}),     //
      Bounds({0, 0.05f, 6.45f}, {4.16f, 0.1f, 4.16f}),  // turntable
      Bounds({0, 1.6f, 6.45f}, {2, 3, 2}),              // model
  };
  std::vector<Bounds> Opaque() const {
    std::vector<Bounds> all = casters;
    all.push_back(floor);
    return all;
  }
  Bounds All() const {
    Bounds b = floor;
    for (const Bounds& c : casters)
      b.Encapsulate(c);
    return b;
  }
};

TEST(ShadowFitTest, VisiblePartOfABox) {
  const glm::mat4 view = CameraView(60, 540.0f / 960.0f);
  // Wholly in view: its corners.
  const Bounds small({0, 0.5f, 1}, {1, 1, 1});
  const auto inside = VisiblePart(small, view);
  ASSERT_FALSE(inside.empty());
  const Bounds grown(small.center, small.Size() + glm::vec3(1e-4f));
  for (const glm::vec3& p : inside)
    EXPECT_TRUE(grown.Contains(p));
  for (const glm::vec3& c : Corners(small))
    EXPECT_TRUE(std::any_of(inside.begin(), inside.end(),
                            [&](const glm::vec3& p) { return glm::length(p - c) < 1e-4f; }));
  // Behind the camera: nothing.
  EXPECT_TRUE(VisiblePart(Bounds({0, 9, -20}, {1, 1, 1}), view).empty());
  // A huge floor: cut to the view, every point of the cut within the view.
  const Bounds floor({0, -0.1f, 0}, {400, 0.2f, 400});
  const auto cut = VisiblePart(floor, view);
  ASSERT_FALSE(cut.empty());
  for (const glm::vec3& p : cut) {
    const glm::vec4 c = view * glm::vec4(p, 1.0f);
    EXPECT_LE(std::abs(c.x), c.w * 1.001f);
    EXPECT_LE(std::abs(c.y), c.w * 1.001f);
  }
  // A camera standing inside the box sees its own near corners.
  const auto around = VisiblePart(Bounds({0, 9, -5}, {4, 4, 4}), view);
  EXPECT_FALSE(around.empty());
}

TEST(ShadowFitTest, EveryCasterInSightFitsAndTexelsAreFinerThanAroundTheWholeFloor) {
  const Scene scene;
  for (const glm::vec2 window :
       {glm::vec2(540, 960), glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
    SCOPED_TRACE(window.x);
    const glm::mat4 camera = CameraView(60, window.x / window.y);
    auto fit = FitShadowView({kTowardLight, camera, scene.Opaque(), 1536});
    ASSERT_TRUE(fit.has_value());
    for (const Bounds& caster : scene.casters) {
      for (const glm::vec3& corner : Corners(caster)) {
        const glm::vec4 light = fit->viewProjection * glm::vec4(corner, 1.0f);
        // Nothing between the light and a point in view is cut off by the near plane...
        EXPECT_GE(light.z, -1.0f);
        // ...and what stands in view lies in the map.
        if (InsideView(camera, corner)) {
          EXPECT_LE(std::abs(light.x), 1.0f);
          EXPECT_LE(std::abs(light.y), 1.0f);
          EXPECT_LE(light.z, 1.0f);
        }
      }
    }
    // The whole floor under a square around the scene's bounding sphere, at 2048 texels.
    const float before = 2.0f * glm::length(scene.All().extents) / 2048.0f;
    EXPECT_LE(std::max(fit->texelSize.x, fit->texelSize.y), before);
  }
}

TEST(ShadowFitTest, ACasterBesideTheViewStillShadowsTheFloorInIt) {
  Scene scene;
  // A tall tower just off the left edge of the view, the light behind it.
  const glm::mat4 camera = CameraView(60, 540.0f / 960.0f);
  const Bounds tower({7, 6, 0}, {1, 12, 1});
  ASSERT_FALSE(InsideView(camera, tower.center));
  scene.casters.push_back(tower);
  scene.floor = Bounds({0, -0.1f, 3.25f}, {30, 0.2f, 30});
  auto fit = FitShadowView({kTowardLight, camera, scene.Opaque(), 1536});
  ASSERT_TRUE(fit.has_value());
  // Its top, seen from the light, lies over a point of the floor in view: it is in the map,
  // in front of the far plane and behind the near one.
  const glm::vec3 top = tower.Max();
  const glm::vec3 onFloor = top - kTowardLight * (top.y / kTowardLight.y);
  if (InsideView(camera, onFloor)) {
    const glm::vec4 light = fit->viewProjection * glm::vec4(top, 1.0f);
    EXPECT_LE(std::abs(light.x), 1.0f);
    EXPECT_LE(std::abs(light.y), 1.0f);
    EXPECT_GE(light.z, -1.0f);
  }
  for (const glm::vec3& corner : Corners(tower))
    EXPECT_GE((fit->viewProjection * glm::vec4(corner, 1.0f)).z, -1.0f);
}

TEST(ShadowFitTest, TexelsHoldStillWhileTheModelTurnsAndTheCameraZooms) {
  Scene scene;
  const glm::mat4 camera = CameraView(60, 1280.0f / 720.0f);
  auto first = FitShadowView({kTowardLight, camera, scene.Opaque(), 1536});
  ASSERT_TRUE(first.has_value());
  // Texel snapping: the map starts a whole number of texels from the light frame's origin.
  for (int axis = 0; axis < 2; ++axis) {
    const float texels = first->rectMin[axis] / first->texelSize[axis];
    EXPECT_NEAR(texels, std::round(texels), 1e-2f);
  }
  ShadowView previous = *first;
  int changes = 0;
  // A quarter turn of a square model: its bounds breathe by up to 41 %; a zoom in and back out.
  for (int step = 1; step <= 12; ++step) {
    const float angle = glm::radians(7.5f * static_cast<float>(step));
    scene.casters.back().extents =
        glm::vec3(1.0f * (std::abs(std::cos(angle)) + std::abs(std::sin(angle))), 1.5f,
                  1.0f * (std::abs(std::cos(angle)) + std::abs(std::sin(angle))));
    const float fov = 60.0f - 2.0f * static_cast<float>(step % 4);
    auto next = FitShadowView(
        {kTowardLight, CameraView(fov, 1280.0f / 720.0f), scene.Opaque(), 1536}, &previous);
    ASSERT_TRUE(next.has_value());
    // The map grows by a step when it has to, never shrinks back within the turn, and moves
    // only by whole texels.
    changes += next->rectSize != previous.rectSize ? 1 : 0;
    EXPECT_GE(next->rectSize.x, previous.rectSize.x);
    EXPECT_GE(next->rectSize.y, previous.rectSize.y);
    for (int axis = 0; axis < 2; ++axis) {
      const float texels = next->rectMin[axis] / next->texelSize[axis];
      EXPECT_NEAR(texels, std::round(texels), 1e-2f) << "step " << step;
    }
    previous = *next;
  }
  EXPECT_LE(changes, 1);
  // Turned back to the start: the map stays as it is.
  scene.casters.back().extents = glm::vec3(1.0f, 1.5f, 1.0f);
  auto back = FitShadowView({kTowardLight, camera, scene.Opaque(), 1536}, &previous);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->viewProjection, previous.viewProjection);
}

TEST(ShadowFitTest, NothingToShadow) {
  const glm::mat4 camera = CameraView(60, 1.0f);
  // No opaque thing, or only the floor: there is no shadow to draw.
  EXPECT_FALSE(FitShadowView({kTowardLight, camera, {}, 1536}).has_value());
  EXPECT_FALSE(FitShadowView({kTowardLight, camera, {Scene().floor}, 1536}).has_value());
  // The camera looking away from everything.
  const glm::mat4 away = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f) *
                         glm::lookAt(glm::vec3(0, 9, -5), glm::vec3(0, 9, -20), glm::vec3(0, 1, 0));
  EXPECT_FALSE(FitShadowView({kTowardLight, away, Scene().Opaque(), 1536}).has_value());
}

}  // namespace
}  // namespace kavo

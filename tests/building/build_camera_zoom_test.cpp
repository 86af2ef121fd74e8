/*
 * Drives the build camera's zoom with scripted wheel, touch and pointer input, and checks the zoom
 * factor and the resulting field of view. The factor multiplies the starting field of 60 degrees,
 * so a smaller value shows the scene closer. Frame queues one input step and runs one frame, and
 * the script installed in SetUp consumes one step per frame, which keeps the two paired.
 */
#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "building/build_camera_zoom.h"
#include "engine_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/scene_services.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

// The build camera over a floor, with one box standing on it; input is scripted frame by frame.
class BuildCameraZoomTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreen(1080, 1920, 420.0f);
    InstallSceneServices(world());
    UiSystem::Install(world());
    auto floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    auto object = GameObject::Create("PieceCamera");
    object->transform().SetPosition({0, 9, -7});
    object->transform().LookAt({0, 0, 0});
    camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    zoom = object->AddComponent<BuildCameraZoom>();
    zoom->camera = camera;
    backend_->SetInputScript([this](std::uint64_t) {
      if (script_.empty())
        return;
      script_.front()();
      script_.pop_front();
    });
    // One frame passes before any input, while the queue is still empty, so the new components
    // have run once when a test begins.
    RunFrames(1);
  }
  void TearDown() override {
    // The script captures this fixture, so it is removed before the fixture goes away.
    backend_->SetInputScript({});
    EngineTest::TearDown();
  }
  void Frame(std::function<void()> input) {
    script_.push_back(std::move(input));
    RunFrames(1);
  }
  void Scroll(float steps) {
    Frame([steps] { Input::ScriptScroll({0, steps}); });
  }
  // Press and release take a frame each; within a single frame the second state would replace the
  // first and no tap would be seen.
  void TapAt(glm::vec2 at) {
    Frame([at] { Input::ScriptPointer(at, true); });
    Frame([at] { Input::ScriptPointer(at, false); });
  }

  Handle<Camera> camera;
  Handle<BuildCameraZoom> zoom;
  std::deque<std::function<void()>> script_;
};

TEST_F(BuildCameraZoomTest, TheWheelZoomsWithinTheLimits) {
  Scroll(1);
  EXPECT_NEAR(camera->FieldOfView(), 54.0f, 0.01f) << "one step in narrows the view by a tenth";
  // Each step out divides by 0.9: from 54 one step returns to 60 and the second reaches about
  // 66.7.
  Scroll(-2);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f / 0.9f, 0.01f);
  Scroll(50);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f * zoom->minZoom, 0.01f) << "no closer than the limit";
  Scroll(-50);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f * zoom->maxZoom, 0.01f) << "no further than the limit";
  zoom->SetZoom(std::nanf(""));
  EXPECT_FLOAT_EQ(zoom->Zoom(), zoom->maxZoom) << "not a number changes nothing";
}

TEST_F(BuildCameraZoomTest, APinchZoomsByTheFingersDistance) {
  Frame([] {
    Input::ScriptTouch(1, {400, 900}, true);
    Input::ScriptTouch(2, {600, 900}, true);
  });
  Frame([] {
    Input::ScriptTouch(1, {350, 900}, true);
    Input::ScriptTouch(2, {650, 900}, true);
  });
  // The distance grows from 200 to 300 pixels, so the factor is 200 / 300, and 60 degrees become
  // 40.
  EXPECT_NEAR(zoom->Zoom(), 200.0f / 300.0f, 0.001f) << "fingers apart zoom in";
  Frame([] {
    Input::ScriptTouch(1, {350, 900}, false);
    Input::ScriptTouch(2, {650, 900}, false);
  });
  EXPECT_NEAR(camera->FieldOfView(), 40.0f, 0.05f) << "the zoom stays once the fingers lift";
}

TEST_F(BuildCameraZoomTest, ADoubleTapOnTheFloorResetsTheViewTwoSlowTapsDoNot) {
  const glm::vec2 floor{540, 700};
  zoom->SetZoom(0.7f);
  TapAt(floor);
  RunFrames(60);  // a second later: two single taps
  TapAt(floor);
  EXPECT_FLOAT_EQ(zoom->Zoom(), 0.7f);
  // The second tap came too late to pair with the first, but it still counts as the first half of
  // a pair with this one.
  TapAt(floor);  // at once after the last one
  EXPECT_FLOAT_EQ(zoom->Zoom(), 1.0f);
  EXPECT_NEAR(camera->FieldOfView(), 60.0f, 0.01f);
}

}  // namespace
}  // namespace kavo

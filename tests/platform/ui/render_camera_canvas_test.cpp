#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

using RenderCameraCanvasTest = testing::EngineTest;

// A canvas drawn by the scene's own camera fills that camera's view, and a world point the
// camera projects lands where the canvas says it is.
TEST_F(RenderCameraCanvasTest, CanvasOnTheSceneCameraFillsItsView) {
  UiSystem::Install(world());
  auto camObject = GameObject::Create("Camera");
  camObject->transform().SetPosition({0, 0, -10});
  auto cam = camObject->AddComponent<Camera>();
  auto canvasObject = GameObject::Create("Canvas");
  auto canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 5;
  RunFrames(1);
  Rect full = canvasObject->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(full.x, 0, 0.5f);
  EXPECT_NEAR(full.y, 0, 0.5f);
  EXPECT_NEAR(full.width, Input::ScreenWidth(), 0.5f);
  EXPECT_NEAR(full.height, Input::ScreenHeight(), 0.5f);

  glm::vec3 screen = cam->WorldToScreenPoint({1, 2, 0});
  CameraView view = cam->UiView();
  glm::vec3 again = view.WorldToScreen({1, 2, 0});
  EXPECT_NEAR(screen.x, again.x, 0.01f);
  EXPECT_NEAR(screen.y, again.y, 0.01f);
  EXPECT_NEAR(screen.z, again.z, 0.01f);
}

}  // namespace
}  // namespace kavo

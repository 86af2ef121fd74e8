/*
 * Turns a model file into a picture by running the game's engine on a scene made of that one
 * model. RenderModel checks the JSON first, gives the engine a desktop backend with a scene
 * renderer, and registers a scene that adds the bricks and then has PlaceCamera frame them. The
 * capture is requested after a first run, and one more frame follows before shutdown. Without the
 * desktop backend only a stub that reports failure is built.
 */
#include "model_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/brick_mesh_generator.h"
#include "content/content_loader.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"

#ifdef KAVO_HAVE_DESKTOP
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#endif

namespace kavo {

#ifdef KAVO_HAVE_DESKTOP
namespace {

// Frames the model from the front, a little from the right and above, so that the front, one
// side and the studs on top all show.
void PlaceCamera(const std::vector<Handle<GameObject>>& bricks, float aspect,
                 const RenderOptions& options) {
  const Bounds bounds = ContentLoader::BrickBounds(bricks);
  const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
  const glm::vec3 centre = (lo + hi) * 0.5f;
  const float fov = 30.0f;
  const float yaw = glm::radians(28.0f), pitch = glm::radians(24.0f);
  // Unit vector from the model's centre towards the camera, about (0.43, 0.41, -0.81). With both
  // angles at zero it would be (0, 0, -1), so the front is the side facing negative z.
  const glm::vec3 direction(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                            -std::cos(yaw) * std::cos(pitch));
  // The nearest distance at which every corner of the model's box is inside the picture.
  const glm::vec3 forward = -direction;
  const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
  const glm::vec3 up = glm::cross(right, forward);
  // Half the view height at distance 1, cut to nine tenths to leave a margin: tan(15 degrees) *
  // 0.9 is about 0.241.
  const float tanUp = std::tan(glm::radians(fov * 0.5f)) * 0.9f;
  const float tanSide = tanUp * aspect;
  // The lower limit keeps the camera off the centre when the box has no size, where LookAt would
  // have no direction.
  float distance = 0.5f;
  // The three bits of i pick low or high on each axis. A corner lies distance + depth ahead of the
  // camera and fits when its sideways offset is at most that times the tangent, hence offset /
  // tangent - depth. A corner 1 unit up and 0.5 nearer than the centre needs 1 / 0.241 + 0.5,
  // about 4.65.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const glm::vec3 o = corner - centre;
    const float depth = glm::dot(o, forward);
    distance = std::max(distance, std::abs(glm::dot(o, right)) / tanSide - depth);
    distance = std::max(distance, std::abs(glm::dot(o, up)) / tanUp - depth);
  }
  auto cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition(centre + direction * distance);
  cameraObject->transform().LookAt(centre);
  auto camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(fov);
  camera->SetClipPlanes(0.05f, distance * 4.0f + 10.0f);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(
      {options.background[0], options.background[1], options.background[2], 1.0f});
}

}  // namespace

int RenderModel(const std::string& modelPath, const std::string& pngPath,
                const RenderOptions& options) {
  std::string text;
  if (!Files::ReadAllText(modelPath, text)) {
    std::fprintf(stderr, "kavo-model: cannot read '%s'\n", modelPath.c_str());
    return 1;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
  // reports together with JSON of the wrong shape.
  const nlohmann::json model = nlohmann::json::parse(text, nullptr, false);
  if (model.is_discarded() || !model.is_object() || !model.contains("bricks") ||
      !model["bricks"].is_array()) {
    std::fprintf(stderr, "kavo-model: '%s' is not a model file (a list \"bricks\")\n",
                 modelPath.c_str());
    return 1;
  }
  DesktopOptions desktop;
  desktop.width = options.width;
  desktop.height = options.height;
  desktop.title = "kavo-model";
  desktop.vsync = false;
  desktop.screenshotPath = pngPath;
  desktop.fixedFrameSeconds = 1.0 / 60.0;
  auto backend = std::make_unique<DesktopBackend>(desktop);
  // The engine takes ownership of the backend below, so this plain pointer is kept for AddPass and
  // CaptureNextFrame and must not be used once the engine has let go of it.
  DesktopBackend* window = backend.get();
  window->AddPass(std::make_unique<GlSceneRenderer>());
  Engine engine(std::move(backend));
  const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
  // The scene is registered before Start(0) asks for it. It captures locals by reference, so it
  // may run only while this call is active.
  SceneManager::Register(0, [&] {
    auto root = GameObject::Create("Model");
    const auto bricks = ContentLoader::AddBricks(model, *root, modelPath);
    PlaceCamera(bricks, aspect, options);
  });
  if (!engine.Start(0)) {
    std::fprintf(stderr, "kavo-model: no window (run under a display, e.g. xvfb-run -a)\n");
    return 1;
  }
  engine.Run(2);
  window->CaptureNextFrame();
  engine.RunFrame();
  engine.Shutdown();
  if (!Files::Exists(pngPath)) {
    std::fprintf(stderr, "kavo-model: '%s' was not written\n", pngPath.c_str());
    return 1;
  }
  std::printf("wrote %s\n", pngPath.c_str());
  return 0;
}

#else

int RenderModel(const std::string&, const std::string&, const RenderOptions&) {
  std::fprintf(stderr, "kavo-model: this build has no window renderer; rendering is off\n");
  return 1;
}

#endif

}  // namespace kavo

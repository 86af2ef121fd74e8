// A canvas standing in the scene, drawn by the interface pass against the scene's depth: hidden
// where a box lies in front of it, in front of the box where it stands before it, and an overlay
// on top of both. Opens a real window (a virtual display in CI) and reads back screenshots.
#include <stb_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/desktop/gl_ui_renderer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include "screen_pixel.h"

using namespace kavo;

namespace {

const char* Dominant(const Pixel& p) {
  if (p.r > p.g + 40 && p.r > p.b + 40)
    return "red";
  if (p.g > p.r + 40 && p.g > p.b + 40)
    return "green";
  if (p.b > p.r + 40 && p.b > p.g + 40)
    return "blue";
  return "grey";
}

Handle<GameObject> Panel(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                         glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  auto o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
  o->AddComponent<Image>()->color = color;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string base = argc > 1 ? argv[1] : "scene-canvas";
  DesktopOptions options;
  options.vsync = false;
  options.fixedFrameSeconds = 1.0 / 60.0;
  auto backend = std::make_unique<DesktopBackend>(options);
  DesktopBackend* desktop = backend.get();
  desktop->AddPass(std::make_unique<GlSceneRenderer>());
  desktop->AddPass(std::make_unique<GlUiRenderer>());
  Engine engine(std::move(backend));
  Handle<GameObject> canvasObject;
  SceneManager::Register(0, [&] {
    UiSystem::Install(*World::CurrentOrNull());
    auto cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -7});
    cam->transform().LookAt({0, 0, 0});
    auto c = cam->AddComponent<Camera>();
    c->SetClearFlags(CameraClearFlags::SolidColor);
    c->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    auto box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({2, 2, 2}));
    auto material = std::make_shared<Material>("Red", Shader::Find("Standard"));
    material->SetColor({0.9f, 0.05f, 0.05f, 1});
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    // An eight-unit green board standing in the scene.
    canvasObject = GameObject::Create("Board");
    auto canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->rectTransform().SetSizeDelta({8, 8});
    canvasObject->transform().SetLocalScale({1, 1, 1});
    Panel("Green", canvasObject.Get(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.05f, 0.9f, 0.05f, 1});
    // A blue square in the bottom left corner, over everything (100 pixels: the canvas is
    // scaled from 1080 × 1920 to the window's 540 × 960).
    auto overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>();
    Panel("Blue", overlay.Get(), {0, 0}, {0, 0}, {120, 120}, {200, 200}, {0.05f, 0.05f, 0.9f, 1});
  });
  if (!engine.Start(0)) {
    std::fprintf(stderr, "scene canvas smoke: the window could not start\n");
    return 1;
  }
  struct Case {
    const char* what;
    float boardZ;         // the box's front face is at -1, the camera at -7
    glm::vec2 besideAt;   // a point of the board outside the box's outline on screen
    const char* centre;   // what the middle of the screen shows
    const char* besides;  // the board beside the box
  };
  const Case cases[] = {
      {"a board behind the box", 3.0f, {2.5f, 0.0f}, "red", "green"},
      {"a board in front of the box", -3.0f, {0.8f, 1.5f}, "green", "green"},
  };
  int failures = 0;
  for (const Case& c : cases) {
    canvasObject->transform().SetPosition({0, 0, c.boardZ});
    engine.Run(3);
    const std::string shot = base + "." + std::to_string(&c - cases) + ".png";
    Files::Delete(shot);
    desktop->CaptureFrameTo(shot);
    engine.RunFrame();
    Camera* camera = Camera::Main();
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load(shot.c_str(), &w, &h, &n, 4);
    if (!rgba || !camera) {
      std::fprintf(stderr, "scene canvas smoke: %s: no screenshot %s\n", c.what, shot.c_str());
      stbi_image_free(rgba);
      return 1;
    }
    const glm::vec3 middle = camera->WorldToScreenPoint({0, 0, 0});
    const glm::vec3 beside = camera->WorldToScreenPoint({c.besideAt, c.boardZ});
    const struct {
      const char* where;
      glm::vec2 at;
      const char* want;
    } probes[] = {{"the middle", middle, c.centre},
                  {"beside the box", beside, c.besides},
                  {"the overlay", {60, 60}, "blue"}};
    for (const auto& p : probes) {
      const char* got = Dominant(At(rgba, w, h, p.at));
      if (std::string(got) != p.want) {
        std::fprintf(stderr, "scene canvas smoke: %s: %s shows %s, not %s (%s)\n", c.what, p.where,
                     got, p.want, shot.c_str());
        ++failures;
      }
    }
    stbi_image_free(rgba);
  }
  engine.Shutdown();
  if (Log::Count(LogLevel::Error) > 0) {
    std::fprintf(stderr, "scene canvas smoke: errors were logged\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

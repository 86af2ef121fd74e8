// Renders a small fixed scene in a real window and writes a screenshot: a floor, coloured boxes,
// a translucent outlined box. Used to look at the renderer and by the display smoke test.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/shader.h"

using namespace kavo;

namespace {
// A queue above zero also changes the material's blend and depth-write settings. The default of -1
// leaves them as the material was created, which is what the opaque boxes rely on.
Handle<GameObject> Box(const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                       int queue = -1) {
  auto go = GameObject::Create(name);
  go->transform().SetPosition(pos);
  go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size));
  auto mat = std::make_shared<Material>(name, Shader::Find("Standard"));
  mat->SetColor(color);
  if (queue > 0) {
    mat->SetRenderQueue(queue);
    mat->SetInt("_SrcBlend", 5);
    mat->SetInt("_DstBlend", 10);
    mat->SetInt("_ZWrite", 0);
  }
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  return go;
}
}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "render-preview.png";
  DesktopOptions options;
  options.screenshotPath = out;
  auto backend = std::make_unique<DesktopBackend>(options);
  // The engine takes over the backend below, so this plain pointer is kept for the later calls and
  // is good only while the engine lives.
  auto* desktop = backend.get();
  desktop->AddPass(std::make_unique<GlSceneRenderer>());
  Engine engine(std::move(backend));
  SceneManager::Register(0, [] {
    auto cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 4.5f, -7});
    cam->transform().LookAt({0, 0.5f, 0});
    auto c = cam->AddComponent<Camera>();
    c->SetClearFlags(CameraClearFlags::SolidColor);
    c->SetBackgroundColor({0.86f, 0.9f, 0.96f, 1});
    Box("Floor", {0, -0.05f, 0}, {12, 0.1f, 12}, {0.93f, 0.92f, 0.9f, 1});
    // Boxes are centred on their position. Red is 0.6 high at y 0.3, so it spans 0 to 0.6 and
    // rests on the floor's top at 0; Yellow at 0.9 spans 0.6 to 1.2 and rests on Red.
    Box("Red", {-1.2f, 0.3f, 0}, {1.6f, 0.6f, 0.8f}, {0.85f, 0.1f, 0.1f, 1});
    Box("Blue", {0.8f, 0.3f, 0.3f}, {0.8f, 0.6f, 0.8f}, {0.1f, 0.35f, 0.85f, 1});
    Box("Yellow", {-0.8f, 0.9f, 0}, {1.6f, 0.6f, 0.8f}, {0.98f, 0.8f, 0.05f, 1});
    // Ghost rests on Blue in the same way, with alpha 0.45 and the only explicit queue in the
    // scene.
    auto ghost =
        Box("Ghost", {0.8f, 0.9f, 0.3f}, {0.8f, 0.6f, 0.8f}, {0.2f, 0.8f, 0.3f, 0.45f}, 3000);
    ghost->AddComponent<Outline>();
  });
  if (!engine.Start(0)) {
    std::fprintf(stderr, "render-preview: the window could not start\n");
    return 1;
  }
  engine.Run(3);
  // The capture has to be requested before the frame it records. It takes no path here: the file
  // name went in through options.screenshotPath.
  desktop->CaptureNextFrame();
  engine.RunFrame();
  engine.Shutdown();
  // A logged error fails the run even when the picture was written.
  return Log::Count(LogLevel::Error) == 0 ? 0 : 1;
}

// Closed meshes are drawn without the faces turned away from the eye: whatever turns them (the
// camera's own flip, a mirrored object, a mirrored brick inside a merged model) they still show
// their front, and a mesh not said to be closed (a card) shows from behind too; a merged model's
// underside, left out for eyes above it, shows to an eye below it. Opens a real
// window (a virtual display in CI) and reads back a screenshot.
#include <stb_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "content/brick_mesh_generator.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_merge_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"

#include "screen_pixel.h"

using namespace kavo;

namespace {

bool Reddish(const Pixel& p) {
  return p.r > p.g + 60 && p.r > p.b + 60;
}

std::shared_ptr<Material> Red() {
  auto material = std::make_shared<Material>("Red", Shader::Find("Standard"));
  material->SetColor({0.9f, 0.05f, 0.05f, 1});
  return material;
}

// A square card in the x-y plane facing -z (toward the camera), not said to be closed.
std::shared_ptr<Mesh> Card() {
  auto mesh = std::make_shared<Mesh>("Card");
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetIndices(0, {0, 1, 2, 0, 2, 3});
  return mesh;
}

struct Case {
  const char* what;
  glm::vec3 at;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string shot = argc > 1 ? argv[1] : "face-culling.png";
  DesktopOptions options;
  options.vsync = false;
  options.fixedFrameSeconds = 1.0 / 60.0;
  auto backend = std::make_unique<DesktopBackend>(options);
  DesktopBackend* desktop = backend.get();
  desktop->AddPass(std::make_unique<GlSceneRenderer>());
  Engine engine(std::move(backend));
  const Case cases[] = {
      {"a box", {-1.2f, 1.5f, 0}},
      {"a mirrored box", {1.2f, 1.5f, 0}},
      {"a card seen from behind", {-1.2f, -1.5f, 0}},
      {"a mirrored brick of a merged model", {1.2f, -1.5f, 0}},
      {"the underside of a merged model turned toward the eye", {0, 0, 0}},
  };
  SceneManager::Register(0, [&] {
    auto cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -9});
    cam->transform().LookAt({0, 0, 0});
    auto c = cam->AddComponent<Camera>();
    c->SetClearFlags(CameraClearFlags::SolidColor);
    c->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    const auto red = Red();
    auto place = [&](const char* name, const std::shared_ptr<Mesh>& mesh, glm::vec3 at,
                     glm::vec3 scale, GameObject* parent = nullptr) {
      auto o = GameObject::Create(name, parent);
      o->transform().SetLocalPosition(at);
      o->transform().SetLocalScale(scale);
      o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
      return o;
    };
    // Each closed thing holds a green box: were its front left out instead of its back, the
    // inner box's far faces, nearer than the outer one's, would show.
    const auto green = std::make_shared<Material>("Green", Shader::Find("Standard"));
    green->SetColor({0.05f, 0.9f, 0.05f, 1});
    auto inner = [&](GameObject* outer, glm::vec3 at, glm::vec3 size) {
      auto o = GameObject::Create("Inner", outer);
      o->transform().SetLocalPosition(at);
      o->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size));
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
    };
    auto box = place("Box", Mesh::CreateBox({1, 1, 1}), cases[0].at, {1, 1, 1});
    inner(box.Get(), {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    auto mirroredBox = place("Mirrored box", Mesh::CreateBox({1, 1, 1}), cases[1].at, {-1, 1, 1});
    inner(mirroredBox.Get(), {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    auto card = place("Card", Card(), cases[2].at, {1, 1, 1});
    card->transform().SetLocalEulerAngles({0, 180, 0});
    // A model of two bricks, one of them mirrored, drawn merged; seen from the front and a
    // little below so that their sides face the camera.
    auto model = GameObject::Create("Model");
    model->transform().SetPosition(cases[3].at);
    model->transform().SetLocalEulerAngles({-90, 0, 0});
    model->transform().SetLocalScale({3, 3, 3});
    const auto brick = BrickMeshGenerator::Shared(2, 2, BrickKind::Brick);
    // In the solid top of each brick, above its hollow.
    const float top = BrickMeshGenerator::kBrickHeight - 0.03f;
    inner(place("Brick", brick, {-0.2f, 0, 0}, {1, 1, 1}, model.Get()).Get(), {0, top, 0},
          {0.3f, 0.02f, 0.3f});
    inner(place("Mirrored brick", brick, {0.2f, 0, 0}, {-1, 1, 1}, model.Get()).Get(), {0, top, 0},
          {0.3f, 0.02f, 0.3f});
    model->AddComponent<MeshMergeGroup>();
    // A brick turned over toward the camera: were its underside left out as for an eye above
    // it, the camera would look through the hollow at the inside of its top.
    auto over = GameObject::Create("Turned over");
    over->transform().SetPosition(cases[4].at + glm::vec3(0, 0, -0.3f));
    over->transform().SetLocalEulerAngles({90, 0, 0});
    over->transform().SetLocalScale({2, 2, 2});
    inner(place("Brick", brick, {0, 0, 0}, {1, 1, 1}, over.Get()).Get(), {0, top, 0},
          {0.3f, 0.02f, 0.3f});
    over->AddComponent<MeshMergeGroup>();
  });
  if (!engine.Start(0)) {
    std::fprintf(stderr, "face culling smoke: the window could not start\n");
    return 1;
  }
  engine.Run(3);
  Files::Delete(shot);
  desktop->CaptureFrameTo(shot);
  engine.RunFrame();
  int failures = 0;
  Camera* camera = Camera::Main();
  int w = 0, h = 0, n = 0;
  unsigned char* rgba = stbi_load(shot.c_str(), &w, &h, &n, 4);
  if (!rgba || !camera) {
    std::fprintf(stderr, "face culling smoke: no screenshot %s\n", shot.c_str());
    stbi_image_free(rgba);
    return 1;
  }
  for (const Case& c : cases) {
    // Two points of its front (of each brick of the model).
    for (const glm::vec3 off : {glm::vec3(-0.3f, 0.1f, 0), glm::vec3(0.3f, 0.1f, 0)}) {
      const glm::vec3 screen = camera->WorldToScreenPoint(c.at + off);
      const Pixel p = At(rgba, w, h, screen);
      if (!Reddish(p)) {
        std::fprintf(stderr, "face culling smoke: %s is not seen at (%.0f, %.0f): %d %d %d (%s)\n",
                     c.what, screen.x, screen.y, p.r, p.g, p.b, shot.c_str());
        ++failures;
      }
    }
  }
  stbi_image_free(rgba);
  engine.Shutdown();
  if (Log::Count(LogLevel::Error) > 0) {
    std::fprintf(stderr, "face culling smoke: errors were logged\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

/*
 * Times physics steps and ray casts on one kind of scene: a floor, four walls and 15 convex
 * pieces. Each benchmark builds its own BuildScenePhysics, whose constructor starts a headless
 * engine, installs the scene services, takes the physics world from the engine's world and fills
 * it. The loops then call Step or Raycast on that world directly instead of running engine frames.
 * The step benchmarks differ in the state they start from: pieces just dropped, or pieces that
 * have already had 300 steps to come to rest.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_services.h"
#include "platform/time.h"

namespace {

using namespace kavo;

// A brick: a block with `studs` rings of 32 stud vertices on top (24 + 32 * studs vertices).
std::shared_ptr<Mesh> BrickMesh(const glm::vec3& size, int studs) {
  auto mesh = Mesh::CreateBox(size, "Brick");
  std::vector<glm::vec3> v = mesh->Vertices();
  for (int s = 0; s < studs; ++s) {
    // Stud centres split the width into equal cells. With width 0.2 and 3 studs they lie at about
    // -0.067, 0 and 0.067, and the radius is 0.3 of the smaller of cell width and depth, here
    // 0.02, so neighbouring studs never touch.
    float x = -size.x * 0.5f + size.x * (static_cast<float>(s) + 0.5f) / static_cast<float>(studs);
    float r = std::min(size.x / static_cast<float>(studs), size.z) * 0.3f;
    // Two rings of 16 points, at the top face and 0.05 above it, give the 32 vertices per stud.
    // Only vertices are added here, no triangles.
    for (int ring = 0; ring < 2; ++ring)
      for (int k = 0; k < 16; ++k) {
        float a = static_cast<float>(k) * 6.2831853f / 16.0f;
        v.push_back({x + r * std::cos(a), size.y * 0.5f + 0.05f * static_cast<float>(ring),
                     r * std::sin(a)});
      }
  }
  mesh->SetVertices(std::move(v));
  return mesh;
}

// The build scene's physics: a floor inside four walls, 15 convex pieces of 100 to 300
// vertices scattered on it, and the camera that looks at them.
struct BuildScenePhysics {
  // Members are destroyed in reverse order, so the handles and the physics pointer are released
  // before the engine whose world they came from.
  std::unique_ptr<Engine> engine;
  std::shared_ptr<PhysicsWorld> physics;
  std::vector<Handle<GameObject>> pieces;
  Handle<Camera> camera;

  BuildScenePhysics() {
    Log::SetEcho(false);
    Input::Reset();
    engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    // Scene 0 is registered with an empty loader so that Start(0) has a scene to start; the
    // objects are made by the code below.
    SceneManager::Register(0, [] {});
    engine->Start(0);
    InstallSceneServices(engine->world());
    physics = engine->world().GetSystem<PhysicsWorld>();

    auto box = [](const char* name, glm::vec3 p, glm::vec3 size) {
      auto o = GameObject::Create(name);
      o->transform().SetPosition(p);
      o->AddComponent<BoxCollider>()->SetSize(size);
      return o;
    };
    // One unit thick and centred at -0.5, so its top face is at y = 0, where the walls also begin.
    box("Floor", {0, -0.5f, 0}, {8, 1, 8});
    // Even i places a wall on the x axis and odd i on the z axis, while s picks the side: i = 0 to
    // 3 gives x = 4, z = 4, x = -4, z = -4.
    for (int i = 0; i < 4; ++i) {
      float s = i < 2 ? 1.0f : -1.0f;
      auto wall = i % 2 == 0 ? box("Wall", {4 * s, 1, 0}, {0.2f, 2, 8})
                             : box("Wall", {0, 1, 4 * s}, {8, 2, 0.2f});
      wall->SetTag("Wall");
    }
    for (int i = 0; i < 15; ++i) {
      // Widths cycle through 0.2 to 0.8 and stud counts through 3 to 9, so the pieces have 120 to
      // 312 vertices. Piece 5 is 0.4 wide with 8 studs: 24 + 32 * 8 = 280 vertices.
      auto mesh = BrickMesh({0.2f * static_cast<float>(1 + i % 4), 0.12f, 0.2f}, 3 + i % 7);
      auto o = GameObject::Create("Piece");
      o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
      o->AddComponent<MeshRenderer>();
      auto c = o->AddComponent<MeshCollider>();
      c->SetSharedMesh(mesh);
      c->SetConvex(true);
      auto rb = o->AddComponent<Rigidbody>();
      rb->SetMass(10);
      rb->SetDrag(1);
      rb->SetAngularDrag(1);
      rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
      rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
      pieces.push_back(o);
    }
    // Has to follow the loop above, since it places what is in `pieces`.
    Scatter();
    auto cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 6, -6});
    cam->transform().LookAt({0, 0, 0});
    camera = cam->AddComponent<Camera>();
  }
  // Drops every piece again from just above the floor, as a spawn batch does.
  void Scatter() {
    // Places the pieces on a spiral: each is turned 2.4 radians and moved 0.12 further out than
    // the one before. The last, i = 14, is at radius 1.98, well inside the walls at 4. The angles
    // depend only on i, so each drop has the same layout.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      float a = static_cast<float>(i) * 2.4f;
      float r = 0.3f + 0.12f * static_cast<float>(i);
      pieces[i]->transform().SetPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
      pieces[i]->transform().SetEulerAngles({7.0f, -5.0f, static_cast<float>(i) * 37.0f});
    }
  }
};

// One physics step with the pieces falling and settling (re-dropped every 100 steps).
void BM_PhysicsStepBuildScene(benchmark::State& state) {
  BuildScenePhysics scene;
  int n = 0;
  for (auto _ : state) {
    // The constructor has already scattered the pieces, so the first new drop comes before step
    // 100. The call is inside the timed loop, and its cost is spread over 100 steps.
    if (++n % 100 == 0)
      scene.Scatter();
    scene.physics->Step(Time::FixedDeltaTime());
  }
  state.SetLabel("15 convex pieces, floor, 4 walls");
}
BENCHMARK(BM_PhysicsStepBuildScene)->Unit(benchmark::kMicrosecond);

// One step once the pieces lie still on the floor.
void BM_PhysicsStepSettled(benchmark::State& state) {
  BuildScenePhysics scene;
  for (int i = 0; i < 300; ++i)
    scene.physics->Step(Time::FixedDeltaTime());
  for (auto _ : state)
    scene.physics->Step(Time::FixedDeltaTime());
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMicrosecond);

// A press: the ray from the main camera through a screen point, cast into the scene.
void BM_CameraRaycast(benchmark::State& state) {
  BuildScenePhysics scene;
  for (int i = 0; i < 100; ++i)
    scene.physics->Step(Time::FixedDeltaTime());
  // Projected once, after the 100 steps, so the ray aims at the position of piece 3. No step runs
  // during timing, so each iteration casts into the same scene; building the ray is part of the
  // timed work.
  glm::vec2 point(
      glm::vec2(scene.camera->WorldToScreenPoint(scene.pieces[3]->transform().Position())));
  RaycastHit hit;
  for (auto _ : state) {
    Ray ray = scene.camera->ScreenPointToRay(point);
    benchmark::DoNotOptimize(scene.physics->Raycast(ray, hit));
  }
}
BENCHMARK(BM_CameraRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

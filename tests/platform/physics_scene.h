/*
 * Supplies the physics tests with a scene: a fixture that adds the scene services to the engine,
 * helpers that place static boxes and dynamic pieces, and a component that records contacts. A
 * piece uses one mesh for both drawing and collision, so its drawn bounds can be compared with
 * where it came to rest. Static boxes get a collider and no rigidbody.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_services.h"

namespace kavo::testing {

// A brick-like mesh: a block of `size` with rings of stud vertices on top, 24 + 32 per stud.
inline std::shared_ptr<Mesh> BrickMesh(const glm::vec3& size, int studs) {
  auto mesh = Mesh::CreateBox(size, "Brick");
  std::vector<glm::vec3> v = mesh->Vertices();
  for (int s = 0; s < studs; ++s) {
    // Puts the studs at the centres of equal slices along X. For a length of 0.4 and two studs the
    // centres are at -0.2 + 0.1 = -0.1 and -0.2 + 0.3 = 0.1.
    float x = -size.x * 0.5f + size.x * (static_cast<float>(s) + 0.5f) / static_cast<float>(studs);
    for (int ring = 0; ring < 2; ++ring)
      for (int k = 0; k < 16; ++k) {
        float a = static_cast<float>(k) * 6.2831853f / 16.0f;
        // The smaller of stud spacing and depth sets the radius, so a ring stays inside its slice
        // and the block. For 0.4 by 0.2 with two studs it is 0.2 * 0.3 = 0.06.
        float r = std::min(size.x / static_cast<float>(studs), size.z) * 0.3f;
        v.push_back({x + r * std::cos(a), size.y * 0.5f + 0.05f * static_cast<float>(ring),
                     r * std::sin(a)});
      }
  }
  // The box's triangles are put back unchanged. They stay valid because the stud points were added
  // after the box vertices, and no triangle uses the stud points.
  auto indices = mesh->GetIndices(0);
  mesh->SetVertices(std::move(v));
  mesh->SetIndices(0, std::move(indices));
  return mesh;
}

// A headless engine with the scene services and helpers for floors, walls and pieces.
class PhysicsSceneTest : public EngineTest {
 protected:
  // The services must be installed before the physics world is asked for, and both need the engine
  // that the base class sets up.
  void SetUp() override {
    EngineTest::SetUp();
    InstallSceneServices(world());
    physics = world().GetSystem<PhysicsWorld>();
  }
  void TearDown() override {
    // The fixture's share of the physics world is let go before the engine is torn down, so it
    // does not keep that world alive longer.
    physics.reset();
    EngineTest::TearDown();
  }

  // A static box whose top face is at y = 0.
  Handle<GameObject> Floor(float size = 20.0f) {
    auto floor = GameObject::Create("Floor");
    // The box is 1 high and centred on its position, so a centre at -0.5 puts the top at 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({size, 1.0f, size});
    return floor;
  }
  Handle<GameObject> StaticBox(const std::string& name, const glm::vec3& position,
                               const glm::vec3& size) {
    auto o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // A convex piece with the build scene's body settings.
  Handle<GameObject> Piece(const std::string& name, const glm::vec3& position,
                           std::shared_ptr<Mesh> mesh = nullptr) {
    if (!mesh)
      mesh = BrickMesh({0.4f, 0.2f, 0.2f}, 2);
    auto o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    o->AddComponent<MeshRenderer>();
    auto collider = o->AddComponent<MeshCollider>();
    // The same mesh as the filter above, which keeps the collision shape and the drawn shape in
    // agreement.
    collider->SetSharedMesh(mesh);
    collider->SetConvex(true);
    auto rb = o->AddComponent<Rigidbody>();
    rb->SetMass(10.0f);
    // Pieces are damped and pulled by gravity unless a test changes it. Tests that compare exact
    // speeds or distances set their own values.
    rb->SetDrag(1.0f);
    rb->SetAngularDrag(1.0f);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
    return o;
  }
  // Runs frames until `seconds` of game time have passed.
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

  // Lets tests step the simulation directly, without running frames. Valid from SetUp until
  // TearDown.
  std::shared_ptr<PhysicsWorld> physics;
};

// Keeps the contacts its object receives.
class ContactLog : public ComponentT<ContactLog> {
 public:
  // Grows over the whole test and is not cleared, so a count covers all contacts begun so far.
  std::vector<Contact> contacts;
  void OnContactBegin(const Contact& c) override { contacts.push_back(c); }
  int CountWith(const std::string& name) const {
    int n = 0;
    // The handle is tested before the name is read, because the other object may have been
    // destroyed since the contact.
    for (auto& c : contacts)
      if (c.gameObject && c.gameObject->Name() == name)
        ++n;
    return n;
  }
};

}  // namespace kavo::testing

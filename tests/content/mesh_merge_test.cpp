#include <algorithm>
#include <cmath>

#include "content/brick_mesh_generator.h"
#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_merge_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/render_list.h"

namespace kavo {
namespace {

// Bricks of the game's own meshes under a model root that draws them merged.
class MeshMergeTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto camObject = GameObject::Create("Camera");
    camObject->transform().SetPosition({0, 3, -10});
    camObject->transform().LookAt({0, 0, 0});
    cam = camObject->AddComponent<Camera>();
    red = std::make_shared<Material>("Red", Shader::Find("Standard"));
    blue = std::make_shared<Material>("Blue", Shader::Find("Standard"));
    ghost = std::make_shared<Material>("Ghost", Shader::Find("Standard"));
    ghost->SetRenderQueue(3000);
    model = GameObject::Create("Model");
    group = model->AddComponent<MeshMergeGroup>();
  }

  // A 2x4 brick at a stud-grid position (x, z in studs, y in brick heights).
  Handle<MeshRenderer> Brick(const std::string& name, glm::vec3 at,
                             const std::shared_ptr<Material>& material, float turn = 0.0f) {
    auto o = GameObject::Create(name, model.Get());
    o->transform().SetLocalPosition(
        {at.x * 0.2f, at.y * BrickMeshGenerator::kBrickHeight, at.z * 0.2f});
    o->transform().SetLocalEulerAngles({0, turn, 0});
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  // Triangles of what the camera lists, and the names of the renderers drawn on their own.
  struct Listed {
    std::int64_t triangles = 0;
    std::vector<std::string> alone;
    int merged = 0;
  };
  Listed List() {
    Listed out;
    for (const MeshDrawItem& item : RenderList::Build(*cam).meshes) {
      out.triangles += item.mesh->IndexCount(item.subMesh) / 3;
      if (item.renderer)
        out.alone.push_back(item.renderer->gameObject().Name());
      else
        ++out.merged;
    }
    return out;
  }

  // Triangles of the parts of one brick.
  std::int64_t Part(std::size_t index) const { return mesh->Parts()->parts[index].count / 3; }
  std::int64_t Full() const { return mesh->IndexCount(0) / 3; }
  std::int64_t Studs() const {
    std::int64_t n = 0;
    for (std::size_t p = 6; p < mesh->Parts()->parts.size(); ++p)
      n += Part(p);
    return n;
  }
  static constexpr std::size_t kTop = 0, kUnderside = 5;

  std::shared_ptr<Mesh> mesh = BrickMeshGenerator::Create(2, 4, BrickKind::Brick);
  Handle<Camera> cam;
  std::shared_ptr<Material> red, blue, ghost;
  Handle<GameObject> model;
  Handle<MeshMergeGroup> group;
};

TEST_F(MeshMergeTest, TheBrickMeshTellsWhatNeighboursCanHide) {
  const auto& parts = mesh->Parts();
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->parts.size(), 6u + 8u) << "top, four sides, underside, eight studs";
  ASSERT_EQ(parts->solids.size(), 1u);
  std::uint32_t covered = 0;
  for (const MeshPart& p : parts->parts) {
    EXPECT_TRUE(p.hasCover);
    EXPECT_EQ(p.first, covered) << "the parts follow each other";
    covered += p.count;
  }
  EXPECT_EQ(covered, mesh->IndexCount(0)) << "every triangle belongs to a part";
  EXPECT_NEAR(parts->solids[0].Max().y, BrickMeshGenerator::kBrickHeight, 1e-6f);
}

TEST_F(MeshMergeTest, StackedBricksLoseWhatTheyHideOfEachOtherAndGetItBack) {
  auto lower = Brick("Lower", {0, 0, 0}, red);
  auto upper = Brick("Upper", {0, 1, 0}, blue);
  Listed both = List();
  EXPECT_TRUE(both.alone.empty()) << "both drawn merged";
  EXPECT_EQ(both.merged, 2) << "one mesh per material";
  EXPECT_EQ(both.triangles, 2 * Full() - Part(kTop) - Studs() - Part(kUnderside))
      << "the lower one's top and studs, the upper one's underside";
  EXPECT_EQ(group->MemberCount(), 2);

  // The upper one becomes the see-through next brick: it hides nothing and is drawn alone.
  upper->SetSharedMaterial(ghost);
  Listed highlighted = List();
  EXPECT_EQ(highlighted.alone, std::vector<std::string>{"Upper"});
  EXPECT_EQ(highlighted.triangles, 2 * Full()) << "the studs under the ghost are back";

  // Placed again, then hidden: nothing is lost either way.
  upper->SetSharedMaterial(blue);
  EXPECT_EQ(List().triangles, both.triangles);
  upper->gameObject().SetActive(false);
  Listed alone = List();
  EXPECT_EQ(alone.triangles, Full());
  EXPECT_TRUE(alone.alone.empty());

  // An outline marks a renderer as highlighted: drawn on its own.
  lower->gameObject().AddComponent<Outline>();
  EXPECT_EQ(List().alone, std::vector<std::string>{"Lower"});
}

TEST_F(MeshMergeTest, OnlyTouchingNeighboursHideAndOnlyWhatTheyCoverWhole) {
  struct Case {
    const char* what;
    glm::vec3 second;
    float turn;
    std::int64_t hidden;  // triangles the two hide of each other
  };
  // Sides: x at +-1 stud from the middle for a 2-stud width, z at +-2 for 4 studs.
  const std::int64_t side = 2;
  const Case cases[] = {
      {"side by side along x", {2, 0, 0}, 0, 2 * side},
      {"a stud apart", {3, 0, 0}, 0, 0},
      {"shifted half along z: the faces only partly meet", {2, 0, 2}, 0, 0},
      {"in the same place: neither hides the other", {0, 0, 0}, 0, 0},
      {"turned by a quarter: its end against the other's side", {3, 0, 0}, 90, side},
      {"turned by a slant on top: hides nothing", {0, 1, 0}, 30, 0},
  };
  for (const Case& c : cases) {
    auto a = Brick("A", {0, 0, 0}, red);
    auto b = Brick("B", c.second, red, c.turn);
    EXPECT_EQ(List().triangles, 2 * Full() - c.hidden) << c.what;
    GameObject::Destroy(&a->gameObject());
    GameObject::Destroy(&b->gameObject());
    RunFrames(1);
  }
}

TEST_F(MeshMergeTest, AnotherCloneInTheSameStateTakesTheMergeAsItIs) {
  auto tmpl = GameObject::CreateTemplate("Model");
  tmpl->AddComponent<MeshMergeGroup>();
  for (int i = 0; i < 3; ++i) {
    auto o = GameObject::Create("B" + std::to_string(i), tmpl.Get());
    o->transform().SetLocalPosition({0, i * BrickMeshGenerator::kBrickHeight, 0});
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
  }
  auto first = GameObject::Clone(*tmpl);
  const std::int64_t drawn = List().triangles;
  auto firstGroup = first->GetComponent<MeshMergeGroup>();
  EXPECT_GT(firstGroup->PartsTested(), 0u);
  GameObject::Destroy(first.Get());
  RunFrames(1);

  auto second = GameObject::Clone(*tmpl);
  EXPECT_EQ(List().triangles, drawn);
  EXPECT_EQ(second->GetComponent<MeshMergeGroup>()->PartsTested(), 0u)
      << "nothing worked out again";
  // Its first change works everything out for itself.
  second->Child(2)->SetActive(false);
  EXPECT_EQ(List().triangles, drawn - Full() + Part(kTop) + Studs() + Part(kUnderside));
}

TEST_F(MeshMergeTest, StudsSmallOnScreenAreDrawnWithFewerSidesThenFlat) {
  Brick("Alone", {0, 0, 0}, red);
  // Where a stud measures `pixels` across: the camera that far from the brick's nearest point.
  auto seenAt = [&](float pixels) {
    const float across = 2.0f * BrickMeshGenerator::kStudRadius;
    const float perUnit =
        2.0f * std::tan(glm::radians(cam->FieldOfView()) * 0.5f) / cam->PixelRect().height;
    const float distance = across / (pixels * perUnit);
    cam->transform().SetPosition({0, 0.1f, -0.4f - distance});
    cam->transform().LookAt({0, 0.1f, 0});
    return List().triangles;
  };
  const std::int64_t studs = 8, side = BrickMeshGenerator::kStudFewSegments;
  // A stud of n sides: two triangles a side, its cap in n - 2.
  const std::int64_t full = Full(), fewer = Full() - Studs() + studs * (3 * side - 2),
                     flat = Full() - Studs() + studs * (side - 2);
  EXPECT_EQ(seenAt(12.0f), full);
  EXPECT_EQ(seenAt(5.0f), full);
  EXPECT_EQ(seenAt(3.0f), fewer);
  EXPECT_EQ(seenAt(1.0f), flat);
  EXPECT_EQ(seenAt(12.0f), full) << "near again: the full studs again";
}

TEST_F(MeshMergeTest, AMergedModelOfClosedBricksIsClosedAndFacesOutwardWhereOneIsMirrored) {
  Brick("Left", {0, 0, 0}, red);
  auto mirrored = Brick("Mirrored", {2, 0, 0}, red);
  mirrored->transform().SetLocalScale({-1, 1, 1});
  Brick("Top", {1, 1, 0}, red);
  ASSERT_TRUE(mesh->Closed());
  const std::vector<MeshDrawItem> items = RenderList::Build(*cam).meshes;
  ASSERT_EQ(items.size(), 1u);
  const Mesh& merged = *items[0].mesh;
  EXPECT_TRUE(merged.Closed());
  // Every triangle turns its front the way its corners' normals point: out of the model.
  const auto& v = merged.Vertices();
  const auto& n = merged.Normals();
  const auto& tris = merged.GetIndices(0);
  int inward = 0;
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const glm::vec3 face = glm::cross(v[tris[t + 1]] - v[tris[t]], v[tris[t + 2]] - v[tris[t]]);
    if (glm::dot(face, n[tris[t]] + n[tris[t + 1]] + n[tris[t + 2]]) <= 0.0f)
      ++inward;
  }
  EXPECT_EQ(inward, 0) << "of " << tris.size() / 3 << " triangles";

  // A brick of a mesh nobody said is closed makes its material's merged mesh open.
  auto open = std::make_shared<Mesh>(*mesh);
  ASSERT_TRUE(open->Closed());
  open->SetIndices(0, mesh->GetIndices(0));
  EXPECT_FALSE(open->Closed()) << "new triangles: closed only when said again";
  auto loose = Brick("Open", {0, 0, 4}, red);
  loose->gameObject().GetComponent<MeshFilter>()->SetSharedMesh(open);
  const std::vector<MeshDrawItem> withOpen = RenderList::Build(*cam).meshes;
  ASSERT_EQ(withOpen.size(), 1u);
  EXPECT_FALSE(withOpen[0].mesh->Closed());
}

TEST_F(MeshMergeTest, UndersidesGoLastAndOnlyViewersBelowTheirPlaneDrawThem) {
  Brick("Ground", {0, 0, 0}, red);
  Brick("Floating", {4, 2, 0}, red);  // its underside two brick heights up, touching nothing
  // Turned upside down: its underside faces up, a way of its own, and is always drawn.
  auto over = Brick("Over", {8, 4, 0}, red);
  over->transform().SetLocalScale({1, -1, 1});
  const std::vector<MeshDrawItem> items = RenderList::Build(*cam).meshes;
  ASSERT_EQ(items.size(), 1u);
  const Mesh& merged = *items[0].mesh;
  ASSERT_TRUE(merged.Facing());
  EXPECT_NEAR(merged.Facing()->facing.y, -1.0f, 1e-5f);
  const std::int64_t all = 3 * Full(), under = Part(kUnderside);
  ASSERT_EQ(merged.IndexCount(0) / 3, all);
  const float h = BrickMeshGenerator::kBrickHeight;
  struct Case {
    const char* viewer;
    glm::vec4 at;  // in the model's space: a point (w = 1) or toward a far light (w = 0)
    std::int64_t drawn;
  };
  const Case cases[] = {
      {"below everything", {1, -1, -5, 1}, all},
      {"between the two planes", {1, h, -5, 1}, all - under},
      {"on the floating one's plane", {1, 2 * h, -5, 1}, all - under},
      {"above both", {1, 5, -5, 1}, all - 2 * under},
      {"a light from above", {0.3f, 1, -0.5f, 0}, all - 2 * under},
      {"a light from below", {0.3f, -1, -0.5f, 0}, all},
      {"a light from the side", {1, 0, 0, 0}, all},
  };
  for (const Case& c : cases)
    EXPECT_EQ(merged.IndicesSeenFrom(0, c.at) / 3, c.drawn) << c.viewer;
  // What is left out is the undersides, whole: the run starts where they do.
  EXPECT_EQ(merged.Facing()->first / 3, all - 2 * under);
}

TEST_F(MeshMergeTest, AGroupSwitchedOffLeavesItsRenderersToDrawThemselves) {
  Brick("Lower", {0, 0, 0}, red);
  Brick("Upper", {0, 1, 0}, red);
  EXPECT_EQ(List().merged, 1);
  group->SetEnabled(false);
  Listed off = List();
  EXPECT_EQ(off.merged, 0);
  EXPECT_EQ(off.alone, (std::vector<std::string>{"Lower", "Upper"}));
  EXPECT_EQ(off.triangles, 2 * Full());
  group->SetEnabled(true);
  EXPECT_EQ(List().merged, 1);
}

}  // namespace
}  // namespace kavo

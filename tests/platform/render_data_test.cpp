/*
 * Checks the data side of rendering, with no drawing: materials, meshes, world bounds, the list of
 * enabled renderers, outlines and the render list built for a camera. The tests assemble small
 * scenes from bricks that share one box mesh and one red material. Components register themselves
 * as they are enabled, and RenderList::Build then picks, orders and describes what a camera would
 * draw. Steps that depend on destruction run a frame before checking.
 */
#include <algorithm>

#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/render_list.h"

namespace kavo {
namespace {

class RenderDataTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    red = std::make_shared<Material>("Red", Shader::Find("Standard"));
    red->SetColor({1, 0, 0, 1});
  }
  // Bricks made here share the same mesh and the same material object, so a change that leaks from
  // one renderer into the shared material shows up on the others.
  Handle<MeshRenderer> Brick(const std::string& name, GameObject* parent = nullptr) {
    auto o = GameObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->SetSharedMesh(box);
    auto r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(red);
    return r;
  }
  // Looks for the renderer's address in a freshly fetched list, so a result from before a switch
  // is not reused.
  bool Listed(const Renderer* r) {
    auto all = Renderer::EnabledRenderers();
    return std::find(all.begin(), all.end(), r) != all.end();
  }

  std::shared_ptr<Mesh> box = Mesh::CreateBox({2.0f, 1.0f, 4.0f});
  std::shared_ptr<Material> red;
};

TEST_F(RenderDataTest, InstanceMaterialIsSeparateFromTheSharedOneAndNamedAsAnInstance) {
  auto a = Brick("A");
  auto b = Brick("B");
  // This looks like a read but changes the renderer: the first call copies the shared material and
  // puts the copy in its place. Code that only wants to inspect should use SharedMaterial.
  auto instance = a->GetMaterial();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, red);
  EXPECT_EQ(instance->Name(), "Red (Instance)");
  EXPECT_EQ(a->GetMaterial(), instance) << "made once, on first access";
  EXPECT_EQ(a->SharedMaterial(), instance) << "the renderer now draws its own copy";
  instance->SetColor({0, 1, 0, 1});
  instance->EnableKeyword("_EMISSION");
  EXPECT_EQ(red->Color(), glm::vec4(1, 0, 0, 1)) << "the shared material is untouched";
  EXPECT_FALSE(red->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(red->Name(), "Red");
  EXPECT_EQ(b->SharedMaterial(), red) << "other renderers keep the shared material";
  EXPECT_EQ(instance->shader(), red->shader());

  // A material handed to a renderer as its own is not copied again.
  auto glow = std::make_shared<Material>("Glow", Shader::Find("Standard"));
  // SetMaterial marks the material as the renderer's own, which is why GetMaterial returns the
  // same pointer and not a copy.
  b->SetMaterial(glow);
  EXPECT_EQ(b->GetMaterial(), glow);
  // No material, no instance.
  auto bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
}

TEST_F(RenderDataTest, MaterialPropertiesKeywordsAndQueue) {
  Material m("Plain", Shader::Find("Standard"));
  EXPECT_EQ(m.Color(), glm::vec4(1.0f)) << "the standard shader starts white";
  EXPECT_EQ(m.RenderQueue(), 2000);
  EXPECT_EQ(m.GetInt("_ZWrite"), 1);
  // A number stored as a float can be read as an int, here 3.0 as 3.
  m.SetFloat("_Mode", 3.0f);
  EXPECT_EQ(m.GetInt("_Mode"), 3);
  m.SetRenderQueue(3000);
  EXPECT_EQ(m.RenderQueue(), 3000);
  m.SetRenderQueue(-1);
  EXPECT_EQ(m.RenderQueue(), 2000) << "back to the shader's queue";

  Material unlit("Sprite", nullptr);
  // FindColor is the quiet way to ask whether a colour exists. GetColor on the same absent
  // property returns zeros and logs a message.
  EXPECT_FALSE(unlit.FindColor("_Color").has_value());
  EXPECT_EQ(unlit.GetColor("_Color"), glm::vec4(0.0f));
  EXPECT_TRUE(Log::Contains("has no colour property"));
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

TEST_F(RenderDataTest, MeshCountsBoundsAndRefusedIndexes) {
  // Six faces with four corners of their own make 24 vertices, not 8, so that corners can carry a
  // different normal per face. Two triangles a face give 6 * 2 * 3 = 36 indexes.
  EXPECT_EQ(box->VertexCount(), 24);
  EXPECT_EQ(box->SubMeshCount(), 1);
  EXPECT_EQ(box->IndexCount(0), 36u);
  EXPECT_EQ(box->TotalIndexCount(), 36u);
  EXPECT_EQ(box->GetBounds().center, glm::vec3(0.0f));
  EXPECT_EQ(box->GetBounds().Size(), glm::vec3(2.0f, 1.0f, 4.0f));
  EXPECT_TRUE(box->GetIndices(5).empty()) << "out-of-range sub-mesh reads as empty";

  // Every triangle of the box faces outwards.
  const auto& v = box->Vertices();
  const auto& idx = box->GetIndices(0);
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    // The cross product follows the winding order. The box is centred on the origin, so a
    // triangle's centre points outwards and a positive dot product means the normal does too;
    // swapping two indexes would flip the sign.
    glm::vec3 n = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
    glm::vec3 centre = (v[idx[t]] + v[idx[t + 1]] + v[idx[t + 2]]) / 3.0f;
    EXPECT_GT(glm::dot(n, centre), 0.0f) << "triangle " << t / 3;
  }

  Mesh m("Quad");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // Three vertices allow indexes 0 to 2, so 3 is refused.
  EXPECT_FALSE(m.SetIndices(0, {0, 1, 3})) << "index past the vertices";
  EXPECT_FALSE(m.SetIndices(0, {0, 1})) << "not whole triangles";
  EXPECT_FALSE(m.SetIndices(-1, {0, 1, 2}));
  // Filling sub-mesh 2 of a mesh that has none also creates 0 and 1, hence the count of 3.
  EXPECT_TRUE(m.SetIndices(2, {0, 1, 2}));
  EXPECT_EQ(m.SubMeshCount(), 3);
  // One normal for three vertices is refused: the counts have to match.
  EXPECT_FALSE(m.SetNormals({{0, 0, 1}}));
  // With two vertices left, index 2 of the old triangle points past the end. The bounds are
  // renewed as well: x now runs from 0 to 2, the rest is flat.
  m.SetVertices({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(m.IndexCount(2), 0u) << "a sub-mesh pointing past new vertices is emptied";
  EXPECT_EQ(m.GetBounds().Size(), glm::vec3(2, 0, 0));
}

TEST_F(RenderDataTest, WorldBoundsFollowTheTransform) {
  auto r = Brick("Turned");
  r->transform().SetPosition({1, 2, 3});
  r->transform().SetEulerAngles({0, 90, 0});
  r->transform().SetLocalScale({2, 1, 1});
  // Scale applies before the turn: x grows from 2 to 4 and then becomes the world z. The other way
  // round the size would be 8x1x2, so the z of 4 checks the order.
  Bounds b = r->WorldBounds();
  EXPECT_NEAR(glm::distance(b.center, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // Box 2x1x4 scaled to 4x1x4, turned a quarter about y.
  EXPECT_NEAR(b.Size().x, 4.0f, 1e-4f);
  EXPECT_NEAR(b.Size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.Size().z, 4.0f, 1e-4f);
}

TEST_F(RenderDataTest, EnabledRenderersFollowActivationAndDestruction) {
  auto a = Brick("A");
  auto b = Brick("B");
  EXPECT_TRUE(Listed(a.Get()) && Listed(b.Get()));
  a->gameObject().SetActive(false);
  EXPECT_FALSE(Listed(a.Get()));
  a->gameObject().SetActive(true);
  b->SetEnabled(false);
  EXPECT_TRUE(Listed(a.Get()));
  EXPECT_FALSE(Listed(b.Get()));
  GameObject::Destroy(&a->gameObject());
  RunFrames(1);
  // B is still disabled from above, so with A destroyed the list is empty.
  EXPECT_EQ(Renderer::EnabledRenderers().size(), 0u);
  // Templates draw nothing; their clones do.
  auto tmpl = GameObject::CreateTemplate("Model");
  tmpl->AddComponent<MeshFilter>()->SetSharedMesh(box);
  tmpl->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
  EXPECT_EQ(Renderer::EnabledRenderers().size(), 0u);
  auto clone = GameObject::Clone(*tmpl);
  ASSERT_EQ(Renderer::EnabledRenderers().size(), 1u);
  EXPECT_EQ(Renderer::EnabledRenderers()[0]->SharedMaterial(), red);
}

TEST_F(RenderDataTest, EnabledRenderersKeepTheOrderOfEnablingThroughManySwitches) {
  auto a = Brick("A");
  auto b = Brick("B");
  auto c = Brick("C");
  for (int i = 0; i < 500; ++i) {  // many switches of one renderer leave one entry for it
    a->SetEnabled(false);
    a->SetEnabled(true);
  }
  // Enabling puts a renderer at the end. A, B, C becomes B, C, A after the loop, and C, A, B after
  // this switch, which goes through the object instead of the component.
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  auto all = Renderer::EnabledRenderers();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], c.Get());
  EXPECT_EQ(all[1], a.Get());
  EXPECT_EQ(all[2], b.Get());
}

TEST_F(RenderDataTest, OutlineMarksEveryRendererUnderItsObject) {
  auto root = Brick("Root");
  auto child = Brick("Child", &root->gameObject());
  auto other = Brick("Other");
  auto outline = root->gameObject().AddComponent<Outline>();
  EXPECT_EQ(outline->OutlineMode(), Outline::Mode::OutlineAll);
  EXPECT_EQ(outline->OutlineColor(), glm::vec4(1.0f, 0.9215686f, 0.0156863f, 1.0f));
  EXPECT_EQ(outline->OutlineWidth(), 5.0f);
  EXPECT_EQ(root->ActiveOutline(), outline.Get());
  EXPECT_EQ(child->ActiveOutline(), outline.Get());
  EXPECT_EQ(other->ActiveOutline(), nullptr);
  // The two are the root and its child; Other lies outside the hierarchy.
  EXPECT_EQ(outline->Renderers().size(), 2u);
  // The width is capped at 10.
  outline->SetOutlineWidth(99.0f);
  EXPECT_EQ(outline->OutlineWidth(), 10.0f);
  GameObject::Destroy(outline.Get());
  RunFrames(1);
  EXPECT_EQ(child->ActiveOutline(), nullptr) << "destroying the outline removes it";
}

TEST_F(RenderDataTest, RenderListDrawsEachSubMeshWithItsMaterialAndOneLevelOfDetail) {
  auto camObject = GameObject::Create("Camera");
  camObject->transform().SetPosition({0, 0, -10});
  auto cam = camObject->AddComponent<Camera>();

  auto model = GameObject::Create("Model");
  auto fine = Brick("Fine", model.Get());
  auto coarse = Brick("Coarse", model.Get());
  auto plain = Brick("Plain");
  auto glass = std::make_shared<Material>("Glass", Shader::Find("Standard"));
  // The default queue is 2000, and a higher queue is drawn later.
  glass->SetRenderQueue(3000);
  plain->SetSharedMaterial(glass);
  auto lod = model->AddComponent<LODGroup>();
  // The numbers are lower limits that the model passes as it shrinks with distance. At 10 units it
  // is above 0.3 and shows Fine, at 40 it lies between 0.3 and 0.05 and shows Coarse, at 900 it is
  // below both. Plain is in no level and stays listed throughout.
  lod->SetLODs(
      {LOD{0.3f, {Handle<Renderer>(fine.Get())}}, LOD{0.05f, {Handle<Renderer>(coarse.Get())}}});

  // The list is built anew on each call, so it reflects where the camera stands at that moment.
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& item : RenderList::Build(*cam).meshes)
      out.push_back(item.renderer->gameObject().Name());
    return out;
  };
  // Close: the fine level; the transparent brick after the opaque ones.
  EXPECT_EQ(names(), (std::vector<std::string>{"Fine", "Plain"}));
  camObject->transform().SetPosition({0, 0, -40});
  EXPECT_EQ(names(), (std::vector<std::string>{"Coarse", "Plain"}));
  camObject->transform().SetPosition({0, 0, -900});
  EXPECT_EQ(names(), (std::vector<std::string>{"Plain"})) << "beyond the last level";

  // A clone's levels point at the clone's own renderers.
  auto copy = GameObject::Clone(*model);
  auto copyLevels = copy->GetComponent<LODGroup>()->GetLODs();
  ASSERT_EQ(copyLevels.size(), 2u);
  // Handles copied unchanged would leave the clone switching the original's bricks.
  EXPECT_EQ(copyLevels[0].renderers[0].Get(), copy->Child(0)->GetComponent<Renderer>().Get());
  EXPECT_NE(copyLevels[0].renderers[0].Get(), fine.Get());
  copy->SetActive(false);

  auto items = RenderList::Build(*cam).meshes;
  // The camera is still 900 units away, so Plain is the one item left.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].queue, 3000);
  EXPECT_EQ(items[0].model, plain->transform().LocalToWorldMatrix());
  EXPECT_EQ(items[0].outline, nullptr);
}

}  // namespace
}  // namespace kavo

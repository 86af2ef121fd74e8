/*
 * Checks how the bricks of a cloned model are sorted into groups of interchangeable parts, held as
 * lists of indexes into the building order. A test adds bricks to a model template, then clones it
 * and runs one frame; the groups are read back from the current GameSession. Because the helper
 * places bricks at rising heights, an expected group such as {0, 2, 5} can be read straight off
 * the order of the Brick calls. Some tests also match exact log text, so rewording those messages
 * breaks them.
 */
#include <memory>
#include <string>
#include <vector>

#include "building/brick_set_array.h"
#include "platform/log.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

using Groups = std::vector<std::vector<std::int32_t>>;

class BrickAliasGroupsTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    set_ = MakeSetWithModel(3, "Model");
    model_ = set_->modelPrefab;
    standard_ = Shader::Find("Standard");
    red_ = std::make_shared<Material>("Red", standard_);
    blue_ = std::make_shared<Material>("Blue", standard_);
  }
  // Bricks stand on one row at increasing heights, so the building order is their order here.
  GameObject* Brick(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    GameObject* parent = nullptr) {
    // Without a parent the brick becomes a direct child of the template, which makes it an entry
    // of its own in the building order.
    GameObject* owner = parent ? parent : model_.Get();
    auto brick = GameObject::Create("b" + std::to_string(count_), owner);
    // count_ is used for the name first and raised here, so b2 stands at height 2 and the next
    // brick is b3 at height 3.
    brick->transform().SetLocalPosition({0, static_cast<float>(count_++), 0});
    brick->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    brick->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return brick.Get();
  }
  static std::shared_ptr<Mesh> Box(glm::vec3 size) { return Mesh::CreateBox(size); }
  Groups Build() {
    clone_ = GameObject::Clone(*model_);
    // The groups are made during the clone's first frame, so the template must be complete before
    // cloning and the session is read after this.
    RunFrames(1);
    return GameSession::Current().build.BrickAliasGroups;
  }

  std::shared_ptr<KavoSet> set_;
  Handle<GameObject> model_;
  Handle<GameObject> clone_;
  std::shared_ptr<Shader> standard_;
  std::shared_ptr<Material> red_, blue_;
  int count_ = 0;
};

TEST_F(BrickAliasGroupsTest, SameMeshAndMaterialShareAGroupOtherMaterialOrShapeDoesNot) {
  auto twoByFour = Box({1.6f, 1.2f, 0.8f});
  Brick(twoByFour, red_);                // 0
  Brick(twoByFour, blue_);               // 1: same mesh, other material
  Brick(twoByFour, red_);                // 2
  Brick(Box({0.8f, 1.2f, 0.8f}), red_);  // 3: other shape
  auto instance = std::make_shared<Material>(*blue_);
  instance->SetName("Blue (Instance)");  // a renderer's own copy keys as its original
  Brick(twoByFour, instance);            // 4
  // Same name and shader: the same key even though it is another material object.
  Brick(twoByFour, std::make_shared<Material>("Red", standard_));  // 5

  // Groups are listed by their lowest member: brick 1 opens the second group and brick 4 joins it,
  // while brick 3 stands alone.
  EXPECT_EQ(Build(), (Groups{{0, 2, 5}, {1, 4}, {3}}));
  EXPECT_TRUE(Log::Contains("📦 Alias-группы (≈mesh±3% + material, strict→loose): 3"));
  EXPECT_TRUE(Log::Contains("Group 0 (3 items): (id0)b0, (id2)b2, (id5)b5"));
  EXPECT_TRUE(Log::Contains("Group 2 (1 items): (id3)b3"));
}

// The gap on an axis is divided by the larger size, so 1.06 against 1.031 gives 0.029 / 1.06 =
// 2.74 % and joins, while against 1.0 it would be 5.66 %.
TEST_F(BrickAliasGroupsTest, BoundsWithinThreePercentOnEveryAxisAreAliasesWhateverTheVertices) {
  auto a = Box({1.0f, 1.0f, 1.0f});
  // Another mesh of the same bounds with more vertices (a second box stacked inside it).
  auto more = std::make_shared<Mesh>("More");
  {
    auto outer = Mesh::CreateBox({1.0f, 1.0f, 1.0f});
    auto inner = Mesh::CreateBox({0.5f, 0.5f, 0.5f});
    auto vertices = outer->Vertices();
    auto indices = outer->GetIndices(0);
    // The inner box's indexes count from 0, so they are shifted by the number of outer vertices to
    // point at the vertices appended behind them.
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    for (auto v : inner->Vertices())
      vertices.push_back(v);
    for (auto i : inner->GetIndices(0))
      indices.push_back(i + offset);
    more->SetVertices(vertices);
    more->SetIndices(0, indices);
  }
  Brick(a, red_);                          // 0
  Brick(more, red_);                       // 1: loose test: vertex counts differ
  Brick(Box({1.03f, 1.0f, 1.0f}), red_);   // 2: 2.91 % of 1.03
  Brick(Box({1.0f, 1.0f, 1.031f}), red_);  // 3: 3.007 % opens its own group
  // A chain: 1.06 is within 3 % of 1.031 (group 3's representative) but not of 1.0.
  Brick(Box({1.0f, 1.0f, 1.06f}), red_);  // 4
  auto twoParts = Box({1.0f, 1.0f, 1.0f});
  // The second sub-mesh repeats the first one's triangles, so the bounds stay the same and the
  // sub-mesh count alone keeps this brick out of group 0.
  twoParts->SetIndices(1, twoParts->GetIndices(0));
  Brick(twoParts, red_);  // 5: two sub-meshes

  EXPECT_EQ(Build(), (Groups{{0, 1, 2}, {3, 4}, {5}}));
}

TEST_F(BrickAliasGroupsTest, FlatBricksNeverMatchAndTransformsAreIgnored) {
  auto flat = std::make_shared<Mesh>("Flat");
  // The three points share y = 0, so the bounds have no height. Bricks using this very mesh and
  // the same material still end up in separate groups.
  flat->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  flat->SetIndices(0, {0, 2, 1});
  Brick(flat, red_);
  Brick(flat, red_);
  auto cube = Box({1, 1, 1});
  Brick(cube, red_);
  // Scaling acts on the transform and leaves the mesh bounds alone, so this brick still pairs with
  // the plain cube.
  Brick(cube, red_)->transform().SetLocalScale({3, 0.5f, 2});
  EXPECT_EQ(Build(), (Groups{{0}, {1}, {2, 3}}));
}

TEST_F(BrickAliasGroupsTest,
       MeshIsTakenFromTheFirstLodOrTheShallowestRendererAndMissingOnesAreLeftOut) {
  auto cube = Box({1, 1, 1});
  auto big = Box({2, 2, 2});
  // 0: the mesh sits two levels down (under an inactive holder) — still found.
  auto holder = GameObject::Create("holder", model_.Get());
  holder->transform().SetLocalPosition({0, 0, 0});
  holder->SetActive(false);
  // The holder was made without Brick, so the counter is moved on by hand; the next brick is then
  // b1 at height 1, above the holder at 0.
  count_ = 1;
  auto deep = GameObject::Create("deep", holder.Get());
  deep->AddComponent<MeshFilter>()->SetSharedMesh(cube);
  deep->AddComponent<MeshRenderer>()->SetSharedMaterial(red_);
  // 1: a level-of-detail group picks its first level's renderer over a shallower mesh.
  GameObject* withLod = Brick(big, red_);
  auto fine = GameObject::Create("fine", withLod);
  fine->AddComponent<MeshFilter>()->SetSharedMesh(cube);
  auto fineRenderer = fine->AddComponent<MeshRenderer>();
  fineRenderer->SetSharedMaterial(red_);
  // withLod's own mesh is the 2 x 2 x 2 box, so sharing a group with brick 0 proves that the cube
  // of the first level was used.
  withLod->AddComponent<LODGroup>()->SetLODs({LOD{0.5f, {Handle<Renderer>(fineRenderer)}}});
  // 2: no material; 3: nothing to draw.
  Brick(cube, nullptr);
  auto empty = GameObject::Create("empty", model_.Get());
  empty->transform().SetLocalPosition({0, 10, 0});

  // Being left out differs from standing alone: a brick without material or mesh gets no group,
  // not even one of its own.
  EXPECT_EQ(Build(), (Groups{{0, 1}}));
}

TEST_F(BrickAliasGroupsTest, EmptyModelHasNoGroupsAndSaysSo) {
  EXPECT_TRUE(Build().empty());
  EXPECT_FALSE(Log::Contains("📦"));
  EXPECT_TRUE(
      Log::Contains("❗ Нет сгруппированных alias-деталей. Сначала вызови BuildAliasGroups()."));
}

TEST_F(BrickAliasGroupsTest, SplitByMaterialSeparatesSameKeyMaterialObjects) {
  auto cube = Box({1, 1, 1});
  auto otherRed = std::make_shared<Material>("Red", standard_);
  Brick(cube, red_);
  Brick(cube, otherRed);
  Brick(cube, red_);
  ASSERT_EQ(Build(), (Groups{{0, 1, 2}}));
  // Grouping goes by material name and shader; the split goes by material object and rewrites the
  // session's groups in place. Brick 1 uses otherRed, so {0, 1, 2} becomes {0, 2} and {1}.
  BrickSetArray::SplitAliasGroupsByMaterial();
  EXPECT_EQ(GameSession::Current().build.BrickAliasGroups, (Groups{{0, 2}, {1}}));
  EXPECT_TRUE(Log::Contains("🎨 Итоговых alias-групп после разделения по материалам: 2"));
}

}  // namespace
}  // namespace kavo

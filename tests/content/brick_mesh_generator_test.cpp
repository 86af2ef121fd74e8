#include <gtest/gtest.h>

#include "content/brick_mesh_generator.h"

namespace kavo {
namespace {

TEST(BrickMeshGeneratorTest, BoundsStudsAndOutwardNormals) {
  struct Case {
    int w, d;
    BrickKind kind;
    float height;
  };
  for (const Case& c : {Case{2, 4, BrickKind::Brick, 0.24f}, Case{1, 1, BrickKind::Plate, 0.08f},
                        Case{3, 2, BrickKind::Plate, 0.08f}}) {
    auto mesh = BrickMeshGenerator::Create(c.w, c.d, c.kind);
    ASSERT_TRUE(mesh);
    const std::string label = mesh->Name();
    const Bounds b = mesh->GetBounds();
    EXPECT_NEAR(b.Size().x, 0.2f * c.w, 1e-5f) << label;
    EXPECT_NEAR(b.Size().z, 0.2f * c.d, 1e-5f) << label;
    EXPECT_NEAR(b.Min().y, 0.0f, 1e-6f) << label << ": the origin is the bottom centre";
    EXPECT_NEAR(b.Max().y, c.height + BrickMeshGenerator::kStudHeight, 1e-5f) << label;
    ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());

    // Every triangle faces the way its vertex normals point, and the flat ones above the body
    // are the studs' caps: as many as cells.
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->GetIndices(0);
    ASSERT_EQ(idx.size() % 3, 0u);
    int capTriangles = 0;
    // Upside down it shows a hollow: faces looking down above the rim.
    int hollowTriangles = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const glm::vec3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
      for (int k = 0; k < 3; ++k)
        ASSERT_GT(glm::dot(face, n[idx[t + k]]), 0.0f) << label << " triangle " << t / 3;
      if (v[idx[t]].y > c.height + 0.01f && v[idx[t + 1]].y > c.height + 0.01f &&
          v[idx[t + 2]].y > c.height + 0.01f && n[idx[t]].y > 0.99f)
        ++capTriangles;
      if (v[idx[t]].y > 0.01f && v[idx[t]].y < c.height && n[idx[t]].y < -0.99f)
        ++hollowTriangles;
    }
    EXPECT_GT(hollowTriangles, 0) << label;
    // A cap of n corners in n - 2 triangles.
    EXPECT_EQ(capTriangles, c.w * c.d * (BrickMeshGenerator::kStudSegments - 2)) << label;
  }
}

TEST(BrickMeshGeneratorTest, SharedShapesAreOneMeshAndBadShapesAreRefused) {
  // Starts from an empty cache, so meshes shared by earlier tests play no part.
  BrickMeshGenerator::ClearCache();
  auto a = BrickMeshGenerator::Shared(2, 2, BrickKind::Brick);
  EXPECT_EQ(a, BrickMeshGenerator::Shared(2, 2, BrickKind::Brick));
  EXPECT_NE(a, BrickMeshGenerator::Shared(2, 2, BrickKind::Plate));
  EXPECT_EQ(a->Name(), "Brick 2x2");
  EXPECT_FALSE(BrickMeshGenerator::Create(0, 2, BrickKind::Brick));
  EXPECT_FALSE(BrickMeshGenerator::Shared(2, 99, BrickKind::Plate));
}

}  // namespace
}  // namespace kavo

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/mystery_box_factory.h"
#include "platform/render/mesh.h"

namespace kavo {
namespace {

// How a picture lies on one triangle: the world directions in which its texture coordinates
// s (the picture's right) and t (its up) grow.
struct PictureAxes {
  glm::vec3 right, up, outward;
};

PictureAxes Axes(const Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& p = mesh.Vertices();
  const auto& uv = mesh.Uvs();
  const glm::vec3 e1 = p[b] - p[a], e2 = p[c] - p[a];
  const glm::vec2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
  const float det = d1.x * d2.y - d2.x * d1.y;
  const glm::vec3 ds = (e1 * d2.y - e2 * d1.y) / det;
  const glm::vec3 dt = (e2 * d1.x - e1 * d2.x) / det;
  return {glm::normalize(ds), glm::normalize(dt), glm::normalize(glm::cross(e1, e2))};
}

bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

std::string Str(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Every triangle of every sub-mesh, looked at from outside along its normal: the picture must
// stand the way `upOf` says and read left to right. The world is left-handed, so a viewer
// looking along `forward` with `up` above has cross(up, forward) on the right.
void ExpectPicturesReadFromOutside(const Mesh& mesh, int subMeshes) {
  const struct {
    glm::vec3 normal, up;
    const char* face;
  } expected[] = {
      {{1, 0, 0}, {0, 1, 0}, "+x side"}, {{-1, 0, 0}, {0, 1, 0}, "-x side"},
      {{0, 0, 1}, {0, 1, 0}, "back"},    {{0, 0, -1}, {0, 1, 0}, "front"},
      {{0, 1, 0}, {0, 0, 1}, "lid"},     {{0, -1, 0}, {0, 0, -1}, "bottom"},
  };
  int faces = 0;
  for (int sub = 0; sub < subMeshes; ++sub) {
    const std::vector<std::uint32_t> tris = mesh.GetIndices(sub);
    ASSERT_EQ(tris.size() % 3, 0u);
    for (std::size_t t = 0; t < tris.size(); t += 3) {
      const PictureAxes axes = Axes(mesh, tris[t], tris[t + 1], tris[t + 2]);
      bool found = false;
      for (const auto& e : expected) {
        if (!Near(axes.outward, e.normal))
          continue;
        found = true;
        ++faces;
        const glm::vec3 right = glm::cross(e.up, -e.normal);
        EXPECT_TRUE(Near(axes.up, e.up))
            << e.face << ": the picture's up is " << Str(axes.up) << ", not " << Str(e.up);
        EXPECT_TRUE(Near(axes.right, right))
            << e.face << ": the picture's right is " << Str(axes.right) << ", not " << Str(right)
            << (Near(axes.right, -right) ? " (mirrored)" : " (turned)");
      }
      EXPECT_TRUE(found) << "a triangle faces " << Str(axes.outward) << ", inwards or askew";
    }
  }
  EXPECT_EQ(faces, 12) << "two triangles for each of the six faces";
}

TEST(BoxMeshTest, EveryFaceShowsItsPictureUprightAndUnmirrored) {
  ExpectPicturesReadFromOutside(*Mesh::CreateBox({2.0f, 1.0f, 4.0f}), 1);
}

TEST(BoxMeshTest, ThePackBoxKeepsThePicturesAcrossItsTwoMaterialSlots) {
  const auto box = MysteryBoxFactory::TwoSlotBox({1.2f, 1.2f, 1.2f});
  ASSERT_EQ(box->SubMeshCount(), 2);
  ExpectPicturesReadFromOutside(*box, 2);
  // Slot 0: the front and the lid, the faces the camera sees first.
  const std::vector<std::uint32_t> front = box->GetIndices(0);
  ASSERT_EQ(front.size(), 12u);
  for (std::size_t t = 0; t < front.size(); t += 3) {
    const glm::vec3 n = Axes(*box, front[t], front[t + 1], front[t + 2]).outward;
    EXPECT_TRUE(Near(n, {0, 0, -1}) || Near(n, {0, 1, 0})) << Str(n);
  }
}

}  // namespace
}  // namespace kavo

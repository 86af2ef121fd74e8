#include "content/brick_mesh_generator.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/log.h"

namespace kavo {
namespace {

struct Builder {
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(const glm::vec3& p, const glm::vec3& n) {
    vertices.push_back(p);
    normals.push_back(n);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // A triangle facing along n: its outward normal cross(b - a, c - a) points the way n does.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& n) {
    const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(face, n) < 0.0f)
      std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // A flat quad p0 p1 p2 p3 (in order round its edge) facing along n.
  void Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
            const glm::vec3& n) {
    const std::uint32_t a = Add(p0, n), b = Add(p1, n), c = Add(p2, n), d = Add(p3, n);
    Triangle(a, b, c, n);
    Triangle(a, c, d, n);
  }
};

constexpr float kStudSideDip = 0.45f;

void AddStud(Builder& b, float cx, float cz, float baseY, int n = BrickMeshGenerator::kStudSegments,
             bool sides = true) {
  constexpr float r = BrickMeshGenerator::kStudRadius;
  const float topY = baseY + BrickMeshGenerator::kStudHeight;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  std::vector<std::uint32_t> cap;
  cap.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / n;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / n;
    const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
    const glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
    const glm::vec3 p0(cx + r * d0.x, baseY, cz + r * d0.z);
    const glm::vec3 p1(cx + r * d1.x, baseY, cz + r * d1.z);
    const glm::vec3 q0(p0.x, topY, p0.z);
    const glm::vec3 q1(p1.x, topY, p1.z);
    // Side: smooth normals pointing away from the stud's axis and a little down, so the side
    // is shaded darker than the top all round: a stud keeps its outline far from the camera
    // instead of melting into the top it stands on.
    const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0.0f, -kStudSideDip, 0.0f));
    const glm::vec3 n1 = glm::normalize(d1 + glm::vec3(0.0f, -kStudSideDip, 0.0f));
    if (sides) {
      const std::uint32_t s0 = b.Add(p0, n0), s1 = b.Add(p1, n1), t1 = b.Add(q1, n1),
                          t0 = b.Add(q0, n0);
      const glm::vec3 mid = glm::normalize(d0 + d1);
      b.Triangle(s0, s1, t1, mid);
      b.Triangle(s0, t1, t0, mid);
    }
    cap.push_back(b.Add(q0, up));
  }
  // The cap, zigzagging across from its first corner: the same flat polygon as a fan from the
  // middle, in two triangles fewer and none of them a sliver meeting all the others there (a
  // renderer shades the blocks of pixels each triangle touches, so slivers cost more than
  // their area).
  std::vector<std::uint32_t> order;
  order.reserve(cap.size());
  for (int lo = 0, hi = n - 1; lo <= hi; ++lo, --hi) {
    order.push_back(cap[static_cast<std::size_t>(lo)]);
    if (hi != lo)
      order.push_back(cap[static_cast<std::size_t>(hi)]);
  }
  for (std::size_t k = 0; k + 2 < order.size(); ++k)
    b.Triangle(order[k], order[k + 1], order[k + 2], up);
}

// A solid round post under the top, from the bottom up to the hollow's ceiling: the tubes
// between four studs, and the thin pins of a one-stud-wide brick.
void AddPost(Builder& b, float cx, float cz, float radius, float topY) {
  constexpr int n = BrickMeshGenerator::kStudSegments;
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  const std::uint32_t centre = b.Add({cx, 0.0f, cz}, down);
  for (int i = 0; i < n; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / n;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / n;
    const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
    const glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
    const glm::vec3 p0(cx + radius * d0.x, 0.0f, cz + radius * d0.z);
    const glm::vec3 p1(cx + radius * d1.x, 0.0f, cz + radius * d1.z);
    const std::uint32_t s0 = b.Add(p0, d0), s1 = b.Add(p1, d1), t1 = b.Add({p1.x, topY, p1.z}, d1),
                        t0 = b.Add({p0.x, topY, p0.z}, d0);
    const glm::vec3 mid = glm::normalize(d0 + d1);
    b.Triangle(s0, s1, t1, mid);
    b.Triangle(s0, t1, t0, mid);
    const std::uint32_t c0 = b.Add(p0, down), c1 = b.Add(p1, down);
    b.Triangle(centre, c0, c1, down);
  }
}

// The open underside: a rim of wall round a hollow that reaches up under the top, with the
// tubes (or pins) that grip the studs below. A brick lying upside down shows it, so it never
// reads as a flat slab.
void AddUnderside(Builder& b, float hx, float hz, float h, int width, int depth) {
  constexpr float wall = BrickMeshGenerator::kWallThickness;
  const float ix = hx - wall, iz = hz - wall;
  const float ceiling = h - std::max(0.03f, 0.25f * h);
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  // The rim, in four strips round the hollow.
  b.Quad({-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, -iz}, {-hx, 0, -iz}, down);
  b.Quad({-hx, 0, iz}, {hx, 0, iz}, {hx, 0, hz}, {-hx, 0, hz}, down);
  b.Quad({-hx, 0, -iz}, {-ix, 0, -iz}, {-ix, 0, iz}, {-hx, 0, iz}, down);
  b.Quad({ix, 0, -iz}, {hx, 0, -iz}, {hx, 0, iz}, {ix, 0, iz}, down);
  // The inner walls face the middle; the ceiling faces down.
  b.Quad({ix, 0, -iz}, {ix, ceiling, -iz}, {ix, ceiling, iz}, {ix, 0, iz}, {-1, 0, 0});
  b.Quad({-ix, 0, -iz}, {-ix, ceiling, -iz}, {-ix, ceiling, iz}, {-ix, 0, iz}, {1, 0, 0});
  b.Quad({-ix, 0, iz}, {ix, 0, iz}, {ix, ceiling, iz}, {-ix, ceiling, iz}, {0, 0, -1});
  b.Quad({-ix, 0, -iz}, {ix, 0, -iz}, {ix, ceiling, -iz}, {-ix, ceiling, -iz}, {0, 0, 1});
  b.Quad({-ix, ceiling, -iz}, {ix, ceiling, -iz}, {ix, ceiling, iz}, {-ix, ceiling, iz}, down);
  constexpr float cell = BrickMeshGenerator::kCell;
  if (width >= 2 && depth >= 2) {
    for (int x = 1; x < width; ++x)
      for (int z = 1; z < depth; ++z)
        AddPost(b, -hx + cell * static_cast<float>(x), -hz + cell * static_cast<float>(z),
                0.33f * cell, ceiling);
  } else if (width * depth >= 2) {
    const bool alongX = width >= depth;
    for (int i = 1; i < std::max(width, depth); ++i) {
      const float at = cell * static_cast<float>(i);
      AddPost(b, alongX ? -hx + at : 0.0f, alongX ? 0.0f : -hz + at, 0.15f * cell, ceiling);
    }
  }
}

}  // namespace

std::string BrickMeshGenerator::ShapeName(int width, int depth, BrickKind kind) {
  return std::string(kind == BrickKind::Brick ? "Brick " : "Plate ") + std::to_string(width) + "x" +
         std::to_string(depth);
}

std::shared_ptr<Mesh> BrickMeshGenerator::Create(int width, int depth, BrickKind kind) {
  if (width < 1 || depth < 1 || width > kMaxStuds || depth > kMaxStuds) {
    Log::Warning("[Bricks] a brick of " + std::to_string(width) + "x" + std::to_string(depth) +
                 " studs cannot be made (1 to " + std::to_string(kMaxStuds) + " per side)");
    return nullptr;
  }
  const float hx = 0.5f * kCell * static_cast<float>(width);
  const float hz = 0.5f * kCell * static_cast<float>(depth);
  const float h = BodyHeight(kind);

  Builder b;
  const std::size_t studs = static_cast<std::size_t>(width * depth);
  b.vertices.reserve(64 + studs * 2 * (1 + kStudSegments * 6));
  b.normals.reserve(b.vertices.capacity());
  // Each face, the underside and each stud is a part that the bricks round it can hide: a model
  // drawn merged leaves out what lies against or inside its neighbours.
  auto parts = std::make_shared<MeshParts>();
  parts->solids.push_back(Bounds::FromMinMax({-hx, 0.0f, -hz}, {hx, h, hz}));
  auto part = [&](auto&& add, const glm::vec3& lo, const glm::vec3& hi) {
    const auto first = static_cast<std::uint32_t>(b.indices.size());
    add();
    MeshPart p;
    p.first = first;
    p.count = static_cast<std::uint32_t>(b.indices.size()) - first;
    p.hasCover = true;
    p.cover = Bounds::FromMinMax(lo, hi);
    parts->parts.push_back(p);
  };
  // Body: the top and four sides; the underside is open.
  part(
      [&] {
        b.Quad({-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}, {0, 1, 0});
      },
      {-hx, h, -hz}, {hx, h, hz});
  part(
      [&] {
        b.Quad({hx, 0, -hz}, {hx, h, -hz}, {hx, h, hz}, {hx, 0, hz}, {1, 0, 0});
      },
      {hx, 0, -hz}, {hx, h, hz});
  part(
      [&] {
        b.Quad({-hx, 0, -hz}, {-hx, h, -hz}, {-hx, h, hz}, {-hx, 0, hz}, {-1, 0, 0});
      },
      {-hx, 0, -hz}, {-hx, h, hz});
  part(
      [&] {
        b.Quad({-hx, 0, hz}, {hx, 0, hz}, {hx, h, hz}, {-hx, h, hz}, {0, 0, 1});
      },
      {-hx, 0, hz}, {hx, h, hz});
  part(
      [&] {
        b.Quad({-hx, 0, -hz}, {hx, 0, -hz}, {hx, h, -hz}, {-hx, h, -hz}, {0, 0, -1});
      },
      {-hx, 0, -hz}, {hx, h, -hz});
  // The whole underside, tubes included, is closed off by what it stands on; it lies inside the
  // brick above its bottom plane, so nothing above that plane can see it either.
  part([&] { AddUnderside(b, hx, hz, h, width, depth); }, {-hx, 0, -hz}, {hx, 0, hz});
  parts->parts.back().facing = glm::vec3(0.0f, -1.0f, 0.0f);
  // Studs, one per cell, each hidden inside a brick standing on it.
  for (int x = 0; x < width; ++x)
    for (int z = 0; z < depth; ++z) {
      const float cx = -hx + kCell * (static_cast<float>(x) + 0.5f);
      const float cz = -hz + kCell * (static_cast<float>(z) + 0.5f);
      part([&] { AddStud(b, cx, cz, h); }, {cx - kStudRadius, h, cz - kStudRadius},
           {cx + kStudRadius, h + kStudHeight, cz + kStudRadius});
      // A stud a few pixels across is drawn with fewer sides, and below two as its flat top.
      MeshPart& stud = parts->parts.back();
      stud.size = 2.0f * kStudRadius;
      for (const auto& [below, segments, sides] :
           {std::tuple{kStudFewerSidesBelowPixels, kStudFewSegments, true},
            std::tuple{kStudFlatBelowPixels, kStudFewSegments, false}}) {
        Builder coarse;
        AddStud(coarse, cx, cz, h, segments, sides);
        stud.levels.push_back({below, std::move(coarse.vertices), std::move(coarse.normals),
                               std::move(coarse.indices)});
      }
    }

  auto mesh = std::make_shared<Mesh>(ShapeName(width, depth, kind));
  mesh->SetVertices(std::move(b.vertices));
  mesh->SetNormals(std::move(b.normals));
  mesh->SetIndices(0, std::move(b.indices));
  mesh->RecalculateBounds();
  mesh->SetParts(std::move(parts));
  // Body, rim, hollow, tubes and studs together close round the brick, each face wound outward.
  mesh->SetClosed(true);
  return mesh;
}

namespace {
std::map<std::tuple<int, int, int>, std::shared_ptr<Mesh>>& Cache() {
  static std::map<std::tuple<int, int, int>, std::shared_ptr<Mesh>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<Mesh> BrickMeshGenerator::Shared(int width, int depth, BrickKind kind) {
  auto key = std::make_tuple(width, depth, static_cast<int>(kind));
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end())
    return it->second;
  auto mesh = Create(width, depth, kind);
  if (mesh)
    cache[key] = mesh;
  return mesh;
}

void BrickMeshGenerator::ClearCache() {
  Cache().clear();
}

}  // namespace kavo

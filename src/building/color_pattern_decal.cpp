/*
 * Builds a thin mesh from the up-facing triangles of a piece's mesh and hangs it on the piece as a
 * child object with the colour's pattern material. Attach asks ColorPatterns for the material
 * first, then TopOf for the mesh, and creates the child only when both exist. TopOf keeps its
 * results in one map shared by the whole program, so pieces with the same mesh share one top.
 */
#include "building/color_pattern_decal.h"

#include <map>
#include <utility>
#include <vector>

#include "building/color_patterns.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace kavo {
namespace {

struct CachedTop {
  // The map is keyed by address, and a new mesh may get the address of one that was freed. The
  // weak pointer tells the two apart without keeping the mesh alive.
  std::weak_ptr<Mesh> source;
  float cell = 0.0f;
  std::shared_ptr<Mesh> top;
};

std::map<const Mesh*, CachedTop>& Cache() {
  static std::map<const Mesh*, CachedTop> cache;
  return cache;
}

std::shared_ptr<Mesh> MakeTop(const Mesh& mesh, float cell) {
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  if (normals.size() != vertices.size())
    return nullptr;
  const glm::vec3 corner = mesh.GetBounds().Min();
  std::vector<glm::vec3> v, n;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> indices;
  std::map<std::uint32_t, std::uint32_t> renumbered;
  // For a unit normal, 0.99 allows a tilt of about 8 degrees. The size test also guards the vertex
  // lookup below, as both lists are equally long.
  auto up = [&](std::uint32_t i) { return i < normals.size() && normals[i].y > 0.99f; };
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& list = mesh.GetIndices(sub);
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      if (!up(list[t]) || !up(list[t + 1]) || !up(list[t + 2]))
        continue;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t old = list[t + k];
        // A vertex shared by several triangles is copied once; later uses find its new number
        // here.
        auto [it, fresh] = renumbered.try_emplace(old, static_cast<std::uint32_t>(v.size()));
        if (fresh) {
          const glm::vec3 p = vertices[old];
          v.push_back(p + glm::vec3(0.0f, ColorPatternDecal::kLift, 0.0f));
          n.push_back(normals[old]);
          // With cell 0.8 and the corner at x = -1.6, a vertex at x = -0.8 gets u = 0.8 / 0.8 = 1,
          // the start of the second tile.
          uv.push_back({(p.x - corner.x) / cell, (p.z - corner.z) / cell});
        }
        indices.push_back(it->second);
      }
    }
  }
  if (indices.empty())
    return nullptr;
  auto top = std::make_shared<Mesh>(mesh.Name() + " Top");
  top->SetVertices(std::move(v));
  top->SetNormals(std::move(n));
  top->SetUvs(std::move(uv));
  top->SetIndices(0, std::move(indices));
  top->RecalculateBounds();
  return top;
}

}  // namespace

std::shared_ptr<Mesh> ColorPatternDecal::TopOf(const std::shared_ptr<Mesh>& mesh, float cell) {
  if (!mesh || !(cell > 0.0f))
    return nullptr;
  auto& cache = Cache();
  auto it = cache.find(mesh.get());
  // A null top is remembered too, so a mesh without up-facing faces is not searched again. A
  // different cell size replaces the entry.
  if (it != cache.end() && !it->second.source.expired() && it->second.cell == cell)
    return it->second.top;
  // Entries of meshes gone are dropped as new ones come, so the cache follows the live shapes.
  std::erase_if(cache, [](const auto& entry) { return entry.second.source.expired(); });
  auto top = MakeTop(*mesh, cell);
  cache[mesh.get()] = {mesh, cell, top};
  return top;
}

GameObject* ColorPatternDecal::Find(const GameObject& piece) {
  return piece.FindChild(kObjectName);
}

bool ColorPatternDecal::Attach(GameObject& piece, const ColorPatterns& patterns, float cell) {
  Handle<MeshFilter> filter = piece.GetComponent<MeshFilter>();
  Handle<MeshRenderer> renderer = piece.GetComponent<MeshRenderer>();
  if (!filter || !renderer || !renderer->SharedMaterial())
    return false;
  auto material = patterns.TopMaterial(renderer->SharedMaterial()->Name());
  if (!material)
    return false;
  GameObject* decal = Find(piece);
  if (!decal) {
    auto top = TopOf(filter->SharedMesh(), cell);
    if (!top)
      return false;
    auto made = GameObject::Create(kObjectName, &piece);
    made->AddComponent<MeshFilter>()->SetSharedMesh(top);
    made->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    decal = made.Get();
  }
  if (!decal)
    return false;
  decal->transform().SetLocalPosition(glm::vec3(0.0f));
  decal->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  decal->transform().SetLocalScale(glm::vec3(1.0f));
  return true;
}

}  // namespace kavo

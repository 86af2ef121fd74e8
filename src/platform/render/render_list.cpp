/*
 * Turns the enabled renderers into one camera's sorted lists of mesh and sprite draws. Merge
 * groups come first: each is refreshed with the mesh renderers that belong to it, then its merged
 * meshes are listed at a detail chosen from the camera's distance. A second pass lists the
 * renderers no group took, dropping those their level-of-detail groups reject. The refresh must
 * precede that pass, because a group's answer about what it draws dates from its last refresh.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_merge_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/sprite_renderer.h"

namespace kavo {

namespace {

// Walks from the renderer's object to the root; a single active group that refuses the renderer
// hides it, and a renderer with no such group above it passes.
bool PassesLod(const Renderer& r, const Camera& camera) {
  for (const GameObject* o = &r.gameObject(); o; o = o->Parent())
    for (auto& group : o->GetComponents<LODGroup>())
      if (group->IsActiveAndEnabled() && !group->Draws(r, camera))
        return false;
  return true;
}

// The merge group a mesh renderer belongs to: the nearest enabled one on its object or above,
// unless a level-of-detail group lies on the way (that renderer is drawn by its level).
MeshMergeGroup* GroupOf(const Renderer& r) {
  for (const GameObject* o = &r.gameObject(); o; o = o->Parent()) {
    // Tested before the merge groups of the same object, so a level-of-detail group there wins.
    // Unlike PassesLod, this does not ask whether it is enabled.
    if (o->GetComponent<LODGroup>())
      return nullptr;
    for (auto& group : o->GetComponents<MeshMergeGroup>())
      if (group->IsActiveAndEnabled())
        return group.Get();
  }
  return nullptr;
}

}  // namespace

RenderList RenderList::Build(const Camera& camera) {
  RenderList list;
  std::vector<Renderer*> renderers = Renderer::EnabledRenderers();
  // Merge groups first take the renderers under them that they can draw merged.
  std::vector<MeshMergeGroup*> groupOf(renderers.size(), nullptr);
  const auto& groups = MeshMergeGroup::EnabledGroups();
  if (!groups.empty()) {
    std::vector<std::pair<MeshMergeGroup*, std::vector<MeshRenderer*>>> candidates;
    // Every enabled group gets an entry, so one left with no renderers is still refreshed, with an
    // empty list.
    for (MeshMergeGroup* g : groups)
      candidates.push_back({g, {}});
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      auto* mr = dynamic_cast<MeshRenderer*>(renderers[i]);
      MeshMergeGroup* g = mr ? GroupOf(*mr) : nullptr;
      if (!g)
        continue;
      // Set only for mesh renderers, which the static_cast in the second pass relies on.
      groupOf[i] = g;
      for (auto& [group, members] : candidates)
        if (group == g)
          members.push_back(mr);
    }
    for (auto& [group, members] : candidates) {
      group->Refresh(members);
      const glm::mat4 model = group->transform().LocalToWorldMatrix();
      const glm::vec3 scale = group->transform().LossyScale();
      // The most stretched axis counts, so uneven scaling errs towards finer detail; abs handles
      // mirrored objects.
      const float unit = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      const glm::vec3 eye = camera.transform().Position();
      // World height covered by one pixel at distance 1. With a 60 degree view 1080 pixels high it
      // is about 0.00107, so at distance 10 an unscaled unit measures about 94 pixels.
      const float spread =
          2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f) / camera.PixelRect().height;
      for (std::size_t k = 0; k < group->Items().size(); ++k) {
        const MeshMergeGroup::Item& merged = group->Items()[k];
        MeshDrawItem item;
        item.worldBounds = merged.mesh->GetBounds().Transformed(model);
        // Its nearest point sets the detail: nothing is drawn coarser than it is seen there.
        const glm::vec3 nearest = glm::clamp(eye, item.worldBounds.Min(), item.worldBounds.Max());
        const float distance = glm::length(nearest - eye);
        // With the camera inside the box the distance is 0; infinity stands for a size below no
        // level's threshold and avoids the division.
        const float pixelsPerUnit = distance * spread > 0.0f
                                        ? unit / (distance * spread)
                                        : std::numeric_limits<float>::infinity();
        item.mesh = group->MeshFor(k, pixelsPerUnit);
        item.shadowMesh = group->ShadowMeshFor(k, pixelsPerUnit);
        item.material = merged.material;
        item.model = model;
        item.queue = merged.material->RenderQueue();
        list.meshes.push_back(std::move(item));
      }
    }
  }
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    // Candidates the group did not merge fall through and are listed on their own.
    if (groupOf[i] && groupOf[i]->Draws(static_cast<MeshRenderer*>(r)))
      continue;
    if (!PassesLod(*r, camera))
      continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      auto mesh = mr->DrawnMesh();
      if (!mesh)
        continue;
      glm::mat4 model = mr->transform().LocalToWorldMatrix();
      const Outline* outline = mr->ActiveOutline();
      const Bounds bounds = mr->WorldBounds();
      const auto& materials = mr->SharedMaterials();
      for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        // A mesh of three sub-meshes with two materials lists only sub-meshes 0 and 1.
        if (static_cast<std::size_t>(s) >= materials.size() || !materials[s])
          continue;
        MeshDrawItem item;
        item.renderer = r;
        item.mesh = mesh;
        item.subMesh = s;
        item.material = materials[s];
        item.model = model;
        item.outline = outline;
        item.queue = materials[s]->RenderQueue();
        item.sortingOrder = r->SortingOrder();
        item.worldBounds = bounds;
        item.castsShadow = r->CastsShadows();
        list.meshes.push_back(std::move(item));
      }
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (!sr->GetSprite())
        continue;
      SpriteDrawItem item;
      item.renderer = r;
      item.sprite = sr->GetSprite();
      item.material = sr->SharedMaterial();
      item.color = sr->Color();
      item.model = sr->QuadToWorldMatrix();
      item.flipX = sr->FlipX();
      item.flipY = sr->FlipY();
      item.queue = item.material ? item.material->RenderQueue() : 3000;
      list.sprites.push_back(std::move(item));
    }
  }
  // Stability keeps the listing order among equals: merged meshes, then renderers in enabled
  // order. Queue outranks sorting order, so queue 2000 with order 5 precedes queue 3000 with order
  // -1.
  std::stable_sort(list.meshes.begin(), list.meshes.end(), [](const auto& a, const auto& b) {
    if (a.queue != b.queue)
      return a.queue < b.queue;
    return a.sortingOrder < b.sortingOrder;
  });
  std::stable_sort(list.sprites.begin(), list.sprites.end(), [](const auto& a, const auto& b) {
    if (a.queue != b.queue)
      return a.queue < b.queue;
    return a.renderer->SortingOrder() < b.renderer->SortingOrder();
  });
  return list;
}

}  // namespace kavo

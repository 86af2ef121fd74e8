/*
 * Turns the enabled renderers into two sorted draw lists for one camera. A renderer first has to
 * pass the level-of-detail check, then yields one item per sub-mesh that has a material, or a
 * single sprite item. Items share ownership of mesh, sprite and material but point plainly at
 * renderer and outline, so a list must not outlive those components.
 */
#include "platform/render/render_list.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/sprite_renderer.h"

namespace kavo {

namespace {

// Walks from the renderer's object up to the root; one active group that refuses the renderer is
// enough to drop it, so nested groups must all agree.
bool PassesLod(const Renderer& r, const Camera& camera) {
  for (const GameObject* o = &r.gameObject(); o; o = o->Parent())
    for (auto& group : o->GetComponents<LODGroup>())
      if (group->IsActiveAndEnabled() && !group->Draws(r, camera))
        return false;
  return true;
}

}  // namespace

RenderList RenderList::Build(const Camera& camera) {
  RenderList list;
  std::vector<Renderer*> renderers = Renderer::EnabledRenderers();
  for (Renderer* r : renderers) {
    if (!PassesLod(*r, camera))
      continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      auto mesh = mr->DrawnMesh();
      if (!mesh)
        continue;
      glm::mat4 model = mr->transform().LocalToWorldMatrix();
      const Outline* outline = mr->ActiveOutline();
      const auto& materials = mr->SharedMaterials();
      for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        // The material list may be shorter than the mesh needs: with 3 sub-meshes and 1 material,
        // only sub-mesh 0 can be listed.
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
  auto byQueue = [](const auto& a, const auto& b) {
    if (a.queue != b.queue)
      return a.queue < b.queue;
    return a.renderer->SortingOrder() < b.renderer->SortingOrder();
  };
  // Stability keeps ties in enable order. Queue 2000 with sorting order 5 still comes before queue
  // 3000 with order 0.
  std::stable_sort(list.meshes.begin(), list.meshes.end(), byQueue);
  std::stable_sort(list.sprites.begin(), list.sprites.end(), byQueue);
  return list;
}

}  // namespace kavo

/*
 * Picks a level of detail by estimating how much of the view's height the whole group fills.
 * SelectLevel merges the world bounds of the renderers in all levels, so the measure does not
 * depend on which level is showing. Draws then checks one renderer against the chosen level.
 */
#include "platform/render/lod_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace kavo {

int LODGroup::SelectLevel(const Camera& camera) const {
  if (lods_.empty())
    return -1;
  bool any = false;
  Bounds all;
  for (auto& lod : lods_)
    for (auto& h : lod.renderers) {
      Renderer* r = h.Get();
      if (!r)
        continue;
      if (!any)
        all = r->WorldBounds();
      else
        all.Encapsulate(r->WorldBounds());
      any = true;
    }
  // With no live renderer there is nothing to measure, so the first level is reported.
  if (!any)
    return 0;
  glm::vec3 size = all.Size();
  float extent = std::max({size.x, size.y, size.z});
  float distance = camera.HasOwner() ? glm::length(all.center - camera.transform().Position()) : 0;
  float halfFov = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  // An extent of 2 at distance 10 with a 60 degree view gives about 0.17. At distance 0 the group
  // counts as filling the view.
  float height = distance > 1e-6f ? extent / (2.0f * distance * halfFov) : 1.0f;
  // The first match wins, so thresholds must descend for later levels to be reached.
  for (std::size_t i = 0; i < lods_.size(); ++i)
    if (height >= lods_[i].screenRelativeTransitionHeight)
      return static_cast<int>(i);
  return -1;
}

bool LODGroup::Contains(const Renderer& renderer) const {
  for (auto& lod : lods_)
    for (auto& h : lod.renderers)
      if (h.Get() == &renderer)
        return true;
  return false;
}

bool LODGroup::Draws(const Renderer& renderer, const Camera& camera) const {
  if (!Contains(renderer))
    return true;
  int level = SelectLevel(camera);
  if (level < 0)
    return false;
  for (auto& h : lods_[static_cast<std::size_t>(level)].renderers)
    if (h.Get() == &renderer)
      return true;
  return false;
}

}  // namespace kavo

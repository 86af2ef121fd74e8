#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class Camera;
class Renderer;

// One level of detail: the renderers drawn at this level and the smallest share of the screen
// height (0..1) the group must cover for this level to be used.
struct LOD {
  float screenRelativeTransitionHeight = 0.0f;
  std::vector<Handle<Renderer>> renderers;
};

// Levels of detail of one model, finest first. Only the renderers of the chosen level are drawn;
// below the last level's threshold none is.
class LODGroup : public ComponentT<LODGroup> {
 public:
  const std::vector<LOD>& GetLODs() const { return lods_; }
  void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
  int LodCount() const { return static_cast<int>(lods_.size()); }

  // The level the camera sees: the first whose threshold the group's screen height reaches;
  // -1 when it is smaller than every threshold or the group has no level.
  int SelectLevel(const Camera& camera) const;
  // Whether `renderer` belongs to some level of this group.
  bool Contains(const Renderer& renderer) const;
  // Whether `renderer` is drawn through `camera`: renderers outside every level always are.
  bool Draws(const Renderer& renderer, const Camera& camera) const;

 private:
  std::vector<LOD> lods_;
};

}  // namespace kavo

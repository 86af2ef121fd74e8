#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace kavo {

class Camera;
class Material;
class Mesh;
class Outline;
class Renderer;
struct Sprite;

// One sub-mesh to draw with one material.
struct MeshDrawItem {
  Renderer* renderer = nullptr;  // null for a merged mesh (MeshMergeGroup)
  std::shared_ptr<Mesh> mesh;
  int subMesh = 0;
  std::shared_ptr<Material> material;
  glm::mat4 model{1.0f};
  const Outline* outline = nullptr;  // the outline effect around this renderer, or null
  int queue = 2000;
  int sortingOrder = 0;
  Bounds worldBounds;  // what it covers in the world
  // What casts its shadow instead of `mesh` (a merged model's coarser stand-in); null: `mesh`.
  std::shared_ptr<Mesh> shadowMesh;
  bool castsShadow = true;  // drawn into the light's depth map (when solid)
};

// One sprite quad: the unit square 0..1 carried by `model`.
struct SpriteDrawItem {
  Renderer* renderer = nullptr;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Material> material;  // may be null: the default sprite shader
  glm::vec4 color{1.0f};
  glm::mat4 model{1.0f};
  bool flipX = false, flipY = false;
  int queue = 3000;
};

// What one camera draws this frame, in drawing order (render queue, then sorting order, then
// the order renderers were enabled): visible renderers, levels of detail applied. The renderers
// a merge group draws are listed as its merged meshes instead.
struct RenderList {
  std::vector<MeshDrawItem> meshes;
  std::vector<SpriteDrawItem> sprites;

  static RenderList Build(const Camera& camera);
};

}  // namespace kavo

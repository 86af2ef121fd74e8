#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace kavo {

// The orthographic view of a directional light whose depth map shadows what one camera sees.
// The map covers only the part of the scene the camera can see a shadow on, as a rectangle
// across the light's rays; its depth runs from the caster nearest the light to the farthest
// thing seen. Texels keep their world size and place while the scene stays about the same
// size, so shadows hold still when the model turns or the camera zooms.
struct ShadowView {
  glm::mat4 viewProjection{1.0f};
  // World units per texel, across and up the map.
  glm::vec2 texelSize{0.0f};
  // World units from the near plane to the far one.
  float depthRange = 0.0f;
  // The rectangle in the light's own frame (rotation only, so that it stays put in the world).
  glm::vec2 rectMin{0.0f}, rectSize{0.0f};
  float nearDepth = 0.0f, farDepth = 0.0f;
};

struct ShadowFitInput {
  glm::vec3 towardLight{0.0f, 1.0f, 0.0f};
  glm::mat4 cameraViewProjection{1.0f};
  // Every opaque thing the camera draws, each on its own: what casts and what receives.
  std::vector<Bounds> opaque;
  int mapSize = 1024;
};

// The corners of the part of `box` inside the view of `viewProjection` (OpenGL clip space,
// depth -1..1); empty when the view misses the box.
std::vector<glm::vec3> VisiblePart(const Bounds& box, const glm::mat4& viewProjection);

// The light's view for a camera; none when the camera sees nothing of the scene. `previous`,
// the view of the frame before, is kept as it is while it still holds what needs covering at
// about the same size, so that small changes of the scene move no texel.
std::optional<ShadowView> FitShadowView(const ShadowFitInput& input,
                                        const ShadowView* previous = nullptr);

}  // namespace kavo

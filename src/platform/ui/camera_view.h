#pragma once

#include <glm/glm.hpp>

#include "platform/rect.h"

namespace kavo {

// What the interface needs to know about a camera: its view-projection matrix (world to clip
// space, OpenGL conventions) and its viewport in screen pixels (origin lower-left).
struct CameraView {
  glm::mat4 viewProjection{1.0f};
  Rect viewport{0, 0, 1080, 1920};

  // Screen pixels of a world point; z is the clip-space w, the depth in front of the camera for a
  // perspective camera (positive in front, negative behind).
  glm::vec3 WorldToScreen(const glm::vec3& world) const;
  // The ray through a screen point, from the near plane away from the camera. False when the
  // matrix cannot be inverted or the viewport is empty.
  bool ScreenRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;
  // The world point at a screen point and a normalised device depth (-1 near, 1 far).
  bool Unproject(const glm::vec2& screen, float ndcDepth, glm::vec3& world) const;
};

}  // namespace kavo

/*
 * Converts between world points and screen pixels through the view-projection matrix and the
 * viewport. ScreenRay() unprojects one pixel at the near and far depths and joins the two points.
 */
#include "platform/ui/camera_view.h"

#include <cmath>

namespace kavo {

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world) const {
  glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  float w = clip.w;
  // Dividing by a w near 0 would blow up, so such a point gets the viewport's corner and depth 0.
  if (std::abs(w) < 1e-12f)
    return {viewport.x, viewport.y, 0.0f};
  glm::vec2 ndc = glm::vec2(clip) / w;
  // Maps -1..1 onto the viewport: x = 0 with a width of 1080 lands 540 pixels from its left edge.
  return {viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.width,
          viewport.y + (ndc.y + 1.0f) * 0.5f * viewport.height, w};
}

bool CameraView::Unproject(const glm::vec2& screen, float ndcDepth, glm::vec3& world) const {
  if (viewport.width <= 0.0f || viewport.height <= 0.0f)
    return false;
  if (std::abs(glm::determinant(viewProjection)) < 1e-20f)
    return false;
  glm::vec4 ndc((screen.x - viewport.x) / viewport.width * 2.0f - 1.0f,
                (screen.y - viewport.y) / viewport.height * 2.0f - 1.0f, ndcDepth, 1.0f);
  glm::vec4 p = glm::inverse(viewProjection) * ndc;
  if (std::abs(p.w) < 1e-12f || !std::isfinite(p.w))
    return false;
  // Written before the finiteness test, so the caller may use world only when the result is true.
  world = glm::vec3(p) / p.w;
  return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

bool CameraView::ScreenRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
  glm::vec3 nearPoint, farPoint;
  if (!Unproject(screen, -1.0f, nearPoint) || !Unproject(screen, 1.0f, farPoint))
    return false;
  glm::vec3 d = farPoint - nearPoint;
  float len = glm::length(d);
  // Written this way round so that a NaN length fails too.
  if (!(len > 0.0f))
    return false;
  origin = nearPoint;
  direction = d / len;
  return true;
}

}  // namespace kavo

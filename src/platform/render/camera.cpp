/*
 * Finds the cameras in use and converts between world space and screen pixels. The setters keep
 * the lens and viewport values in a usable range, and the conversions build on them: PixelRect
 * turns the viewport into pixels, Aspect follows from it, and the projection uses both lens and
 * aspect. WorldToScreenPoint and ScreenToWorldPoint are inverses for points in front of the
 * camera, and matrices are computed afresh on each call, so a changed screen size or pose takes
 * effect at once.
 */
#include "platform/render/camera.h"

#include "platform/visual_hash.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/world.h"

namespace kavo {

Camera* Camera::Main() {
  for (auto& object : GameObject::FindAllWithTag("MainCamera")) {
    if (!object || !object->ActiveInHierarchy())
      continue;
    for (auto& cam : object->GetComponents<Camera>())
      if (cam->Enabled())
        return cam.Get();
  }
  return nullptr;
}

Camera* Camera::PointerCamera() {
  if (Camera* main = Main())
    return main;
  auto all = AllEnabled();
  return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::AllEnabled() {
  std::vector<Camera*> out;
  World* world = World::CurrentOrNull();
  if (!world)
    return out;
  for (auto& h : world->FindComponents<Camera>())
    if (h->IsActiveAndEnabled())
      out.push_back(h.Get());
  // Stable, so cameras of equal depth keep the order in which the world listed them, and
  // PointerCamera's choice does not flip between them.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

void Camera::SetFieldOfView(float degrees) {
  // std::clamp would let NaN through, so non-finite angles leave the old value in place.
  if (std::isfinite(degrees))
    fov_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  if (!std::isfinite(nearPlane) || !std::isfinite(farPlane))
    return;
  near_ = std::max(nearPlane, 0.001f);
  // Uses the near plane just stored, so planes given as 5 and 2 become 5 and 5.001.
  far_ = std::max(farPlane, near_ + 0.001f);
}

void Camera::SetViewport(const Rect& r) {
  float x = std::clamp(r.x, 0.0f, 1.0f), y = std::clamp(r.y, 0.0f, 1.0f);
  // The size is limited to what is left of the screen after the corner: x 0.75 with width 0.5
  // gives width 0.25.
  viewport_ = Rect{x, y, std::clamp(r.width, 0.0f, 1.0f - x), std::clamp(r.height, 0.0f, 1.0f - y)};
}

Rect Camera::PixelRect() const {
  float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
  // The minimum of one pixel keeps Aspect and ScreenToWorldPoint from dividing by zero when the
  // viewport or screen is empty.
  return Rect{viewport_.x * w, viewport_.y * h, std::max(viewport_.width * w, 1.0f),
              std::max(viewport_.height * h, 1.0f)};
}

int Camera::PixelWidth() const {
  return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
  return static_cast<int>(std::lround(PixelRect().height));
}
float Camera::Aspect() const {
  Rect r = PixelRect();
  return r.width / r.height;
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fov_), Aspect(), near_, far_);
}

glm::mat4 Camera::ViewMatrix() const {
  // Without an owner there is no transform to read, so the camera counts as sitting unrotated at
  // the origin.
  if (!HasOwner())
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  // The camera's pose without scale, inverted, then z flipped: forward (+Z) becomes -Z.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().Position()) *
                   glm::mat4_cast(transform().Rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  float depth = -view.z;
  glm::vec4 clip = ProjectionMatrix() * view;
  Rect r = PixelRect();
  // A point level with the camera has w near 0 and no projection; the viewport's centre stands in
  // for it.
  if (std::abs(clip.w) < 1e-7f)
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, depth};
  // Behind the camera w is negative, so x and y come out mirrored. Callers need the sign of the
  // returned depth to tell.
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  Rect r = PixelRect();
  glm::vec2 ndc((screen.x - r.x) / r.width * 2.0f - 1.0f,
                (screen.y - r.y) / r.height * 2.0f - 1.0f);
  // Half the view's height at depth 1. With a field of view of 60 degrees it is about 0.577, so
  // the top edge at depth 10 lies 5.77 units above the axis.
  float t = std::tan(glm::radians(fov_) * 0.5f);
  // View space: x right, y up, -z forward.
  glm::vec3 view(ndc.x * t * Aspect() * screen.z, ndc.y * t * screen.z, -screen.z);
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, near_});
  glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, near_ + 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

void Camera::HashVisual(VisualHash& hash) const {
  hash.Add(background_);
  hash.Add(static_cast<int>(clearFlags_));
  hash.Add(fov_);
  hash.Add(near_);
  hash.Add(far_);
  hash.Add(depth_);
  hash.Add(glm::vec4(viewport_.x, viewport_.y, viewport_.width, viewport_.height));
}

}  // namespace kavo

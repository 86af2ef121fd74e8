#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ray.h"
#include "platform/rect.h"
#include "platform/ui/ui_camera.h"

namespace kavo {

class VisualHash;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A perspective camera looking along its object's forward axis (+Z), x to the right of the
// screen and y up. Screen points are pixels with the origin at the lower-left corner of the
// screen (the input's convention); a screen point's z is the depth in front of the camera in
// world units. The camera's viewport is a rectangle of the screen in 0..1 coordinates.
class Camera : public ComponentT<Camera>, public UiCamera {
 public:
  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main();
  // The camera presses and pointer rays go through: the main camera, or, in a scene whose
  // camera carries another tag, the first enabled camera by depth. Null without cameras.
  static Camera* PointerCamera();
  // Enabled cameras on active objects, by ascending depth (the order they draw in).
  static std::vector<Camera*> AllEnabled();

  glm::vec4 BackgroundColor() const { return background_; }
  void SetBackgroundColor(const glm::vec4& c) { background_ = c; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  // Vertical field of view in degrees, kept within 1..179.
  float FieldOfView() const { return fov_; }
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  // Near is kept above 0 and far above near.
  void SetClipPlanes(float nearPlane, float farPlane);
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  Rect Viewport() const { return viewport_; }
  void SetViewport(const Rect& normalised);

  // The viewport in screen pixels, and its size (at least 1 pixel on each axis).
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // Clip-space projection for an OpenGL renderer (depth -1..1).
  glm::mat4 ProjectionMatrix() const;
  // World to view space, view space looking down -Z as OpenGL expects.
  glm::mat4 ViewMatrix() const;

  // World point to screen point: x, y in pixels, z the distance in front of the camera along
  // its forward axis (0 or less for points level with or behind the camera).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The world point at screen (x, y) and depth z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Ray from the near plane through the screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // What interface canvases drawn by this camera need of it.
  CameraView UiView() const override { return {ProjectionMatrix() * ViewMatrix(), PixelRect()}; }

  void HashVisual(VisualHash& hash) const override;

 private:
  glm::vec4 background_{0.12f, 0.14f, 0.18f, 1.0f};  // a quiet slate until the scene sets one
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  float fov_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  Rect viewport_{0, 0, 1, 1};
};

}  // namespace kavo

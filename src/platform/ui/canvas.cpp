/*
 * Sizes, places and lays out a canvas, with Layout() in charge. A nested canvas only applies its
 * own rectangle. A root screen canvas is sized to the screen, then put in front of its camera or,
 * without a usable view, in pixel space. The rectangles below a root are rebuilt only when
 * World::StructureVersion() differs from the version stored after the last rebuild.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_camera.h"
#include "platform/world.h"

namespace kavo {

void Canvas::OnCreate() {
  // Called for its side effect of adding a missing RectTransform.
  rectTransform();
  Layout();
}

RectTransform& Canvas::rectTransform() {
  if (auto rt = gameObject().GetComponent<RectTransform>())
    return *rt;
  return *gameObject().AddComponent<RectTransform>();
}

bool Canvas::IsRootCanvas() const {
  if (!HasOwner())
    return true;
  for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>())
      return false;
  return true;
}

Canvas& Canvas::RootCanvas() {
  Canvas* found = this;
  if (HasOwner())
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
      if (auto c = o->GetComponent<Canvas>())
        found = c.Get();
  return *found;
}

float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Negating the whole test also catches NaN sizes, which fail every comparison.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0))
    return 1.0f;
  if (!std::isfinite(match))
    match = 0.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms weighs doubling and halving equally. A 2160x1920 screen with a 1080x1920
  // reference has logW = 1 and logH = 0: match 0 gives 2, match 1 gives 1, and 0.5 gives about
  // 1.41.
  float s = std::exp2(logW + (logH - logW) * match);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

float Canvas::ScaleFactor() const {
  if (renderMode == RenderMode::WorldSpace)
    return 1.0f;
  return ScaleFactorFor(
      {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())},
      referenceResolution, matchWidthOrHeight);
}

std::optional<CameraView> Canvas::View() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay)
    return std::nullopt;
  // The cast yields null both for a component that does not implement UiCamera and for a null
  // pointer.
  auto* camera = dynamic_cast<const UiCamera*>(worldCamera.Get());
  if (!camera)
    return std::nullopt;
  return camera->UiView();
}

namespace {
// Where the ray through a screen point meets a plane; false when it runs parallel.
bool RayPlane(const CameraView& view, glm::vec2 screen, glm::vec3 planePoint, glm::vec3 normal,
              glm::vec3& hit) {
  glm::vec3 o, d;
  if (!view.ScreenRay(screen, o, d))
    return false;
  float denom = glm::dot(d, normal);
  if (std::abs(denom) < 1e-9f)
    return false;
  hit = o + d * (glm::dot(planePoint - o, normal) / denom);
  return true;
}

// Places a camera canvas so that it fills the camera's view at `distance` from the near plane.
bool PlaceInFrontOfCamera(Transform& t, const CameraView& view, float distance, float scale) {
  glm::vec2 c = view.viewport.Center();
  glm::vec3 origin, dir;
  if (!view.ScreenRay(c, origin, dir))
    return false;
  glm::vec3 center = origin + dir * distance;
  glm::vec3 right, up;
  // Rays through the pixels one to the right and one above meet the canvas plane there; their
  // offsets from the center give its axes and the world size of a pixel at that depth.
  if (!RayPlane(view, c + glm::vec2(1, 0), center, dir, right) ||
      !RayPlane(view, c + glm::vec2(0, 1), center, dir, up))
    return false;
  right -= center;
  up -= center;
  float pixel = glm::length(right);
  if (!(pixel > 0) || !(glm::length(up) > 0))
    return false;
  glm::vec3 x = right / pixel;
  // Removes the part of up that lies along x, so that the three axes are perpendicular, as
  // quat_cast requires.
  glm::vec3 y = glm::normalize(up - x * glm::dot(up, x));
  glm::quat q = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
  // Set only what moved, so that a still camera leaves the interface's transforms alone.
  if (t.Position() != center || t.Rotation() != q)
    t.SetPositionAndRotation(center, q);
  // World units per pixel times pixels per canvas unit: 0.01 and 2 make a canvas unit 0.02 world
  // units long.
  if (t.LocalScale() != glm::vec3(pixel * scale))
    t.SetLocalScale(glm::vec3(pixel * scale));
  return true;
}
}  // namespace

void Canvas::Layout() {
  if (!HasOwner())
    return;
  RectTransform& rt = rectTransform();
  if (!IsRootCanvas()) {
    rt.ApplyLayout();
    return;
  }
  if (renderMode != RenderMode::WorldSpace) {
    float s = ScaleFactor();
    glm::vec2 screen(static_cast<float>(Input::ScreenWidth()),
                     static_cast<float>(Input::ScreenHeight()));
    // The size is in canvas units: a 2160x3840 screen at scale 2 gives 1080x1920.
    glm::vec2 size = screen / s;
    if (rt.SizeDelta() != size || rt.Pivot() != glm::vec2(0.5f))
      rt.Set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.0f), size);
    Transform& t = transform();
    auto view = View();
    // Overlays have no view and come here too, as does a camera canvas that cannot be placed. One
    // world unit is then one pixel, with the canvas centered on the screen.
    if (!view || !PlaceInFrontOfCamera(t, *view, planeDistance, s)) {
      const glm::vec3 center{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
      if (t.Position() != center || t.Rotation() != glm::quat(1, 0, 0, 0))
        t.SetPositionAndRotation(center, glm::quat(1, 0, 0, 0));
      if (t.LocalScale() != glm::vec3(s))
        t.SetLocalScale(glm::vec3(s));
    }
  }
  if (laidOut_ == World::StructureVersion())
    return;
  LayoutRebuilder::Rebuild(rt);
  // Read again after the rebuild, so that changes the rebuild itself makes do not count as new
  // ones on the next call.
  laidOut_ = World::StructureVersion();
}

void Canvas::ForceLayout() {
  // Back to the value held before the first layout, so the version kept from the last one cannot
  // make Layout() skip the rebuild.
  laidOut_ = 0;
  Layout();
}

}  // namespace kavo

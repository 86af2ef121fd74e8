/*
 * Stands the build camera as near as it can, along a fixed direction, while the tray and the model
 * stay inside the part of the screen the interface leaves free. OnLateFrame compares the present
 * window, layout, model and free rectangle with those of the last framing, and either runs Frame
 * again or just puts the camera on its spot. Frame measures the model, tries the placements
 * through Clear and Fit, and keeps the one showing the tray widest. Clear, Fit and LayFloor read
 * the reach and heights MeasureReach last stored, so measuring comes first. The caller's offset is
 * kept apart from the framed position.
 */
#include "building/build_scene_framing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "building/brick_set_array.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "shell/orientation_layout.h"

namespace kavo {
namespace {

constexpr int kRimPoints = 16;

}  // namespace

void BuildSceneFraming::OnLateFrame() {
  const glm::ivec2 screen{Input::ScreenWidth(), Input::ScreenHeight()};
  const OrientationLayout* layout = orientation.Get();
  const bool landscape = layout && layout->IsLandscape();
  // The last child and the child count stand for the model on the turntable: a swap that keeps the
  // count still changes the last child.
  const GameObject* stage = turntable.Get();
  const GameObject* last =
      stage && stage->ChildCount() > 0 ? stage->Child(stage->ChildCount() - 1) : nullptr;
  const int count = stage ? stage->ChildCount() : 0;
  // The interface's rectangles too: they settle once the canvas has taken the window's scale.
  const Rect free = FreeRect();
  const bool sameFree = free.x == framedFree_.x && free.y == framedFree_.y &&
                        free.width == framedFree_.width && free.height == framedFree_.height;
  // A negative placement_ means no framing has succeeded, so Frame is tried again each frame until
  // one does.
  if (screen == framedScreen_ && landscape == framedLandscape_ && last == measuredChild_ &&
      count == measuredCount_ && sameFree && placement_ >= 0) {
    PlaceCamera();
    return;
  }
  Frame();
}

void BuildSceneFraming::SetOffset(const glm::vec3& offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z))
    return;
  // Stored even when nothing is framed yet; Frame adds it to the position it finds.
  offset_ = offset;
  PlaceCamera();
}

void BuildSceneFraming::PlaceCamera() {
  Camera* cam = camera.Get();
  if (!cam || placement_ < 0)
    return;
  const glm::vec3 want = framedPosition_ + offset_;
  if (cam->transform().Position() != want)
    cam->transform().SetPosition(want);
}

glm::vec3 BuildSceneFraming::ModelView(const Rect& region) {
  const GameObject* stage = turntable.Get();
  if (placement_ < 0 || !stage || static_cast<std::size_t>(placement_) >= placements.size())
    return framedPosition_;
  Placement placement = placements[static_cast<std::size_t>(placement_)];
  // The placement list holds the spot before Clear pushed it out, so the turntable's real position
  // is used.
  placement.turntable = stage->transform().Position();
  // The model alone, without the stand it turns on: a small model shows big.
  const float reach = reach_, bottom = bottom_, top = top_;
  MeasureReach(*stage, true);
  // Fit leaves the position untouched when it has nothing to fit, so the framed spot is the
  // starting value.
  glm::vec3 position = framedPosition_;
  Fit(placement, region, position, false);
  reach_ = reach;
  bottom_ = bottom;
  top_ = top;
  // Fit turns the camera to the pose it fits for: the same direction, from the framed spot.
  PlaceCamera();
  return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)
             ? position
             : framedPosition_;
}

void BuildSceneFraming::MeasureModel() {
  reach_ = 0.0f;
  bottom_ = 0.0f;
  top_ = 0.0f;
  const GameObject* stage = turntable.Get();
  // Recorded together with the measurement, as the values OnLateFrame compares against.
  measuredCount_ = stage ? stage->ChildCount() : 0;
  measuredChild_ = stage && measuredCount_ > 0 ? stage->Child(measuredCount_ - 1) : nullptr;
  if (stage)
    MeasureReach(*stage, false);
}

void BuildSceneFraming::MeasureReach(const GameObject& stage, bool modelOnly) {
  reach_ = 0.0f;
  bottom_ = 0.0f;
  top_ = 0.0f;
  // An upright cylinder around the turntable's axis holds the model however far it has turned.
  const glm::vec3 axis = stage.transform().Position();
  bool any = false;
  for (const auto& renderer : stage.GetComponentsInChildren<MeshRenderer>(true)) {
    if (modelOnly && !renderer->gameObject().GetComponentInParent<BrickSetArray>())
      continue;
    const Bounds b = renderer->WorldBounds();
    const glm::vec3 lo = b.Min() - axis;
    const glm::vec3 hi = b.Max() - axis;
    // The box corner farthest from the axis sets the reach: 3 along x and 4 along z give 5.
    const float dx = std::max(std::fabs(lo.x), std::fabs(hi.x));
    const float dz = std::max(std::fabs(lo.z), std::fabs(hi.z));
    reach_ = std::max(reach_, std::sqrt(dx * dx + dz * dz));
    // The first renderer sets both heights outright; starting from 0 would stretch a model that
    // begins at 0.2 down to 0.
    bottom_ = any ? std::min(bottom_, lo.y) : lo.y;
    top_ = any ? std::max(top_, hi.y) : hi.y;
    any = true;
  }
}

// Works in pixels with y growing upwards: a rectangle in `above` lowers the top to its lower edge,
// one in `below` raises the bottom to its upper edge, each less the gap.
Rect BuildSceneFraming::FreeRect() const {
  const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
  const float gap = gapShare * std::min(w, h);
  float left = gap, right = w - gap;
  float bottom = bannerShare * std::min(w, h) + gap, top = h - gap;
  const OrientationLayout* layout = orientation.Get();
  const Edges& edges = layout && layout->IsLandscape() ? landscapeEdges : portraitEdges;
  auto each = [](const std::vector<Handle<RectTransform>>& rects, auto&& use) {
    for (const auto& rect : rects)
      if (const RectTransform* r = rect.Get())
        use(r->ScreenRect());
  };
  each(edges.above, [&](const Rect& r) { top = std::min(top, r.y - gap); });
  each(edges.below, [&](const Rect& r) { bottom = std::max(bottom, r.y + r.height + gap); });
  each(edges.leftOf, [&](const Rect& r) { left = std::max(left, r.x + r.width + gap); });
  each(edges.rightOf, [&](const Rect& r) { right = std::min(right, r.x - gap); });
  // The interface may leave no room on a tiny window: the scene then keeps a strip in the middle.
  const float minimum = 0.1f * std::min(w, h);
  // Also catches edges that have crossed, so the width Fit divides by stays positive. With a
  // minimum of 108, left 600 and right 500 become 496 and 604 around the middle, 550.
  if (right - left < minimum) {
    const float mid = 0.5f * (left + right);
    left = mid - 0.5f * minimum;
    right = mid + 0.5f * minimum;
  }
  if (top - bottom < minimum) {
    const float mid = 0.5f * (top + bottom);
    bottom = mid - 0.5f * minimum;
    top = mid + 0.5f * minimum;
  }
  return {left, bottom, right - left, top - bottom};
}

BuildSceneFraming::Placement BuildSceneFraming::Clear(Placement placement) const {
  // Along the side of the tray the turntable stands on, pushed out as far as the model reaches.
  glm::vec3& at = placement.turntable;
  const glm::vec3 offset = at - tray.center;
  // The larger horizontal offset tells which side of the tray the turntable is on; 0 is x and 2 is
  // z.
  const int axis = std::fabs(offset.x) >= std::fabs(offset.z) ? 0 : 2;
  // With a tray half-width of 3, a reach of 2 and a clearance of 0.5 the distance must be 5.5: an
  // offset of -4 becomes -5.5, while one of 7 stays.
  const float needed = tray.extents[axis] + reach_ + clearance;
  if (std::fabs(offset[axis]) < needed)
    at[axis] = tray.center[axis] + (offset[axis] < 0.0f ? -needed : needed);
  return placement;
}

// Finds the nearest camera position that keeps the points inside `free` and returns the tray's
// width in pixels, by which Frame ranks placements. It leaves the camera at the layout's pose, so
// callers must place it again afterwards.
float BuildSceneFraming::Fit(const Placement& placement, const Rect& free, glm::vec3& position,
                             bool withTray) const {
  Camera* cam = camera.Get();
  const OrientationLayout* layout = orientation.Get();
  if (!cam || !layout)
    return 0.0f;
  const OrientationLayout::CameraPose& pose =
      placement.landscapePose ? layout->landscapeCamera : layout->portraitCamera;
  Transform& t = cam->transform();
  t.SetPosition(pose.position);
  t.LookAt(pose.lookAt);
  const glm::vec3 right = t.Right(), up = t.Up(), forward = t.Forward();

  std::vector<glm::vec3> points;
  const glm::vec3 lo = tray.Min(), hi = tray.Max();
  // The three bits of `corner` pick the low or high side on x, y and z, giving the eight corners
  // of the tray.
  for (int corner = 0; corner < (withTray ? 8 : 0); ++corner)
    points.push_back(
        {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z});
  const std::size_t trayPoints = points.size();
  if (!withTray && reach_ <= 0.0f && top_ <= bottom_)
    return 0.0f;  // no model measured: nothing to fit
  // Points around the bottom and top rims stand in for the cylinder that holds the model at every
  // turn.
  for (int i = 0; i < kRimPoints; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kRimPoints;
    const glm::vec3 rim = placement.turntable + reach_ * glm::vec3(std::cos(a), 0.0f, std::sin(a));
    points.push_back(rim + glm::vec3(0, bottom_, 0));
    points.push_back(rim + glm::vec3(0, top_, 0));
  }

  // The free rectangle in normalised device units.
  const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
  // Pixels become the range -1 to 1: on a screen 1000 wide, 250 maps to -0.5.
  const float l = 2.0f * free.x / w - 1.0f, r = 2.0f * (free.x + free.width) / w - 1.0f;
  const float b = 2.0f * free.y / h - 1.0f, tp = 2.0f * (free.y + free.height) / h - 1.0f;
  const float ky = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
  const float kx = ky * w / h;

  // With the direction fixed, every point's place on the screen is a ratio of terms linear in
  // the camera's position: the nearest position that keeps them all inside has a closed form.
  float a = INFINITY, bb = -INFINITY, c = INFINITY, d = -INFINITY, nearest = INFINITY;
  for (const glm::vec3& p : points) {
    const float u = glm::dot(p, right), v = glm::dot(p, up), depth = glm::dot(p, forward);
    // A point is right of the left edge when u - cu >= l * kx * (depth - cw), which gives cu <= (u
    // - l * kx * depth) + l * kx * cw. The smallest bracket over the points is the tightest limit;
    // the other three edges work alike.
    a = std::min(a, u - l * kx * depth);
    bb = std::max(bb, u - r * kx * depth);
    c = std::min(c, v - b * ky * depth);
    d = std::max(d, v - tp * ky * depth);
    nearest = std::min(nearest, depth);
  }
  // The limits leave room for cu only while cw * (r - l) * kx <= a - bb, and likewise for cv. The
  // smaller of the two bounds is the furthest forward the camera can stand.
  float cw = std::min((a - bb) / ((r - l) * kx), (c - d) / ((tp - b) * ky));
  // Keeps the nearest point at least four near-plane distances ahead, so nothing is clipped.
  cw = std::min(cw, nearest - 4.0f * cam->NearClipPlane());
  // The middle of the allowed range. On the axis that limits cw the range has shrunk to one value;
  // on the other this centres the view.
  const float cu = 0.5f * (bb + r * kx * cw + a + l * kx * cw);
  const float cv = 0.5f * (d + tp * ky * cw + c + b * ky * cw);
  position = cu * right + cv * up + cw * forward;

  float trayLo = INFINITY, trayHi = -INFINITY;
  for (std::size_t i = 0; i < trayPoints; ++i) {
    const glm::vec3& p = points[i];
    const float x = (glm::dot(p, right) - cu) / ((glm::dot(p, forward) - cw) * kx);
    trayLo = std::min(trayLo, x);
    trayHi = std::max(trayHi, x);
  }
  // The screen spans 2 units, hence the half: -0.5 to 0.5 on 1000 pixels is 500. Without the tray
  // the loop doesn't run and the result is no size; ModelView uses only the position.
  return 0.5f * (trayHi - trayLo) * w;
}

void BuildSceneFraming::SetWideFloor(bool wide) {
  wideFloor_ = wide;
  // Lays the floor again around the last turntable spot, without a new framing.
  LayFloor(turntableAt_);
}

void BuildSceneFraming::LayFloor(const glm::vec3& turntableAt) {
  turntableAt_ = turntableAt;
  float margin = floorMargin;
  if (wideFloor_ && std::isfinite(wideFloorMargin))
    margin += std::max(wideFloorMargin, 0.0f);
  // The floor covers the tray and the circle the model sweeps around the turntable, plus the
  // margin on each side.
  const glm::vec2 lo = glm::min(glm::vec2(tray.Min().x, tray.Min().z),
                                glm::vec2(turntableAt.x, turntableAt.z) - reach_) -
                       margin;
  const glm::vec2 hi = glm::max(glm::vec2(tray.Max().x, tray.Max().z),
                                glm::vec2(turntableAt.x, turntableAt.z) + reach_) +
                       margin;
  const glm::vec2 mid = 0.5f * (lo + hi);
  for (const auto& look : floorLooks) {
    GameObject* floor = look.Get();
    if (!floor || floorMeshSize.x <= 0.0f || floorMeshSize.z <= 0.0f)
      continue;
    Transform& t = floor->transform();
    t.SetPosition({mid.x, t.Position().y, mid.y});
    // Scale is wanted size over mesh size: 30 units from a mesh 10 wide gives 3. Height and
    // thickness stay as they are.
    t.SetLocalScale({(hi.x - lo.x) / floorMeshSize.x, 1.0f, (hi.y - lo.y) / floorMeshSize.z});
  }
}

void BuildSceneFraming::Frame() {
  const OrientationLayout* layout = orientation.Get();
  framedScreen_ = {Input::ScreenWidth(), Input::ScreenHeight()};
  framedLandscape_ = layout && layout->IsLandscape();
  Camera* cam = camera.Get();
  if (!cam || !layout || placements.empty())
    return;
  MeasureModel();
  const Rect free = FreeRect();
  framedFree_ = free;
  int best = 0;
  // Starts below 0 so that even a size of 0 is taken; on a tie the earlier placement stays.
  float bestSize = -1.0f;
  glm::vec3 bestPosition{0.0f};
  for (std::size_t i = 0; i < placements.size(); ++i) {
    glm::vec3 position;
    const float size = Fit(Clear(placements[i]), free, position);
    if (size > bestSize) {
      best = static_cast<int>(i);
      bestSize = size;
      bestPosition = position;
    }
  }
  const Placement chosen = Clear(placements[static_cast<std::size_t>(best)]);
  // Moving the turntable leaves the measurements valid, because they are relative to its position.
  if (GameObject* stage = turntable.Get();
      stage && stage->transform().Position() != chosen.turntable)
    stage->transform().SetPosition(chosen.turntable);
  placement_ = best;
  LayFloor(chosen.turntable);
  const OrientationLayout::CameraPose& pose =
      chosen.landscapePose ? layout->landscapeCamera : layout->portraitCamera;
  Transform& t = cam->transform();
  // Fit left the camera in the pose of the last placement tried. The direction must be set from
  // the pose's own position, before the move to the framed spot, or LookAt would turn the camera
  // away from the direction the fit assumed.
  t.SetPosition(pose.position);
  t.LookAt(pose.lookAt);
  framedPosition_ = bestPosition;
  t.SetPosition(bestPosition + offset_);
}

}  // namespace kavo

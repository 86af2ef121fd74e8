#include "shell/orientation_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"

namespace kavo {

bool OrientationLayout::Landscape() {
  return Input::ScreenWidth() > Input::ScreenHeight();
}

void OrientationLayout::Add(Handle<RectTransform> rect, const RectPlacement& portrait,
                            const RectPlacement& landscape) {
  entries.push_back({rect, portrait, landscape});
  if (landscape_)
    Place(entries.back());
}

void OrientationLayout::Place(const Entry& entry) const {
  RectTransform* rect = entry.rect.Get();
  if (!rect)
    return;
  const RectPlacement& p = IsLandscape() ? entry.landscape : entry.portrait;
  rect->Set(p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
}

void OrientationLayout::Apply(bool force) {
  const bool landscape = Landscape();
  if (!force && landscape_ == landscape)
    return;
  landscape_ = landscape;
  if (Canvas* c = canvas.Get()) {
    // Matching the reference side that lies along the window's shorter side.
    c->referenceResolution =
        landscape ? glm::vec2(kLongerSide, kShorterSide) : glm::vec2(kShorterSide, kLongerSide);
    c->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  }
  for (const Entry& entry : entries)
    Place(entry);
  if (Camera* cam = camera.Get()) {
    const CameraPose& pose = landscape ? landscapeCamera : portraitCamera;
    cam->transform().SetPosition(pose.position);
    cam->transform().LookAt(pose.lookAt);
    cam->SetFieldOfView(pose.fieldOfView);
  }
  framedChild_ = nullptr;
  framedCount_ = 0;
  FrameSubject();
}

void OrientationLayout::FrameSubject() {
  Camera* cam = camera.Get();
  GameObject* stage = subject.Get();
  if (!cam || !stage)
    return;
  const glm::ivec2 screen{Input::ScreenWidth(), Input::ScreenHeight()};
  const GameObject* first = stage->ChildCount() > 0 ? stage->Child(0) : nullptr;
  if (first == framedChild_ && stage->ChildCount() == framedCount_ && screen == framedScreen_)
    return;
  framedChild_ = first;
  framedCount_ = stage->ChildCount();
  framedScreen_ = screen;

  // The model as an upright cylinder around the stage's axis, so that turning it on the stage
  // never moves the camera: its reach from the axis and its height.
  const glm::vec3 axis = stage->transform().Position();
  float reach = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
  bool any = false;
  for (const auto& renderer : stage->GetComponentsInChildren<MeshRenderer>()) {
    const Bounds b = renderer->WorldBounds();
    const glm::vec3 lo = b.Min();
    const glm::vec3 hi = b.Max();
    const float dx = std::max(std::fabs(lo.x - axis.x), std::fabs(hi.x - axis.x));
    const float dz = std::max(std::fabs(lo.z - axis.z), std::fabs(hi.z - axis.z));
    reach = std::max(reach, std::sqrt(dx * dx + dz * dz));
    bottom = any ? std::min(bottom, lo.y) : lo.y;
    top = any ? std::max(top, hi.y) : hi.y;
    any = true;
  }
  const CameraPose& pose = IsLandscape() ? landscapeCamera : portraitCamera;
  Transform& t = cam->transform();
  t.SetPosition(pose.position);
  t.LookAt(pose.lookAt);
  if (!any)
    return;
  const float half = 0.5f * (top - bottom);
  const float radius = std::sqrt(reach * reach + half * half);
  const glm::vec3 centre{axis.x, 0.5f * (top + bottom), axis.z};

  // The frame in normalised device units (-1..1): its centre and half sizes.
  const glm::vec4 f = IsLandscape() ? landscapeFrame : portraitFrame;
  const glm::vec2 mid{f.x + f.z - 1.0f, f.y + f.w - 1.0f};
  const glm::vec2 halfSize{std::max(0.05f, f.z - f.x), std::max(0.05f, f.w - f.y)};
  const float tanHalf = std::tan(glm::radians(pose.fieldOfView) * 0.5f);
  const float aspect = cam->Aspect() > 0.0f ? cam->Aspect() : 1.0f;
  // A sphere seen at distance d spans about radius / (d tan) of the half screen's height.
  const float fit = radius / (tanHalf * std::min(halfSize.y, halfSize.x * aspect));
  const float distance = std::max(glm::length(pose.position - pose.lookAt), fit);
  // Back along the pose's direction, then sideways so the centre lands on the frame's centre.
  const glm::vec3 forward = t.Forward();
  const glm::vec3 position = centre - forward * distance -
                             t.Right() * (mid.x * tanHalf * aspect * distance) -
                             t.Up() * (mid.y * tanHalf * distance);
  t.SetPosition(position);
}

}  // namespace kavo

#include "shell/orientation_layout.h"

#include "platform/input/input.h"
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
}

}  // namespace kavo

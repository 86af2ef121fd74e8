#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_placement.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

// Keeps a screen's interface and camera fitting the window, upright or sideways. The canvas
// scales by the window's shorter side: 1080 canvas units across it, so text keeps one size in
// both orientations (a nearly square window, too short for the upright layout, takes the
// sideways one with at least 1440 units across). Rectangles that need another place when the window
// lies on its side carry both placements; the camera has a pose per orientation, so that the header
// and the buttons never cover the model. Checked every frame; applied when the orientation changes.
class OrientationLayout : public ComponentT<OrientationLayout> {
 public:
  static constexpr float kShorterSide = 1080.0f;
  static constexpr float kLongerSide = 1920.0f;
  // The sideways layout needs this many units across (4:3).
  static constexpr float kNarrowestSideways = 1440.0f;
  // Windows at least this much taller than wide take the upright layout.
  static constexpr float kUprightAspect = 1.4f;

  struct Entry {
    Handle<RectTransform> rect;
    RectPlacement portrait;
    RectPlacement landscape;
    float landscapeScale = 1.0f;  // the rectangle's scale while sideways (1 upright)
  };
  struct CameraPose {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f};
    float fieldOfView = 50.0f;
  };

  Handle<Canvas> canvas;
  Handle<Camera> camera;  // may be absent
  CameraPose portraitCamera;
  CameraPose landscapeCamera;
  std::vector<Entry> entries;
  // When set, the camera keeps its pose's direction but moves so that whatever stands under
  // this object fits the free part of the screen (fractions of the screen: left, bottom, right,
  // top), backing off from the pose for a tall model, never closer than the pose.
  Handle<GameObject> subject;
  glm::vec4 portraitFrame{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 landscapeFrame{0.0f, 0.0f, 1.0f, 1.0f};

  void OnCreate() override { Apply(); }
  void OnFrame() override {
    Apply();
    FrameSubject();
  }

  // Adds a rectangle with its two placements and puts it in the current one.
  void Add(Handle<RectTransform> rect, const RectPlacement& portrait,
           const RectPlacement& landscape, float landscapeScale = 1.0f);
  // Lays out for the window's current shape when it changed (or always when `force`).
  void Apply(bool force = false);
  // Moves the camera so the subject fits its frame (nothing without a camera or a subject).
  void FrameSubject();
  // True when the window is too short for the upright layout.
  static bool Landscape();
  bool IsLandscape() const { return landscape_.value_or(false); }

 private:
  void Place(const Entry& entry) const;
  std::optional<bool> landscape_;
  // What the camera was last fitted to: the subject's first child and child count, the screen.
  const GameObject* framedChild_ = nullptr;
  int framedCount_ = 0;
  glm::ivec2 framedScreen_{0};
};

}  // namespace kavo

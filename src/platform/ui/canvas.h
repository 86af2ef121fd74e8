#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/camera_view.h"

namespace kavo {

class VisualHash;

class RectTransform;

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn on top of everything; its world space is in screen pixels
  ScreenSpaceCamera,   // fills the view of its camera at planeDistance
  WorldSpace,          // a rectangle placed in the scene by its transform
};

// The root of a tree of interface elements. Screen canvases scale their content from the
// reference resolution to the screen, matching width and height in the proportion
// matchWidthOrHeight (0 = width, 1 = height), and are sized to the screen in canvas units.
// A canvas always carries a RectTransform (added when missing).
class Canvas : public ComponentT<Canvas> {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // A component implementing UiCamera (the camera that draws a camera canvas, and through which
  // screen points reach a world-space canvas).
  Handle<Component> worldCamera;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  // Distance in world units from the camera's near plane to a camera canvas.
  float planeDistance = 100.0f;
  // Canvases with a higher order are drawn later and hit first; overlays come after all others.
  int sortingOrder = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  // The enabled canvases on active objects, in the order they were enabled.
  static std::vector<Canvas*> Enabled();

  // Canvas units to screen pixels: 1 for world-space canvases.
  float ScaleFactor() const;
  static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);
  // The camera's view, when the canvas has a camera that can give one (not for overlays).
  std::optional<CameraView> View() const;
  // Sizes the root rectangle to the screen, places a camera canvas in front of its camera and,
  // when anything the layout depends on changed since the last time, lays out every rectangle
  // below (layout groups and fitters included).
  void Layout();
  // Lays out every rectangle below now, changed or not.
  void ForceLayout();
  RectTransform& rectTransform();
  // The outermost canvas above (or at) this one: the one whose mode and camera apply.
  Canvas& RootCanvas();
  bool IsRootCanvas() const;
  void HashVisual(VisualHash& hash) const override;

 private:
  std::uint64_t laidOut_ = 0;  // the structure version of the last layout
};

}  // namespace kavo

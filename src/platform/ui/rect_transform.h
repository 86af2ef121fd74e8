#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/rect.h"
#include "platform/ui/camera_view.h"

namespace kavo {

class Canvas;

// The rectangle of an interface element inside its parent's rectangle. Anchors are fractions of
// the parent rectangle (min = lower-left, max = upper-right); the pivot is a fraction of this
// rectangle; the anchored position is the pivot's offset from the anchor reference point and
// sizeDelta is the size beyond the anchors' span. Units are those of the canvas. Layout writes
// the pivot's position into the transform's local x and y; rotation, scale and z stay free.
// Sibling order is draw order and hit order (later siblings are on top).
class RectTransform : public ComponentT<RectTransform> {
 public:
  void OnCreate() override { ApplyLayout(); }

  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  // Sets the size in canvas units whatever the anchors (sizeDelta = size - anchors' span).
  void SetSize(glm::vec2 size);
  // All at once, one layout.
  void Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
           glm::vec2 sizeDelta);

  // This rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  // The parent's rectangle in the parent's local space; an empty one at the origin when the
  // parent has no RectTransform (a root).
  Rect ParentRect() const;
  // Where the pivot lies in the parent's local space.
  glm::vec2 PivotInParent() const;
  // Sets the anchored position so that the layout keeps the pivot where the transform's local x
  // and y put it (after code moved the transform itself, as cloning at a position does).
  void AdoptLocalPosition();
  // Writes the pivot position of this rectangle and of all rectangles below into their
  // transforms.
  void ApplyLayout();

  // World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // The screen pixels this rectangle covers, through its canvas (bounds of the corners).
  Rect ScreenRect() const;
  // The canvas whose mode applies (the outermost above), or null outside any canvas.
  Canvas* RootCanvas() const;

  // A screen point to this rectangle's local space, through the camera when one is given
  // (otherwise as an overlay canvas sees it: world space in screen pixels, looking along z).
  // False when the point's ray runs parallel to the rectangle's plane.
  bool ScreenPointToLocalPoint(glm::vec2 screen, const CameraView* camera, glm::vec2& local) const;
  // A screen point to the world point on this rectangle's plane.
  bool ScreenPointToWorldPoint(glm::vec2 screen, const CameraView* camera, glm::vec3& world) const;
  bool ContainsScreenPoint(glm::vec2 screen, const CameraView* camera) const;
  // The same through this rectangle's own canvas (its camera for camera and world canvases).
  bool ContainsScreenPoint(glm::vec2 screen) const;

 private:
  void ApplyLayoutIn(bool inRect, const Rect& parent);
  friend class LayoutGroup;  // writes the placement of the children it lays out
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
};

}  // namespace kavo

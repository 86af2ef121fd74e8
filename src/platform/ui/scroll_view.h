#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rect.h"
#include "platform/ui/listener_list.h"

namespace kavo {

class RectTransform;

// A viewport onto a larger content rectangle that the player drags up and down (vertical) and/or
// left and right (horizontal). The vertical normalised position is 1 when the top of the content
// is at the top of the viewport and 0 when its bottom is at the bottom; content no taller than
// the viewport sits at the top (position 1). The horizontal one is 0 when the content's left
// edge is at the viewport's left edge and 1 when its right edge is at the right; content no
// wider than the viewport sits at the left (position 0). Dragging stops at both ends. The
// value-changed listeners get the position along the scrolled axis (vertical when both).
class ScrollView : public ComponentT<ScrollView> {
 public:
  using ListenerId = ListenerList<float>::Id;

  Handle<RectTransform> content;
  // The visible window; this object's own rectangle when unset.
  Handle<RectTransform> viewport;
  bool vertical = true;
  bool horizontal = false;
  // Canvas units moved per wheel step.
  float scrollSensitivity = 40.0f;

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float position);
  // Moves the content by a distance in the viewport's units (positive = content moves up).
  void ScrollBy(float distance);
  // The same across (positive = content moves right).
  void ScrollHorizontallyBy(float distance);
  // Wheel steps (x to the right, y up): up shows what lies above, right what lies to the
  // right. A view that only scrolls across takes the steps down as steps right.
  void ScrollWheel(glm::vec2 steps);

  ListenerId AddListener(std::function<void(float)> listener) {
    return onValueChanged_.Add(std::move(listener));
  }
  void RemoveAllListeners() { onValueChanged_.RemoveAll(); }

  RectTransform* Viewport() const;
  // The content's bounds in the viewport's local space (empty without content).
  Rect ContentBounds() const;

 private:
  bool MoveContent(glm::vec2 delta);
  ListenerList<float> onValueChanged_;
};

}  // namespace kavo

#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rect.h"
#include "platform/ui/listener_list.h"

namespace kavo {

class RectTransform;

// A viewport onto a taller content rectangle that the player drags up and down. The vertical
// normalised position is 1 when the top of the content is at the top of the viewport and 0 when
// its bottom is at the bottom; content no taller than the viewport sits at the top (position 1).
// Dragging stops at both ends.
class ScrollView : public ComponentT<ScrollView> {
 public:
  using ListenerId = ListenerList<float>::Id;

  Handle<RectTransform> content;
  // The visible window; this object's own rectangle when unset.
  Handle<RectTransform> viewport;
  bool vertical = true;
  // Canvas units moved per wheel step.
  float scrollSensitivity = 40.0f;

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  // Moves the content by a distance in the viewport's units (positive = content moves up).
  void ScrollBy(float distance);

  ListenerId AddListener(std::function<void(float)> listener) {
    return onValueChanged_.Add(std::move(listener));
  }
  void RemoveAllListeners() { onValueChanged_.RemoveAll(); }

  RectTransform* Viewport() const;
  // The content's bounds in the viewport's local space (empty without content).
  Rect ContentBounds() const;

 private:
  bool MoveContent(float deltaY);
  ListenerList<float> onValueChanged_;
};

}  // namespace kavo

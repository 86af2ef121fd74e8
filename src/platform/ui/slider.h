#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/listener_list.h"

namespace kavo {

class RectTransform;

// A value between a minimum and a maximum, dragged along its rectangle from left (minimum) to
// right (maximum). Value-changed listeners run whenever the value changes, whether the player
// dragged it or code set it; setting the range can change the value too (it is kept inside).
//
// A slider built from its own pictures shows its value through them: the fill rectangle spans
// its parent from the left edge to the value's share of the width, and the handle rectangle is
// anchored at that share (its anchored x and width stay as authored). Both follow every change
// of the value or the range, and are set when the slider is enabled and on its first frame.
class Slider : public ComponentT<Slider> {
 public:
  using ListenerId = ListenerList<float>::Id;

  bool interactable = true;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;

  void OnEnable() override { UpdateVisuals(); }
  void OnFirstFrame() override { UpdateVisuals(); }
  // Moves the fill and the handle to the current value.
  void UpdateVisuals();

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  float Value() const { return value_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  ListenerId AddListener(std::function<void(float)> listener) {
    return onValueChanged_.Add(std::move(listener));
  }
  bool RemoveListener(ListenerId id) { return onValueChanged_.Remove(id); }
  void RemoveAllListeners() { onValueChanged_.RemoveAll(); }
  std::size_t ListenerCount() const { return onValueChanged_.Count(); }

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

 private:
  float Constrain(float v) const;
  void Apply(float v, bool notify);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  ListenerList<float> onValueChanged_;
};

}  // namespace kavo

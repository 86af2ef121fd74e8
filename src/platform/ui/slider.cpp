/*
 * Holds one number and mirrors it in the anchors of two optional rectangles. Numeric input must be
 * finite; changes of value, range or rounding then go through Apply, which constrains the value,
 * stores it, moves the pictures and last tells the listeners.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

namespace {
bool Finite(float v, const char* what) {
  if (std::isfinite(v))
    return true;
  Log::Warning(std::string("Slider: ") + what + " must be a finite number; ignored");
  return false;
}
}  // namespace

float Slider::Constrain(float v) const {
  // The limits are ordered first because the setters accept a minimum above the maximum, and
  // std::clamp needs lo <= hi.
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_)
    v = std::nearbyint(v);  // halves to the even neighbour
  return v;
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
    if (min.x != 0.0f || max.x != t)
      fill->SetAnchors({0.0f, min.y}, {t, max.y});
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    if (min.x != t || max.x != t)
      handle->SetAnchors({t, min.y}, {t, max.y});
  }
}

void Slider::Apply(float v, bool notify) {
  float next = Constrain(v);
  if (next == value_) {
    UpdateVisuals();  // a new range moves the pictures even when the value stays
    return;
  }
  // Stored before the listeners run, so a listener that reads Value() sees the new number, and one
  // that sets the same value again ends at the equality test above.
  value_ = next;
  UpdateVisuals();
  if (notify)
    onValueChanged_.Invoke(this, "Slider value changed", value_);
}

void Slider::SetMinValue(float v) {
  if (!Finite(v, "minValue") || v == minValue_)
    return;
  minValue_ = v;
  Apply(value_, true);
}
void Slider::SetMaxValue(float v) {
  if (!Finite(v, "maxValue") || v == maxValue_)
    return;
  maxValue_ = v;
  Apply(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_)
    return;
  wholeNumbers_ = whole;
  Apply(value_, true);
}
void Slider::SetValue(float v) {
  if (Finite(v, "value"))
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  if (Finite(v, "value"))
    Apply(v, false);
}

float Slider::NormalizedValue() const {
  float span = maxValue_ - minValue_;
  if (span == 0.0f)
    return 0.0f;
  // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (!Finite(t, "normalized value"))
    return;
  t = std::clamp(t, 0.0f, 1.0f);
  SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

}  // namespace kavo

/*
 * Runs one clock of unscaled time per showing, from which opacity, offset and the visual hash all
 * take the same eased share, so they settle together.
 */
#include "platform/ui/ui_fade.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_activity.h"
#include "platform/time.h"
#include "platform/visual_hash.h"

namespace kavo {
namespace {

// Clamping would let NaN through, so a non-finite length becomes the maximum; the lower bound
// keeps the division in ShareAt away from zero.
float Length(float seconds) {
  return std::isfinite(seconds) ? std::clamp(seconds, 0.01f, UiFade::kMaxSeconds)
                                : UiFade::kMaxSeconds;
}

}  // namespace

float UiFade::ShareAt(float seconds, float t) {
  if (!(t > 0.0f))
    return 0.0f;
  const float x = std::clamp(t / Length(seconds), 0.0f, 1.0f);
  return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

float UiFade::Opacity() const {
  return playing_ ? ShareAt(seconds, elapsed_) : 1.0f;
}

glm::vec2 UiFade::Offset() const {
  if (!playing_ || !std::isfinite(rise))
    return glm::vec2(0.0f);
  // Starts the full rise below and closes in: halfway the share is 0.875, so a rise of 36 leaves
  // -4.5.
  return {0.0f, -rise * (1.0f - ShareAt(seconds, elapsed_))};
}

void UiFade::Play() {
  playing_ = true;
  elapsed_ = 0.0f;
  FrameActivity::Note();
}

void UiFade::OnEnable() {
  Play();
}

void UiFade::OnDisable() {
  playing_ = false;
}

void UiFade::OnFrame() {
  if (!playing_)
    return;
  elapsed_ += Time::UnscaledDeltaTime();
  if (elapsed_ >= Length(seconds))
    playing_ = false;
  // The last step is drawn too: the frame after it compares the picture afresh.
  FrameActivity::Note();
}

void UiFade::HashVisual(VisualHash& hash) const {
  hash.Add(Opacity());
  hash.Add(Offset());
}

}  // namespace kavo

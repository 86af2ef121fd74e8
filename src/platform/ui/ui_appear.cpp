#include "platform/ui/ui_appear.h"

#include <algorithm>

#include "platform/frame_activity.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace kavo {

float UiAppear::ScaleAt(Kind kind, float scale, float seconds, float t) {
  const float length = std::clamp(seconds, 0.01f, kMaxSeconds);
  const float x = std::clamp(t / length, 0.0f, 1.0f);
  if (kind == Kind::Grow) {
    // Eases out: quick at first, settling on the full size.
    const float eased = 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
    return scale + (1.0f - scale) * eased;
  }
  // Up to the peak and back, as one smooth hump.
  const float hump = 4.0f * x * (1.0f - x);
  return 1.0f + (scale - 1.0f) * hump;
}

void UiAppear::PopOn(GameObject& object) {
  if (auto appear = object.GetComponent<UiAppear>(); appear && appear->kind == Kind::Pop)
    appear->Play();
}

void UiAppear::Play() {
  if (!HasOwner())
    return;
  if (!playing_) {
    base_ = applied_ = gameObject().transform().LocalScale();
  }
  playing_ = true;
  playingKind_ = kind;
  elapsed_ = 0.0f;
  Apply(ScaleAt(kind, scale, seconds, 0.0f));
  FrameActivity::Note();
}

void UiAppear::OnEnable() {
  if (kind == Kind::Grow)
    Play();
}

void UiAppear::OnDisable() {
  Stop();
}

void UiAppear::OnFrame() {
  if (!playing_)
    return;
  // Made as a grow and set to pop before its first frame (a builder setting its fields after
  // adding it to a shown object): nothing plays.
  if (playingKind_ != kind) {
    Stop();
    return;
  }
  elapsed_ += Time::UnscaledDeltaTime();
  if (elapsed_ >= std::clamp(seconds, 0.01f, kMaxSeconds)) {
    Stop();
    return;
  }
  Apply(ScaleAt(kind, scale, seconds, elapsed_));
  FrameActivity::Note();
}

void UiAppear::Apply(float share) {
  Transform& t = gameObject().transform();
  // Someone else set the scale meanwhile (the window turned on its side and the layout gave
  // the object its new size): that is the scale to end on.
  if (t.LocalScale() != applied_)
    base_ = t.LocalScale();
  applied_ = base_ * glm::vec3(share, share, 1.0f);
  t.SetLocalScale(applied_);
}

void UiAppear::Stop() {
  if (!playing_)
    return;
  if (HasOwner())
    Apply(1.0f);
  playing_ = false;
}

}  // namespace kavo

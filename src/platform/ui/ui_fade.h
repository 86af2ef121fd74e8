#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

// A panel that fades in and rises into place each time it is shown (a tab opened). Only its
// drawing changes: the interface writer multiplies everything below the object by `Opacity()`
// and draws it `Offset()` away, while every rectangle stays where the layout put it, so a press
// or a drag during the motion lands where the finished layout has the widget. It lasts at most a
// quarter of a second; at rest it draws the panel as it is and asks for no frames.
class UiFade : public ComponentT<UiFade> {
 public:
  static constexpr float kMaxSeconds = 0.25f;

  float seconds = 0.2f;
  // How far below its place the drawing starts, in the object's own units.
  float rise = 36.0f;

  bool Playing() const { return playing_; }
  // 1 and no offset at rest.
  float Opacity() const;
  glm::vec2 Offset() const;

  // Starts the motion from its beginning (it plays by itself each time the object is shown).
  void Play();

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void HashVisual(VisualHash& hash) const override;

  // The share of the motion done at `t` seconds into one lasting `seconds`: 0 at the start,
  // exactly 1 at the end and after, quick at first and settling.
  static float ShareAt(float seconds, float t);

 private:
  bool playing_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace kavo

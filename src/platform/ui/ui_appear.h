#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

class GameObject;

// A short scale motion on an interface object, so that what changes on screen is seen to change:
// a panel that is shown grows in from slightly smaller (`Kind::Grow`, each time it is enabled),
// a claimed cell or row pops (`Kind::Pop`, when `Play()` is called). Both last at most a quarter
// of a second and end exactly on the object's own scale; at rest the component does nothing, so
// a window that shows no change goes on sleeping.
class UiAppear : public ComponentT<UiAppear> {
 public:
  enum class Kind { Grow, Pop };

  static constexpr float kMaxSeconds = 0.25f;

  Kind kind = Kind::Grow;
  float seconds = 0.2f;
  // Grow starts at this share of the scale; Pop peaks at it halfway through.
  float scale = 0.94f;

  // Starts the motion from its beginning (a Pop on claim; Grow plays by itself when enabled).
  void Play();
  bool Playing() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  // Plays the pop of `object`'s own UiAppear, when it has one.
  static void PopOn(GameObject& object);

  // The share of the scale at `t` seconds into a motion of `kind` lasting `seconds`.
  static float ScaleAt(Kind kind, float scale, float seconds, float t);

 private:
  void Apply(float share);
  void Stop();

  bool playing_ = false;
  Kind playingKind_ = Kind::Grow;
  float elapsed_ = 0.0f;
  glm::vec3 base_{1.0f};     // the object's own scale
  glm::vec3 applied_{1.0f};  // what this set last
};

}  // namespace kavo

#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/rect.h"

namespace kavo {

class BuildCameraZoom;
class BuildSceneFraming;
class ObjectRotatorLocal;

// The moment a set is finished, while its card shows: the camera glides to the finished model
// and settles with it big in its part of the screen (the upper part of an upright window, the
// right of a wide one; the card takes the rest), confetti in the bricks' colours bursts over it,
// and the model turns slowly on its stand for a while, then slows down and stands still: once
// the moment is over nothing moves until the player does something.
class CompletionMoment : public ComponentT<CompletionMoment> {
 public:
  // The completion card: the moment begins when it shows.
  Handle<GameObject> overlay;
  Handle<BuildCameraZoom> zoom;
  Handle<BuildSceneFraming> framing;
  Handle<ObjectRotatorLocal> rotator;
  // The turntable point the model stands on.
  Handle<GameObject> model;
  std::string confettiKey = "confetti";
  // World units above the turntable point the confetti bursts from.
  float confettiHeight = 2.2f;
  float settleSeconds = 1.2f;
  // Seconds the model turns by itself, then the seconds it takes to slow down to a stop.
  float turnSeconds = 8.0f;
  float slowDownSeconds = 2.0f;
  // Share of the free part of the screen the model takes: its upper part upright, its right
  // part sideways.
  float modelShare = 0.45f;

  void OnFrame() override;

  // The part of the screen (pixels, origin lower left) the model settles in, for a free part
  // `free` of a screen of `screen` pixels.
  static Rect ModelRegion(const Rect& free, glm::vec2 screen, float share);
  bool Running() const { return started_ && !finished_; }
  bool Started() const { return started_; }

 private:
  void Begin();
  void Settle(float seconds);
  void Turn(float seconds);
  void End();

  bool started_ = false;
  bool finished_ = false;
  float time_ = 0.0f;
  float turnSpeed_ = 0.0f;
  glm::ivec2 settledScreen_{0};
};

}  // namespace kavo

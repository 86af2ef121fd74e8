#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rect.h"

namespace kavo {

class Camera;
class GameObject;
class RectTransform;

// Places the results card of a finished set where it fits the window and leaves the model in
// sight: beside the model on a wide window, under or over it on a tall one, never over the
// model's centre and never past an edge. The card keeps its design size while that fits and
// shrinks evenly where it does not.
class CompletionCardLayout : public ComponentT<CompletionCardLayout> {
 public:
  struct Placement {
    glm::vec2 center{0.0f};  // screen pixels, origin lower left
    float scale = 1.0f;
  };

  Handle<RectTransform> card;
  Handle<Camera> camera;
  // The middle of the finished model (the turntable's point).
  Handle<GameObject> model;
  // The card's size in canvas units at scale 1.
  glm::vec2 designSize{880.0f, 700.0f};
  // Shares of the window's shorter side kept free: at the top for the header (the counters stay
  // in sight while the reward counts in), at the bottom for the ad banner, round every edge,
  // and round the model's centre.
  float topShare = 0.25f;
  float bottomShare = 0.11f;
  float marginShare = 0.025f;
  float modelGapShare = 0.12f;

  void OnEnable() override;
  void OnLateFrame() override { Apply(); }
  void Apply();

  // Where a card of `cardPixels` goes on a screen of `screen` pixels with the model's centre at
  // `modelPixel`: in the largest of the four regions beside, over and under the model (each
  // without the model's centre and the gap round it), as big as fits up to scale 1.
  static Placement Place(glm::vec2 screen, glm::vec2 modelPixel, glm::vec2 cardPixels,
                         float topShare, float bottomShare, float marginShare, float modelGapShare);

 private:
  float modelRise_ = 0.0f;
};

}  // namespace kavo

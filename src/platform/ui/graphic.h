#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

class VisualHash;

class RectTransform;

// Something drawn in a canvas: a tinted picture or a text. With raycastTarget it also catches
// the pointer (and blocks what lies below it).
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // Keeps red, green and blue.
  void SetAlpha(float alpha) { color.a = alpha; }
  // The element's rectangle; null when the object has none.
  RectTransform* rectTransform() const;
  void HashVisual(VisualHash& hash) const override;
};

}  // namespace kavo

#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace kavo {

// Tints the graphic on its object with the colour of the current theme, and follows a theme
// change whenever one happens while it is shown.
class ThemedGraphic : public ComponentT<ThemedGraphic> {
 public:
  glm::vec4 lightColor{1.0f};
  glm::vec4 darkColor{1.0f};

  void OnEnable() override { Apply(); }
  void OnFrame() override;
  void Apply();

 private:
  bool appliedDark_ = false;
  bool applied_ = false;
};

}  // namespace kavo

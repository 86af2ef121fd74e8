#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class VisualHash;

class Renderer;

// Draws an outline around every renderer of its object and of its descendants while it is
// enabled; destroying or disabling it removes the outline.
class Outline : public ComponentT<Outline> {
 public:
  enum class Mode {
    OutlineAll,            // the whole outline, also where other geometry hides the object
    OutlineVisible,        // only where the object is visible
    OutlineHidden,         // only where the object is hidden
    OutlineAndSilhouette,  // the whole outline plus a filled silhouette where hidden
    SilhouetteOnly,        // just the silhouette where hidden
  };

  Mode OutlineMode() const { return mode_; }
  void SetOutlineMode(Mode mode) { mode_ = mode; }
  glm::vec4 OutlineColor() const { return color_; }
  void SetOutlineColor(const glm::vec4& color) { color_ = color; }
  // Width in pixels, kept within 0..10.
  float OutlineWidth() const { return width_; }
  void SetOutlineWidth(float width);

  // The renderers this outline marks (enabled ones on active objects of its tree).
  std::vector<Renderer*> Renderers() const;

  void HashVisual(VisualHash& hash) const override;

 private:
  Mode mode_ = Mode::OutlineAll;
  glm::vec4 color_{1.0f, 0.9215686f, 0.0156863f, 1.0f};
  float width_ = 5.0f;
};

}  // namespace kavo

#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/rect.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/text_layout.h"

namespace kavo {

class Canvas;
class GameObject;
class Image;
class InputField;
class Slider;
struct Sprite;
class World;

// Writes what the interface shows into a draw list: every enabled root canvas in the UI
// system's order (camera and world-space canvases through their camera, overlays on top in
// screen pixels), with images, plain and styled text, buttons tinted by their state, sliders,
// scroll views clipped to their viewport and input fields with their selection and a blinking
// caret; a panel that fades in (UiFade) is drawn faded and shifted, its rectangles in place. It
// follows which selectable the pointer is over and which one a press began on, so it is kept from
// one frame to the next.
class DrawListWriter {
 public:
  // How a selectable element looks; its graphics are multiplied by the state's tint.
  enum class SelectableState { Normal, Highlighted, Pressed, Disabled };
  static glm::vec4 Tint(SelectableState state);

  // The picture of a round spot with a soft edge (slider handles).
  static const std::shared_ptr<const Sprite>& RoundSpot();

  // Lays out the world's canvases and writes the frame for a screen of `width` x `height`
  // pixels into `out` (cleared first).
  void Write(World& world, int width, int height, const FontMetrics& fonts, DrawList& out);

  // Which selectable the pointer is over and which one the current press began on, from the
  // pointer of this frame.
  void UpdatePointerTargets(World& world);
  SelectableState StateOf(const GameObject& object) const;

 private:
  void WriteCanvas(Canvas& canvas);
  // `shift` moves the drawing of the object and all below it (a fading panel rising into place)
  // without moving its rectangles.
  void WriteObject(GameObject& object, const glm::vec4& inheritedTint, const glm::mat4& shift);
  void WriteImage(const Image& image, const glm::mat4& model, const Rect& rect, glm::vec4 tint);
  void WriteText(std::string_view text, const glm::mat4& model, const Rect& rect,
                 const TextLayout::Settings& settings, glm::vec4 tint, float outlineWidth,
                 glm::vec4 outlineColor);
  void WriteSlider(const Slider& slider, const glm::mat4& model, const Rect& rect, glm::vec4 tint);
  void WriteInputField(const InputField& field, const glm::mat4& model, const Rect& rect,
                       glm::vec4 tint);

  DrawList* out_ = nullptr;
  const FontMetrics* fonts_ = nullptr;
  int width_ = 0, height_ = 0;
  Handle<GameObject> hovered_;
  Handle<GameObject> pressed_;
};

}  // namespace kavo

/*
 * Records drawing as a flat sequence of commands, one appended per call, so that call order is
 * paint order. A command fills the fields its kind uses and leaves the rest at their defaults.
 * Canvas and clip commands affect those after them, so a canvas must begin before its contents and
 * each pushed clip needs a matching pop.
 */
#include "platform/ui/draw_list.h"

#include <utility>

namespace kavo {

void DrawList::BeginCanvas(const Rect& viewport, const glm::mat4& viewProjection, bool overlay,
                           bool depthTested) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Canvas;
  c.viewport = viewport;
  c.viewProjection = viewProjection;
  c.overlay = overlay;
  c.depthTested = depthTested;
}

void DrawList::AddRect(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Rect;
  c.model = model;
  c.min = min;
  c.max = max;
  c.color = color;
}

void DrawList::AddImage(const glm::mat4& model, glm::vec2 min, glm::vec2 max,
                        std::shared_ptr<const Sprite> sprite, bool sliced, glm::vec4 color) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Image;
  c.model = model;
  c.min = min;
  c.max = max;
  // The command shares ownership, so the sprite outlives its widget until the list is cleared.
  c.sprite = std::move(sprite);
  c.sliced = sliced;
  c.color = color;
}

void DrawList::AddText(const glm::mat4& model, std::string text, glm::vec2 baseline, float fontSize,
                       glm::vec4 color, bool bold, bool italic, float characterSpacing) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Text;
  c.model = model;
  c.text = std::move(text);
  c.min = baseline;
  c.max = baseline;
  c.fontSize = fontSize;
  c.color = color;
  c.bold = bold;
  c.italic = italic;
  c.characterSpacing = characterSpacing;
}

// The rectangle is stored as given; it is not intersected with outer clips here.
void DrawList::PushClip(const Rect& screen) {
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::PushClip;
  c.clip = screen;
}

void DrawList::PopClip() {
  commands_.emplace_back().kind = DrawCommand::Kind::PopClip;
}

// The pointers lead into the command vector, so adding commands or clearing the list makes them
// invalid.
std::vector<const DrawCommand*> DrawList::OfKind(DrawCommand::Kind kind) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands_)
    if (c.kind == kind)
      out.push_back(&c);
  return out;
}

// The search is case-sensitive, and an empty string matches every text run.
std::vector<const DrawCommand*> DrawList::TextsContaining(const std::string& text) const {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : commands_)
    if (c.kind == DrawCommand::Kind::Text && c.text.find(text) != std::string::npos)
      out.push_back(&c);
  return out;
}

}  // namespace kavo

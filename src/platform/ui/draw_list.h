#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/rect.h"

namespace kavo {

struct Sprite;

// What the interface draws in one frame, in the order it is drawn: written from the widget
// tree by DrawListWriter and drawn by a backend's pass, which knows nothing of widgets. Every
// command but the canvas and clip ones is placed in the element's own units through its
// `model` matrix, with y up.
struct DrawCommand {
  enum class Kind {
    Canvas,    // what follows is seen through `viewProjection` in `viewport`
    Rect,      // a plain rectangle of `color`
    Image,     // `sprite` stretched over min..max, multiplied by `color`
    Text,      // one run of text on one line: its baseline starts at `min`
    PushClip,  // what follows is drawn only inside `clip` (screen pixels) and the clips around
    PopClip,   // ends the innermost clip
  };
  Kind kind = Kind::Rect;

  // --- Canvas ---
  Rect viewport{};
  glm::mat4 viewProjection{1.0f};
  // An overlay goes over the finished scene in the window; a world-space canvas stands in the
  // scene, hidden by what lies in front of it.
  bool overlay = false;
  bool depthTested = false;

  // --- Rect, Image, Text ---
  glm::mat4 model{1.0f};
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec4 color{1.0f};
  // Image: the picture, and whether it is drawn in nine parts.
  std::shared_ptr<const Sprite> sprite;
  bool sliced = false;
  // Text: the letters, their size in the element's units and their style.
  std::string text;
  float fontSize = 0.0f;
  bool bold = false;
  bool italic = false;
  // Extra advance after each letter, in hundredths of the font size.
  float characterSpacing = 0.0f;

  // --- PushClip ---
  Rect clip{};
};

class DrawList {
 public:
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  std::size_t Size() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }
  // Keeps the storage for the next frame.
  void Clear() { commands_.clear(); }

  void BeginCanvas(const Rect& viewport, const glm::mat4& viewProjection, bool overlay,
                   bool depthTested);
  void AddRect(const glm::mat4& model, glm::vec2 min, glm::vec2 max, glm::vec4 color);
  void AddImage(const glm::mat4& model, glm::vec2 min, glm::vec2 max,
                std::shared_ptr<const Sprite> sprite, bool sliced, glm::vec4 color);
  void AddText(const glm::mat4& model, std::string text, glm::vec2 baseline, float fontSize,
               glm::vec4 color, bool bold, bool italic, float characterSpacing);
  void PushClip(const Rect& screen);
  void PopClip();

  // The commands of one kind, in order: what a test asks of a frame.
  std::vector<const DrawCommand*> OfKind(DrawCommand::Kind kind) const;
  // The text runs whose letters contain `text`.
  std::vector<const DrawCommand*> TextsContaining(const std::string& text) const;

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace kavo

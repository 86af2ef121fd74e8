#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/desktop_backend.h"
#include "platform/rect.h"

struct ImFont;

namespace kavo {

struct GuiElement;

// Draws the debug GUI that components recorded this frame (areas, rows, buttons, labels, scroll
// views) as immediate-mode windows at the recorded rectangles, and reports the player's button
// presses and scroll-wheel moves back to the GUI layout. Mouse presses over the debug GUI do not
// reach the game.
class GlImguiPass : public DesktopPass {
 public:
  GlImguiPass() = default;
  ~GlImguiPass() override;

  bool Start(SDL_Window* window) override;
  bool OnEvent(const void* sdlEvent) override;
  void Draw(World& world, int drawableWidth, int drawableHeight) override;
  // While the recorded GUI differs from the one drawn last, and for a few frames after an event
  // (hover and press states settle over frames).
  bool WantsFrames(World& world) override;
  void Stop() override;

 private:
  void DrawArea(const std::vector<GuiElement>& elements, std::size_t first, std::size_t end,
                int index);

  SDL_Window* window_ = nullptr;
  bool started_ = false;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  float pixelScale_ = 1.0f;  // drawable pixels per window coordinate
  float fontBase_ = 26.0f;   // pixel size the fonts are baked at
  // Screen rectangles (window coordinates) of visible areas drawn in the last frame.
  std::vector<Rect> solidAreas_;
  bool overItem_ = false;
  std::uint64_t drawnDigest_ = 0;
  int settleFrames_ = 0;
};

}  // namespace kavo

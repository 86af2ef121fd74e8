#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/font_atlas.h"
#include "platform/rect.h"

struct ImFont;
struct ImDrawList;
struct ImVec2;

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
  // Bakes the GUI's fonts into their atlas (on the first frame with something to show).
  void LoadFonts();
  // Uploads the fonts' atlas as one channel of coverage and frees the atlas's own copies.
  void UploadFontAtlas();
  void DrawArea(const std::vector<GuiElement>& elements, std::size_t first, std::size_t end,
                int index);
  // Size of a text at `px` as DrawText draws it (wrapped at `wrap` when above 0 and the text
  // has no emoji).
  ImVec2 TextSize(ImFont* font, float px, const std::string& text, float wrap) const;
  // Draws a text with its top-left corner at `at`. The GUI's own fonts hold the characters up
  // to U+FFFF; emoji beyond come from the interface fonts' atlas.
  void DrawText(ImDrawList* draw, ImFont* font, float px, ImVec2 at, unsigned color,
                const std::string& text, float wrap);

  SDL_Window* window_ = nullptr;
  bool started_ = false;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  float pixelScale_ = 1.0f;  // drawable pixels per window coordinate
  float fontBase_ = 40.0f;   // pixel size the fonts are baked at (drawn smaller, stays sharp)
  // Screen rectangles (window coordinates) of visible areas drawn in the last frame.
  std::vector<Rect> solidAreas_;
  bool overItem_ = false;
  std::uint64_t drawnDigest_ = 0;
  int settleFrames_ = 0;
  bool fontsLoaded_ = false;
  unsigned fontTexture_ = 0;  // the GL texture of the fonts' atlas
  FontAtlas wide_;            // characters beyond U+FFFF, in white with the coverage as alpha
};

}  // namespace kavo

#pragma once

#include <glm/glm.hpp>

namespace kavo {

// The colours of the light and the dark theme, read once from assets/scenes/theme.json and
// shared by both scenes: camera backgrounds, panels, texts, buttons, tab badges and the accent.
// What the file lacks keeps the colour given here.
struct ThemeColors {
  glm::vec4 background{0.0f};
  glm::vec4 panel{0.0f};
  glm::vec4 text{0.0f};
  glm::vec4 button{0.0f};
  glm::vec4 buttonText{0.0f};
  // The count on a tab that has something waiting: its disc, its figure and a ring around it
  // that sets it apart from the button it sits on.
  glm::vec4 badge{0.86f, 0.16f, 0.2f, 1.0f};
  glm::vec4 badgeText{1.0f};
  glm::vec4 badgeRing{1.0f};
};

class ThemePalette {
 public:
  ThemeColors light{{0.62f, 0.82f, 0.98f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 0.92f},
                    {0.16f, 0.14f, 0.22f, 1.0f},
                    {0.8f, 0.15f, 0.14f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 1.0f}};
  ThemeColors dark{{0.1f, 0.12f, 0.2f, 1.0f},
                   {0.18f, 0.2f, 0.3f, 0.94f},
                   {0.96f, 0.96f, 0.98f, 1.0f},
                   {0.98f, 0.72f, 0.1f, 1.0f},
                   {0.12f, 0.1f, 0.16f, 1.0f}};
  glm::vec4 accent{0.2f, 0.55f, 0.95f, 1.0f};

  const ThemeColors& Of(bool darkTheme) const { return darkTheme ? dark : light; }

  // The game's palette (loaded on first use; the built-in colours when the file is unusable).
  static const ThemePalette& Get();
  // Forgets the loaded palette (tests).
  static void Reset();
};

}  // namespace kavo

/*
 * Switches between full screen and window, and rewrites the caption only when a label exists and
 * the state differs from the last written.
 */
#include "shell/fullscreen_toggle.h"

#include "platform/window.h"
#include "shell/lang_text.h"

namespace kavo {

void FullscreenToggle::Toggle() {
  Window::ToggleFullscreen();
  Show();
}

void FullscreenToggle::Show() {
  const int now = Window::IsFullscreen() ? 1 : 0;
  LangText* lang = caption.Get();
  if (!lang || now == shown_)
    return;
  shown_ = now;
  lang->VariantsOfWords = now ? onTexts : offTexts;
  lang->Refresh();
}

}  // namespace kavo

/*
 * Converts the safe area from pixels to fractions of the screen and sets them as the panel's
 * anchors.
 */
#include "shell/safe_area.h"

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"

namespace kavo {

void SafeArea::OnCreate() {
  rectTransform = gameObject().GetComponent<RectTransform>();
  if (!rectTransform) {
    Log::Warning("[SafeArea] '" + gameObject().Name() + "' has no rectangle transform");
    return;
  }
  const Rect area = Input::SafeArea();
  const float width = static_cast<float>(Input::ScreenWidth());
  const float height = static_cast<float>(Input::ScreenHeight());
  if (width <= 0.0f || height <= 0.0f)
    return;  // no screen to fit to
  // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
  // (1, 0.95).
  rectTransform->SetAnchors({area.x / width, area.y / height},
                            {(area.x + area.width) / width, (area.y + area.height) / height});
}

}  // namespace kavo

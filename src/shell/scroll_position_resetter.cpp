/*
 * Waits a frame, then sets the vertical position to 1, the top, if the view still exists.
 */
#include "shell/scroll_position_resetter.h"

#include "platform/game_object.h"

namespace kavo {

Routine ScrollPositionResetter::ScrollNextFrame() {
  co_await NextFrame{};
  if (ScrollView* view = scrollRect.Get())
    view->SetVerticalNormalizedPosition(1.0f);
}

}  // namespace kavo

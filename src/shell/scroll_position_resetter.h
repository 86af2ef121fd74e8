#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/scroll_view.h"

namespace kavo {

// Scrolls its list back to the top one frame after the list is shown, every time.
class ScrollPositionResetter : public ComponentT<ScrollPositionResetter> {
 public:
  Handle<ScrollView> scrollRect;

  void OnCreate() override { scrollRect = gameObject().GetComponent<ScrollView>(); }
  void OnEnable() override { ScrollToTop(); }
  void ScrollToTop() { StartRoutine(ScrollNextFrame()); }

 private:
  Routine ScrollNextFrame();
};

}  // namespace kavo

#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

// Moves the header panel down while a banner is shown, by the banner's height (50
// density-independent points) and a margin, and back to its own place.
class HeaderPadding : public ComponentT<HeaderPadding> {
 public:
  Handle<RectTransform> HeaderPanel;
  // Vertical anchored position while a banner is shown (computed).
  float HeaderPanelBannerPadding = 0.0f;
  // Vertical anchored position without a banner.
  float HeaderPanelNoBannerPadding = 0.0f;

  void HeaderPaddingForBanners();
  void HeaderPaddingWithoutBanners();
};

}  // namespace kavo

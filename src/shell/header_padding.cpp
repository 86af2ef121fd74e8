/*
 * Sets the header panel's vertical anchored position and keeps its horizontal one; without a panel
 * nothing moves.
 */
#include "shell/header_padding.h"

#include "platform/input/input.h"

namespace kavo {

namespace {

void MoveVertically(RectTransform* panel, float y) {
  if (!panel)
    return;
  glm::vec2 position = panel->AnchoredPosition();
  position.y = y;
  panel->SetAnchoredPosition(position);
}

}  // namespace

void HeaderPadding::HeaderPaddingForBanners() {
  const float dpi = Input::Dpi();
  // 50 density-independent points; an unknown density counts them as pixels.
  const float banner = dpi > 0.0f ? dpi * 50.0f / 160.0f : 50.0f;
  // At 320 dpi the banner takes 100 pixels and the result is -120. The position is set, not added
  // to, so repeated calls do not push the panel further.
  HeaderPanelBannerPadding = -20.0f - banner;
  MoveVertically(HeaderPanel.Get(), HeaderPanelBannerPadding);
}

void HeaderPadding::HeaderPaddingWithoutBanners() {
  MoveVertically(HeaderPanel.Get(), HeaderPanelNoBannerPadding);
}

}  // namespace kavo

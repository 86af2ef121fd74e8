/*
 * Adds HeaderPadding to the header, when one is given, and creates the AdManager object with its
 * key.
 */
#include "content/ad_front_builder.h"

#include "content/game_settings.h"
#include "platform/ui/rect_transform.h"
#include "shell/ad_manager.h"
#include "shell/header_padding.h"

namespace kavo {

void AdFrontBuilder::Build(const Handle<GameObject>& header) {
  if (GameObject* panel = header.Get()) {
    auto padding = panel->AddComponent<HeaderPadding>();
    padding->HeaderPanel = panel->GetComponent<RectTransform>();
    // The header's present height is stored as its no-banner position, so Build must run after the
    // header is laid out.
    if (padding->HeaderPanel)
      padding->HeaderPanelNoBannerPadding = padding->HeaderPanel->AnchoredPosition().y;
  }
  auto object = GameObject::Create("AdManager");
  object->AddComponent<AdManager>()->appKeyAndroid = GameSettings::AdAppKey();
}

}  // namespace kavo

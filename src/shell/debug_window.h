#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/rect.h"
#include "profile/reward.h"
#include "profile/store_bundle.h"

namespace kavo {

// The developer's on-screen panel, drawn with the immediate-mode debug GUI on top of the scene:
// test coins, experience and packs, a configured reward, bundle and set, and a full reset of all
// saved data. It starts collapsed to its title bar. It has no access control of its own: the
// game places it only when it is started for debugging.
class DebugWindow : public ComponentT<DebugWindow> {
 public:
  static constexpr const char* kTitle = "DEBUG WINDOW";
  static constexpr const char* kFullReset =
      "🧨 Полный сброс (монеты, паки, Tamrelo)";
  static constexpr const char* kConfirmReset = "Да, стереть всё";
  static constexpr const char* kCancelReset = "Отмена";

  std::shared_ptr<Reward> testReward;
  std::shared_ptr<StoreBundle> testBundle;
  std::shared_ptr<KavoSet> testSet;
  std::int32_t coinsToAdd = 100;
  std::int32_t xpToAdd = 50;
  std::int32_t packsToAdd = 1;
  glm::vec2 scroll{0.0f};
  bool isCollapsed = false;
  // The game's sets, for a full reset asked for before the menu has published its catalog
  // (the panel opened in the build scene first).
  std::vector<std::shared_ptr<KavoSet>> knownSets;
  // The name of the scene's element under which the collapsed panel sits, at the left edge: the
  // scene picks one with free room below it. Without it, or while it is missing, the panel
  // sits at the left edge at mid-height.
  std::string placeUnder;

  // The collapsed panel: a small tab with the title and the toggle. Inside the window at every
  // size.
  static constexpr float kCollapsedWidth = 150.0f;
  static constexpr float kCollapsedHeight = 84.0f;

  void OnFirstFrame() override { isCollapsed = true; }
  void OnGui() override;

  void SetCollapsed(bool collapse) { isCollapsed = collapse; }
  // Asking for the full reset shows a confirmation first; only its yes runs FullReset.
  bool ConfirmingReset() const { return confirmingReset_; }
  // Every saved thing back to a first launch, then the menu scene.
  void FullReset();

 private:
  // Where the panel is drawn this pass, in interface pixels from the top-left corner.
  Rect PanelRect() const;
  void DrawContent(float width);
  void DrawResetButtons(float buttonWidth);

  bool confirmingReset_ = false;
};

}  // namespace kavo

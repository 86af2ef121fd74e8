#include "shell/debug_window.h"

#include <algorithm>
#include <string>

#include "building/brick_catalog.h"
#include "building/brick_progress_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/gui/gui_layout.h"
#include "platform/gui/gui_skin.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/render/render_stats.h"
#include "platform/ui/rect_transform.h"
#include "profile/event_saving_system.h"
#include "profile/reward_manager.h"
#include "profile/shop_manager.h"

namespace kavo {
namespace {

struct Styles {
  GuiStyle panel, button, heading;
};

// Made afresh at every pass from the skin in use.
Styles MakeStyles() {
  const GuiSkin& skin = GuiSkin::Current();
  // These are copies, so the sizes set below leave the shared skin as it is.
  Styles s{skin.window, skin.button, skin.label};
  s.panel.fontSize = 22;
  s.panel.padding = {20, 20, 20, 20};
  s.button.fontSize = 30;
  s.button.fixedHeight = 160;
  s.button.fixedWidth = 800;
  s.button.alignment = TextAnchor::MiddleCenter;
  s.button.margin = {0, 0, 15, 15};
  s.heading.fontSize = 26;
  s.heading.fontStyle = FontStyle::Bold;
  s.heading.margin = {0, 0, 20, 10};
  return s;
}

std::string Counted(const char* format, std::int32_t value) {
  std::string text = format;
  // The format must contain {0}: without it find returns npos and replace throws
  // std::out_of_range. With 100, "+ {0} монет" becomes "+ 100 монет".
  text.replace(text.find("{0}"), 3, std::to_string(value));
  return text;
}

// The progress of every set back to zero: the sets of the published catalog, or, before the
// menu has published it, the game's sets as the panel was given them.
void ResetAllProgress(const std::vector<std::shared_ptr<KavoSet>>& knownSets) {
  // Null means not yet published. A published but empty catalog is used as it is and resets no
  // set.
  const BrickCatalog::SetList* sets = BrickCatalog::SetCatalogArray();
  if (!sets) {
    Log::Warning("[DebugWindow] the menu has not published the catalog yet: the game's " +
                 std::to_string(knownSets.size()) + " sets are reset instead");
    sets = &knownSets;
  }
  for (const auto& set : *sets)
    BrickProgressManager::Reset(set, false);
}

}  // namespace

Rect DebugWindow::PanelRect() const {
  const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
  // The top of the collapsed tab: just under the scene's chosen element, else mid-height.
  float top = (h - kCollapsedHeight) / 2.0f;
  if (!placeUnder.empty()) {
    Handle<GameObject> anchor = GameObject::Find(placeUnder);
    RectTransform* rect = anchor ? anchor->GetComponent<RectTransform>().Get() : nullptr;
    if (rect) {
      const Rect screen = rect->ScreenRect();  // origin at the lower-left corner, y up
      top = h - screen.y + 8.0f;
    }
  }
  if (isCollapsed) {
    const float width = std::min(kCollapsedWidth, w);
    const float height = std::min(kCollapsedHeight, h);
    return Rect{0.0f, std::clamp(top, 0.0f, h - height), width, height};
  }
  // Opened on purpose, the panel may cover the scene, but stays inside the window.
  const float width = std::min(900.0f, w);
  const float height = std::min(900.0f, h);
  return Rect{0.0f, std::clamp(top, 0.0f, h - height), width, height};
}

void DebugWindow::OnGui() {
  const Styles styles = MakeStyles();
  const Rect area = PanelRect();
  if (isCollapsed) {
    GuiStyle tab = styles.panel;
    tab.fontSize = 16;
    tab.padding = {8, 8, 30, 8};
    GuiLayout::BeginArea(area, kTitle, tab);
    if (GuiLayout::Button("▼ Развернуть",
                          {GuiLayout::Width(area.width - 16), GuiLayout::Height(36)}))
      isCollapsed = false;
    GuiLayout::EndArea();
    return;
  }
  GuiLayout::BeginArea(area, kTitle, styles.panel);
  GuiLayout::BeginHorizontal();
  if (GuiLayout::Button("▲ Свернуть", {GuiLayout::Width(std::min(400.0f, area.width / 2)),
                                       GuiLayout::Height(40)}))
    isCollapsed = true;
  GuiLayout::FlexibleSpace();
  GuiLayout::Label("Debug Panel", styles.heading);
  GuiLayout::EndHorizontal();
  const float inner = std::max(0.0f, area.width - 20.0f);
  scroll = GuiLayout::BeginScrollView(
      scroll, {GuiLayout::Width(inner), GuiLayout::Height(std::max(0.0f, area.height - 120.0f))});
  DrawContent(inner);
  GuiLayout::EndScrollView();
  GuiLayout::EndArea();
}

void DebugWindow::DrawContent(float width) {
  Styles s = MakeStyles();
  // The buttons fit the panel of a small window.
  s.button.fixedWidth = std::min(s.button.fixedWidth, std::max(40.0f, width - 80.0f));
  // What the last frame cost the renderer, pass by pass (zero without a window).
  GuiLayout::Label("🎞️ Кадр", s.heading);
  GuiLayout::Label(RenderStats::Last().Describe());
  // The results of the updates are not shown: a refused change simply has no effect.
  GuiLayout::Label("📦 Ресурсы", s.heading);
  if (GuiLayout::Button(Counted("+ {0} монет", coinsToAdd), s.button))
    EventSavingSystem::UpdateCoins(coinsToAdd);
  if (GuiLayout::Button(Counted("+ {0} опыта", xpToAdd), s.button))
    EventSavingSystem::UpdateGamePassExperience(xpToAdd);
  if (GuiLayout::Button(Counted("+ {0} паков", packsToAdd), s.button))
    EventSavingSystem::UpdatePacks(packsToAdd);
  GuiLayout::Space(40);
  GuiLayout::Label("🎁 Награды", s.heading);
  if (GuiLayout::Button("Выдать награду (testReward)", s.button))
    RewardManager::GiveReward(testReward);
  if (GuiLayout::Button("Выдать бандл (testBundle)", s.button))
    ShopManager::GiveBundleFree(testBundle);
  if (GuiLayout::Button("Выдать сет (testSet)", s.button))
    BrickProgressManager::Unlock(testSet);
  GuiLayout::Space(40);
  GuiLayout::Label("🛠️ Сброс", s.heading);
  if (GuiLayout::Button("Обнулить таймеры", s.button))
    Log::Info("⏱️ Заглушка: Таймеры сброшены");
  if (GuiLayout::Button("Обнулить календарь", s.button))
    Log::Info("📅 Заглушка: Календарь сброшен");
  DrawResetButtons(s.button.fixedWidth);
}

void DebugWindow::DrawResetButtons(float buttonWidth) {
  Styles s = MakeStyles();
  s.button.fixedWidth = buttonWidth;
  // Everything the player has is one press away: the reset asks once more.
  if (!confirmingReset_) {
    if (GuiLayout::Button(kFullReset, s.button))
      confirmingReset_ = true;
    return;
  }
  GuiLayout::Label("Стереть профиль, прогресс всех сетов и настройки?", s.heading);
  if (GuiLayout::Button(kConfirmReset, s.button)) {
    confirmingReset_ = false;
    FullReset();
  } else if (GuiLayout::Button(kCancelReset, s.button)) {
    confirmingReset_ = false;
  }
}

// The preferences are wiped after the profile and the sets, so anything those steps write there
// goes too. Save then makes the wipe lasting, and the scene load comes last so that the scene
// starts from cleared data.
void DebugWindow::FullReset() {
  EventSavingSystem::DeleteAll();
  ResetAllProgress(knownSets);
  PreferenceStore::DeleteAll();
  PreferenceStore::Save();
  Log::Info("🔥 Все данные сброшены");
  SceneManager::LoadScene(0);
}

}  // namespace kavo

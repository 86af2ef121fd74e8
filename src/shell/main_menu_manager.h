#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "building/brick_catalog.h"
#include "building/count_text_field.h"
#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/reward_list.h"
#include "profile/set_source.h"
#include "profile/shop_catalog.h"
#include "shell/lang_text.h"

namespace kavo {

class Button;

// The menu scene's controller. Owns the collection browser: one set at a time, as its closed
// box or its assembled model, with its name, progress, build time, quality icon and the Build
// or Reset button. Next and previous walk the whole catalog: a set not unlocked yet shows as a
// dark silhouette with a lock and where to get it ("In packs", "In the shop") in place of Build.
// It also draws the menu's theme, hears which tab the tab group opened, and serves the scene
// changes and quit.
class MainMenuManager : public ComponentT<MainMenuManager> {
 public:
  Handle<BrickCatalog> catalog;
  Handle<GameObject> CollectionRotationPoint;
  Handle<GameObject> PacksRotationPoint;
  Handle<GameObject> ShopRotationPoint;
  Handle<GameObject> currentModel;
  std::shared_ptr<KavoSet> currentSet;
  Handle<Text> SetNameField;
  Handle<CountTextField> SetPiecesField;
  Handle<CountTextField> TimerTextField;
  Handle<GameObject> BuildButton;
  // < and >: pressable only while another set is there to go to.
  Handle<Button> PreviousButton;
  Handle<Button> NextButton;
  Handle<GameObject> ResetButton;
  float startRotation = -38.0f;
  Handle<GameObject> LightThemeObject;
  Handle<GameObject> DarkThemeObject;
  glm::vec4 LightThemeColor{0.0f};
  glm::vec4 DarkThemeColor{0.0f};
  Handle<Camera> mainCamera;
  Handle<GameObject> ShowBoxItem;
  Handle<GameObject> ShowSetItem;
  std::vector<std::shared_ptr<const Sprite>> QualityIcons;
  Handle<Image> CurrentQuality;

  // A locked set: its model (its box when it has none) in this one dark material, and the
  // lock with the way to get the set shown over it.
  std::shared_ptr<Material> SilhouetteMaterial;
  Handle<GameObject> LockedItem;
  Handle<LangText> HowToGetText;
  // The box-or-model switch, hidden for a locked set (its model stays a silhouette).
  Handle<GameObject> BoxModelToggle;
  // Where the sets are offered; either may be missing.
  Handle<ShopCatalog> shopCatalog;
  Handle<RewardList> packRewards;
  std::vector<std::string> inShopTexts{"In the shop"};
  std::vector<std::string> inPacksTexts{"In packs"};
  std::vector<std::string> lockedTexts{"Locked"};

  // Whether the browser shows a box or a model is the session's `shell.ShowBox`, kept for the
  // whole game.

  void OnCreate() override;
  void OnFirstFrame() override;
  // The set's name follows the interface language while the menu is shown.
  void OnEnable() override;
  void OnDisable() override;

  void ShowCurrentCollectionSetOrBox();
  void NextCollectionSet();
  void PreviousCollectionSet();
  void SwapChangeBoxInterface(bool boxLast);
  // Dims < and > when the catalog holds no other set.
  void RenderBrowseButtons();
  void ResetSet();
  void GoBuildThisSet();
  void RenderTheme();
  void RenderTab(const std::string& tab);
  void Exit();
  void LoadLevel(int index);
  static void Play(int index, const std::string& category);
  void Menu();

  // Where the shown set is offered when it is locked; None for an unlocked set.
  SetSource ShownSetSource() const;
  // The tab the way to get the shown set opens ("Shop", "Packs"), empty when there is none.
  std::string HowToGetTab() const;

  // "13%" for 1 of 8 pieces; 0% when the set has no pieces.
  static std::string PercentText(std::int32_t current, std::int32_t total);
  // "62:05" for 3725 seconds.
  static std::string TimeText(std::int32_t seconds);

  // The tab the next menu opens at instead of the collection (a finished set's next step: the
  // packs or the shop), once (the session's `shell.TabOnNextLoad`).
  static std::string TakeTabOnLoad();

 private:
  void ApplyUnlockedSets();
  void ShowCurrentCollectionSet();
  // A stored position outside the catalog moves to the first unlocked set (logged).
  void EnsureSelectionInCatalog();
  std::shared_ptr<KavoSet> SetAt(std::int32_t position) const;
  static bool IsUnlocked(const std::shared_ptr<KavoSet>& set);
  // A set the browser can stop at: one with its model component.
  static bool IsBrowsable(const std::shared_ptr<KavoSet>& set);
  // Shows a locked set as a silhouette with the lock and the way to get it.
  void ShowLocked();
  void ShowLockedItem(bool shown);
  void Place(const GameObject& prefab);
  // The shown set's progress as the log says it.
  void LogShownSet() const;
  void RenderTexts();
  void Select(std::int32_t position);
  // The number of sets and where browsing starts; false when there is nowhere to go.
  bool BrowseRange(std::int32_t& n, std::int32_t& from) const;
  // The shown set's name in the player's language.
  void RenderName();

  SubscriptionId languageSubscription_ = 0;
};

}  // namespace kavo

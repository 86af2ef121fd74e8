/*
 * Runs the menu's collection screen: it loads the profile, marks the unlocked sets and shows the
 * selected one as a model or a box with its name, progress and buttons. The selection is a
 * position in the catalog's allSets, kept in SelectedSetId; currentSet and currentModel are
 * derived from it again at each redraw. The session's ShowBox remembers whether the box or the
 * model is on show. The profile must be loaded before the unlock marks are made, and those marks
 * before a replacement selection is looked for.
 */
#include "shell/main_menu_manager.h"
#include "profile/game_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "profile/event_saving_system.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/options.h"
#include "shell/sound_ids.h"

namespace kavo {

void MainMenuManager::OnCreate() {
  EventSavingSystem::LoadAll();
  BrickCatalog* cat = catalog.Get();
  // The steps after this use the catalog without a check, so OnCreate ends here when there is
  // none.
  if (!cat) {
    Log::Error("[MainMenuManager] the menu has no catalog; the collection stays empty");
    return;
  }
  cat->InitializeStaticCatalog();
  ApplyUnlockedSets();
  EnsureSelectionInCatalog();
  ShowCurrentCollectionSet();
}

void MainMenuManager::OnFirstFrame() {
  AudioSystem::_CallMusic(MusicTracks::kMenu, GameSession::Current().options.MusicVolume, 0.0f,
                          1.0f);
  AdManager::HideBanner();
  RenderTheme();
}

// Takes a position in the list, not a set's id. An empty slot gives null just like a position out
// of range, so callers need one check for both.
std::shared_ptr<KavoSet> MainMenuManager::SetAt(std::int32_t position) const {
  const BrickCatalog* cat = catalog.Get();
  if (!cat || position < 0 || static_cast<std::size_t>(position) >= cat->allSets.size())
    return nullptr;
  return cat->allSets[static_cast<std::size_t>(position)];
}

bool MainMenuManager::IsUnlocked(const std::shared_ptr<KavoSet>& set) {
  return set && set->set && set->set->Unlocked;
}

// A locked set can be browsed to as well; only an empty slot or an entry without its inner set is
// passed over.
bool MainMenuManager::IsBrowsable(const std::shared_ptr<KavoSet>& set) {
  return set && set->set;
}

void MainMenuManager::ApplyUnlockedSets() {
  bool any = false;
  for (const auto& set : catalog->allSets) {
    if (!set || !set->set)
      continue;
    // The profile is asked by the set's id, not by its position, so the order of the catalog does
    // not matter here.
    set->set->Unlocked = EventSavingSystem::IsSetUnlocked(set->id);
    any = any || set->set->Unlocked;
  }
  // A profile without a single unlocked set is damaged; the first set stays open to play.
  if (!any && !catalog->allSets.empty() && catalog->allSets.front() &&
      catalog->allSets.front()->set) {
    Log::Warning("[MainMenuManager] the profile unlocks no set; the first set is shown unlocked");
    // Only the flag in memory changes; the profile is not written here.
    catalog->allSets.front()->set->Unlocked = true;
  }
}

// Keeps a selection that points at a set, even a locked one. Otherwise it takes the first unlocked
// set, or position 0 when none is unlocked.
void MainMenuManager::EnsureSelectionInCatalog() {
  BrickCatalog& cat = *catalog;
  if (SetAt(cat.SelectedSetId))
    return;
  std::int32_t first = 0;
  for (std::size_t i = 0; i < cat.allSets.size(); ++i) {
    if (IsUnlocked(cat.allSets[i])) {
      first = static_cast<std::int32_t>(i);
      break;
    }
  }
  Log::Warning("[MainMenuManager] the selected set " + std::to_string(cat.SelectedSetId) +
               " is not in the catalog; showing set " + std::to_string(first));
  // The catalog and the session each hold the selection, so both are changed together.
  cat.SelectedSetId = first;
  GameSession::Current().build.SelectedId = first;
}

void MainMenuManager::LogShownSet() const {
  if (currentSet)
    Log::Info("[MainMenuManager] set " + std::to_string(currentSet->id) + " '" +
              currentSet->setName + "': " + std::to_string(currentSet->currentPieces) + " of " +
              std::to_string(currentSet->totalPieces) + " bricks placed");
}

void MainMenuManager::Place(const GameObject& prefab) {
  GameObject* point = CollectionRotationPoint.Get();
  const glm::vec3 position = prefab.transform().Position();
  const glm::quat rotation = prefab.transform().Rotation();
  currentModel = GameObject::Clone(prefab, point, false);
  if (GameObject* model = currentModel.Get()) {
    // The prefab's own position and rotation become the clone's local ones, so the model keeps its
    // offset under the rotation point.
    model->transform().SetLocalPosition(position);
    model->transform().SetLocalRotation(rotation);
  }
  // Every newly placed model starts from the same angle, however far the point was turned for the
  // one before.
  if (point)
    point->transform().SetRotation(Transform::EulerToQuat({0.0f, startRotation, 0.0f}));
}

// Rounds to the nearest whole percent: 1 of 3 gives "33%" and 2 of 3 gives "67%". A total of zero
// or less is answered first, which avoids a division by zero.
std::string MainMenuManager::PercentText(std::int32_t current, std::int32_t total) {
  if (total <= 0)
    return "0%";
  const float share = static_cast<float>(current) / static_cast<float>(total) * 100.0f;
  return std::to_string(static_cast<long long>(std::round(share))) + "%";
}

// Minutes do not roll over into hours: 3725 seconds read "62:05".
std::string MainMenuManager::TimeText(std::int32_t seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
  return buffer;
}

// The set's name comes from the set itself and not from a LangText, so the menu has to redraw it
// when the language changes. A non-zero id marks a live subscription and prevents a second one.
void MainMenuManager::OnEnable() {
  if (languageSubscription_ != 0)
    return;
  Handle<MainMenuManager> self(this);
  languageSubscription_ = GameSession::Current().shell.OnLanguageChanged.Subscribe([self] {
    if (MainMenuManager* menu = self.Get())
      menu->RenderName();
  });
}

void MainMenuManager::OnDisable() {
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(languageSubscription_);
  // Back to zero, or the next OnEnable would take the menu for subscribed and return early.
  languageSubscription_ = 0;
}

void MainMenuManager::RenderName() {
  if (Text* name = SetNameField.Get(); name && currentSet)
    name->text = currentSet->DisplayName(GameSession::Current().options.Language);
}

// Needs a currentSet: only RenderName checks for null. The callers run LoadLite on the set first,
// so that the counters tell its loaded progress.
void MainMenuManager::RenderTexts() {
  RenderName();
  if (CountTextField* pieces = SetPiecesField.Get())
    pieces->RenderTexts(PercentText(currentSet->currentPieces, currentSet->totalPieces));
  if (CountTextField* timer = TimerTextField.Get())
    timer->RenderTexts(TimeText(currentSet->currentTime));
}

// Rebuilds the whole view for the selected position. The old model goes first, so nothing of the
// previous set stays on show when no set is found.
void MainMenuManager::ShowCurrentCollectionSet() {
  if (currentModel)
    GameObject::Destroy(currentModel.Get());
  currentModel = {};
  currentSet = catalog ? SetAt(catalog->SelectedSetId) : nullptr;
  if (!currentSet) {
    Log::Warning("[MainMenuManager] no set to show at this position");
    return;
  }
  const auto quality = static_cast<std::int32_t>(currentSet->quality);
  // The index is checked against the range 0 to 3 and against the icons configured; a short list
  // leaves the icon as it was.
  if (Image* icon = CurrentQuality.Get(); icon && quality >= 0 && quality <= 3 &&
                                          static_cast<std::size_t>(quality) < QualityIcons.size())
    icon->sprite = QualityIcons[static_cast<std::size_t>(quality)];
  BrickProgressManager::LoadLite(currentSet);
  LogShownSet();
  if (!IsUnlocked(currentSet)) {
    ShowLocked();
    return;
  }
  // Undoes what a locked set shown before has hidden, since all sets share the same interface
  // items.
  ShowLockedItem(false);
  // 40 of 40 bricks is complete and 39 of 40 is not; a set of 0 bricks counts as complete.
  const bool complete = currentSet->currentPieces >= currentSet->totalPieces;
  // A complete set shows its model and an unfinished one its box. A complete set without a model
  // falls back to the box.
  if (currentSet->modelPrefab && complete) {
    GameSession::Current().shell.ShowBox = false;
    Place(*currentSet->modelPrefab);
    AudioSystem::_CallSound(1);
  } else if (currentSet->boxPrefab) {
    GameSession::Current().shell.ShowBox = true;
    Place(*currentSet->boxPrefab);
    AudioSystem::_CallSound(2);
  }
  RenderTexts();
  RenderBrowseButtons();
  // Building and resetting exclude each other: an unfinished set offers the first, a complete one
  // the second.
  if (GameObject* build = BuildButton.Get())
    build->SetActive(!complete);
  if (GameObject* reset = ResetButton.Get())
    reset->SetActive(complete);
  SwapChangeBoxInterface(GameSession::Current().shell.ShowBox);
}

void MainMenuManager::ShowLockedItem(bool shown) {
  if (GameObject* item = LockedItem.Get())
    item->SetActive(shown);
  if (GameObject* toggle = BoxModelToggle.Get())
    toggle->SetActive(!shown);
  // A locked set has no progress and no time to tell: its counters give way to the lock and
  // the way to the set. Its quality stays: it tells how rare the set is in packs.
  if (CountTextField* pieces = SetPiecesField.Get())
    pieces->gameObject().SetActive(!shown);
  if (CountTextField* timer = TimerTextField.Get())
    timer->gameObject().SetActive(!shown);
}

// Expects a currentSet and an old model already destroyed, because Place overwrites the
// currentModel handle.
void MainMenuManager::ShowLocked() {
  // The model's shape tells what the set is without giving away its colours.
  const Handle<GameObject>& prefab =
      currentSet->modelPrefab ? currentSet->modelPrefab : currentSet->boxPrefab;
  if (prefab) {
    // True only when the box stands in for a missing model.
    GameSession::Current().shell.ShowBox = !currentSet->modelPrefab;
    Place(*prefab);
    // Every material slot gets the silhouette: a renderer with three materials gets it three
    // times, and one with none still gets it once.
    if (GameObject* model = currentModel.Get(); model && SilhouetteMaterial)
      for (const auto& renderer : model->GetComponentsInChildren<MeshRenderer>(true))
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(
            std::max<std::size_t>(renderer->SharedMaterials().size(), 1), SilhouetteMaterial));
    AudioSystem::_CallSound(GameSession::Current().shell.ShowBox ? 2 : 1);
  }
  // Called for the name; the counters it fills as well are hidden by ShowLockedItem below.
  RenderTexts();
  RenderBrowseButtons();
  if (GameObject* build = BuildButton.Get())
    build->SetActive(false);
  if (GameObject* reset = ResetButton.Get())
    reset->SetActive(false);
  ShowLockedItem(true);
  if (LangText* how = HowToGetText.Get()) {
    const SetSource source = ShownSetSource();
    how->VariantsOfWords = source == SetSource::Shop    ? inShopTexts
                           : source == SetSource::Packs ? inPacksTexts
                                                        : lockedTexts;
    // LangText redraws by itself only on creation, on enabling or at a language change, so new
    // variants need this call.
    how->Refresh();
  }
  SwapChangeBoxInterface(GameSession::Current().shell.ShowBox);
}

// None stands for no set on show and for one already unlocked, as neither needs a way to get it.
SetSource MainMenuManager::ShownSetSource() const {
  if (!currentSet || IsUnlocked(currentSet))
    return SetSource::None;
  return SetSources::Of(*currentSet, shopCatalog.Get(), packRewards.Get());
}

// An empty name means there is no tab to lead the player to.
std::string MainMenuManager::HowToGetTab() const {
  switch (ShownSetSource()) {
    case SetSource::Shop:
      return "Shop";
    case SetSource::Packs:
      return "Packs";
    case SetSource::None:
      break;
  }
  return {};
}

// Swaps the box for the model or back, with ShowBox telling which one is on show now. Progress
// plays no part in the choice, so the model of an unfinished set can be looked at too. The build,
// reset and browse buttons stay as they are for an unlocked set.
void MainMenuManager::ShowCurrentCollectionSetOrBox() {
  if (currentModel)
    GameObject::Destroy(currentModel.Get());
  currentModel = {};
  currentSet = catalog ? SetAt(catalog->SelectedSetId) : nullptr;
  if (!currentSet)
    return;
  if (!IsUnlocked(currentSet)) {
    // A locked set stays a silhouette: its model is not given away.
    BrickProgressManager::LoadLite(currentSet);
    ShowLocked();
    return;
  }
  BrickProgressManager::LoadLite(currentSet);
  LogShownSet();
  if (GameSession::Current().shell.ShowBox && currentSet->modelPrefab) {
    GameSession::Current().shell.ShowBox = false;
    Place(*currentSet->modelPrefab);
    AudioSystem::_CallSound(1);
  } else if (!GameSession::Current().shell.ShowBox && currentSet->modelPrefab &&
             currentSet->boxPrefab) {
    GameSession::Current().shell.ShowBox = true;
    Place(*currentSet->boxPrefab);
    AudioSystem::_CallSound(2);
  }
  RenderTexts();
  SwapChangeBoxInterface(GameSession::Current().shell.ShowBox);
}

// The position is stored before the redraw, because ShowCurrentCollectionSet reads it from the
// catalog. Both callers pass only positions that IsBrowsable has accepted.
void MainMenuManager::Select(std::int32_t position) {
  catalog->SelectedSetId = position;
  catalog->SaveSelectedId();
  ShowCurrentCollectionSet();
}

// Gives the size of the catalog and the position to count from. False means there is no catalog or
// fewer than two entries, so there is nowhere to go.
bool MainMenuManager::BrowseRange(std::int32_t& n, std::int32_t& from) const {
  if (!catalog)
    return false;
  n = static_cast<std::int32_t>(catalog->allSets.size());
  // A position outside the catalog counts from the first set.
  from = SetAt(catalog->SelectedSetId) ? catalog->SelectedSetId : 0;
  return n >= 2;
}

void MainMenuManager::NextCollectionSet() {
  Log::Info("NextSet called");
  std::int32_t n = 0, from = 0;
  if (!BrowseRange(n, from))
    return;
  // Tries every other position once and wraps at the end: with 5 sets and a start at 3 the order
  // is 4, 0, 1, 2.
  for (std::int32_t k = 1; k <= n - 1; ++k) {
    const std::int32_t i = (from + k) % n;
    const auto& candidate = catalog->allSets[static_cast<std::size_t>(i)];
    const std::string name = candidate ? candidate->setName : "";
    const std::string unlocked =
        candidate && candidate->set ? (candidate->set->Unlocked ? "True" : "False") : "";
    Log::Info("Checking index " + std::to_string(i) + " - " + name + ", unlocked: " + unlocked);
    if (IsBrowsable(candidate)) {
      Select(i);
      Log::Info("Set switched!");
      return;
    }
  }
}

void MainMenuManager::PreviousCollectionSet() {
  std::int32_t n = 0, from = 0;
  if (!BrowseRange(n, from))
    return;
  // Goes backwards by adding less each time, which keeps the sum from going negative before the
  // remainder: with 5 sets and a start at 1 the order is 0, 4, 3, 2.
  for (std::int32_t k = n - 1; k >= 1; --k) {
    const std::int32_t i = (from + k) % n;
    if (IsBrowsable(catalog->allSets[static_cast<std::size_t>(i)])) {
      Select(i);
      return;
    }
  }
}

// Browsing wraps around, so both buttons share one state: usable when at least one other position
// can be browsed to.
void MainMenuManager::RenderBrowseButtons() {
  bool elsewhere = false;
  if (catalog)
    for (std::size_t i = 0; i < catalog->allSets.size() && !elsewhere; ++i)
      elsewhere = static_cast<std::int32_t>(i) != catalog->SelectedSetId &&
                  IsBrowsable(catalog->allSets[i]);
  for (Button* button : {PreviousButton.Get(), NextButton.Get()})
    if (button)
      button->interactable = elsewhere;
}

// The last sibling is drawn over the other, so the order alone decides which item is seen; neither
// is switched off.
void MainMenuManager::SwapChangeBoxInterface(bool boxLast) {
  GameObject* box = ShowBoxItem.Get();
  GameObject* model = ShowSetItem.Get();
  if (!box || !model)
    return;
  (boxLast ? box : model)->SetAsLastSibling();
}

void MainMenuManager::ResetSet() {
  if (!currentSet)
    return;
  BrickProgressManager::Reset(currentSet, false);
  BrickProgressManager::Save(currentSet, 0, 0);
  // Comes after the save, because the redraw loads the set's progress again and then decides
  // between box and model.
  ShowCurrentCollectionSet();
}

void MainMenuManager::GoBuildThisSet() {
  if (!currentSet) {
    Log::Warning("[MainMenuManager] no set is shown; nothing to build");
    return;
  }
  // The build button is hidden for a locked set; this check also holds for calls that do not come
  // from it.
  if (!IsUnlocked(currentSet)) {
    Log::Warning("[MainMenuManager] set " + std::to_string(currentSet->id) +
                 " is locked; it is not built");
    return;
  }
  // Put into the session before the scene change is asked for, so that the chosen set is there for
  // the next scene.
  GameSession::Current().build.SelectedSet = currentSet;
  SceneManager::LoadScene(1);
}

void MainMenuManager::RenderTheme() {
  // The colours set on the menu are copied to the session first, because the camera's background
  // below is read from there.
  GameSession::Current().options.DarkThemeColor = DarkThemeColor;
  GameSession::Current().options.LightThemeColor = LightThemeColor;
  const bool dark = GameSession::Current().options.DarkTheme;
  if (GameObject* on = (dark ? DarkThemeObject : LightThemeObject).Get())
    on->SetActive(true);
  if (GameObject* off = (dark ? LightThemeObject : DarkThemeObject).Get())
    off->SetActive(false);
  if (Camera* camera = mainCamera.Get())
    camera->SetBackgroundColor(dark ? GameSession::Current().options.DarkThemeColor
                                    : GameSession::Current().options.LightThemeColor);
}

// Coming back to the collection redraws the theme and the set, so a theme changed meanwhile takes
// effect. Other names than these two do nothing.
void MainMenuManager::RenderTab(const std::string& tab) {
  if (tab == "Collection") {
    RenderTheme();
    ShowCurrentCollectionSet();
  } else if (tab == "Packs") {
    AudioSystem::_CallSound(2);
  }
}

void MainMenuManager::Exit() {
  Engine::Quit();
}
void MainMenuManager::LoadLevel(int index) {
  SceneManager::LoadScene(index);
}
// Both arguments are ignored: it opens the same scene as GoBuildThisSet, but chooses no set.
void MainMenuManager::Play(int, const std::string&) {
  SceneManager::LoadScene(1);
}
void MainMenuManager::Menu() {
  SceneManager::LoadScene(0);
}

// The request counts for one load only. Since next refers to the session's own string, the name is
// copied out before the string is cleared.
std::string MainMenuManager::TakeTabOnLoad() {
  std::string& next = GameSession::Current().shell.TabOnNextLoad;
  std::string tab = next.empty() ? "Collection" : next;
  next.clear();
  return tab;
}

}  // namespace kavo

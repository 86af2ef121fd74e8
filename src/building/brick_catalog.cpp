/*
 * Publishes the component's sets to the session and carries the selected id between the preference
 * store and the session. The lookups are static and read only the session's list, so they find
 * nothing until InitializeStaticCatalog has run.
 */
#include "building/brick_catalog.h"
#include "profile/game_session.h"

#include "platform/preference_store.h"

namespace kavo {

void BrickCatalog::InitializeStaticCatalog() {
  // Copies the list but shares the set objects: a set added to allSets later stays unseen until
  // the next publish, while a change inside a set shows at once.
  GameSession::Current().build.catalog = allSets;
  LoadSelectedId();
}

void BrickCatalog::LoadSelectedId() {
  SelectedSetId = PreferenceStore::GetInt(SelectedSetKey, 0);
  GameSession::Current().build.SelectedId = SelectedSetId;
}

void BrickCatalog::SaveSelectedId() {
  PreferenceStore::SetInt(SelectedSetKey, SelectedSetId);
  PreferenceStore::Save();
  GameSession::Current().build.SelectedId = SelectedSetId;
}

void BrickCatalog::ResetSelectedId() {
  GameSession::Current().build.SelectedId = 0;
  PreferenceStore::SetInt(SelectedSetKey, 0);
  PreferenceStore::Save();
}

std::shared_ptr<KavoSet> BrickCatalog::GetById(std::int32_t id) {
  if (!GameSession::Current().build.catalog)
    return nullptr;
  // Matches on the id field, not the position, and passes over null slots.
  for (const auto& set : *GameSession::Current().build.catalog)
    if (set && set->id == id)
      return set;
  return nullptr;
}

BrickCatalog::SetList BrickCatalog::GetByCategory(KavoCategory category) {
  SetList out;
  if (GameSession::Current().build.catalog)
    for (const auto& set : *GameSession::Current().build.catalog)
      if (set && set->category == category)
        out.push_back(set);
  return out;
}

BrickCatalog::SetList BrickCatalog::GetByQuality(KavoQuality quality) {
  SetList out;
  if (GameSession::Current().build.catalog)
    for (const auto& set : *GameSession::Current().build.catalog)
      if (set && set->quality == quality)
        out.push_back(set);
  return out;
}

const BrickCatalog::SetList* BrickCatalog::SetCatalogArray() {
  const auto& catalog = GameSession::Current().build.catalog;
  // Points into the session's own list, so publishing again changes what an earlier caller sees.
  return catalog ? &*catalog : nullptr;
}

}  // namespace kavo

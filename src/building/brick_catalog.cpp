/*
 * Publishes the set list in static storage, so lookups need no live component, and carries the
 * selected id between the preference store, the component and a static copy.
 */
#include "building/brick_catalog.h"

#include "platform/preference_store.h"

namespace kavo {

void BrickCatalog::InitializeStaticCatalog() {
  // Copies the list but shares the sets: a set added to allSets later stays unseen until the next
  // call.
  catalog_ = allSets;
  LoadSelectedId();
}

void BrickCatalog::LoadSelectedId() {
  SelectedSetId = PreferenceStore::GetInt(SelectedSetKey, 0);
  SelectedId = SelectedSetId;
}

void BrickCatalog::SaveSelectedId() {
  PreferenceStore::SetInt(SelectedSetKey, SelectedSetId);
  PreferenceStore::Save();
  SelectedId = SelectedSetId;
}

void BrickCatalog::ResetSelectedId() {
  // A live catalog that calls SaveSelectedId afterwards writes its old id back.
  SelectedId = 0;
  PreferenceStore::SetInt(SelectedSetKey, 0);
  PreferenceStore::Save();
}

std::shared_ptr<KavoSet> BrickCatalog::GetById(std::int32_t id) {
  if (!catalog_)
    return nullptr;
  for (const auto& set : *catalog_)
    if (set && set->id == id)
      return set;
  return nullptr;
}

BrickCatalog::SetList BrickCatalog::GetByCategory(KavoCategory category) {
  SetList out;
  if (catalog_)
    for (const auto& set : *catalog_)
      if (set && set->category == category)
        out.push_back(set);
  return out;
}

BrickCatalog::SetList BrickCatalog::GetByQuality(KavoQuality quality) {
  SetList out;
  if (catalog_)
    for (const auto& set : *catalog_)
      if (set && set->quality == quality)
        out.push_back(set);
  return out;
}

void BrickCatalog::ResetStaticState() {
  catalog_.reset();
  // The stored id is kept, so the next LoadSelectedId restores the selection.
  SelectedId = 0;
}

}  // namespace kavo

/*
 * Keeps a set's piece count and times in the preference store, under keys built from its id.
 * Saving, loading and resetting each look up the BrickSetArray on the model template first, so the
 * handle is fresh. Loading also copies the unlock state from the profile to that component.
 */
#include "building/kavo_set.h"

#include <cmath>
#include <limits>

#include "building/brick_set_array.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"

namespace kavo {
namespace {

// A stored float of whole seconds back as an integer; a value that no integer holds reads as 0.
std::int32_t WholeSeconds(float value) {
  // The largest 32-bit integer becomes 2147483648 as a float, one more than fits, so the upper
  // test must refuse equality. Casting a value out of range would be undefined.
  if (!std::isfinite(value) ||
      value < static_cast<float>(std::numeric_limits<std::int32_t>::min()) ||
      value >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace

const std::string& KavoSet::DisplayName(int language) const {
  // A language out of range and an empty translation both fall back to setName.
  if (language < 0 || language >= static_cast<int>(displayName.size()) ||
      displayName[static_cast<std::size_t>(language)].empty())
    return setName;
  return displayName[static_cast<std::size_t>(language)];
}

void KavoSet::FindThisSet() {
  GameObject* root = modelPrefab.Get();
  set = root ? root->GetComponent<BrickSetArray>() : Handle<BrickSetArray>();
}

std::string KavoSet::PiecesKey() const {
  // Set 7 gets "KavoSet_7_CurrentPieces"; changing the wording or an id would orphan saved
  // progress.
  return "KavoSet_" + std::to_string(id) + "_CurrentPieces";
}
std::string KavoSet::CurrentTimeKey() const {
  return "KavoSet_" + std::to_string(id) + "_CurrentTime";
}
std::string KavoSet::BestTimeKey() const {
  return "KavoSet_" + std::to_string(id) + "_BestTime";
}

void KavoSet::SyncUnlocked() {
  if (BrickSetArray* component = set.Get())
    component->Unlocked = EventSavingSystem::IsSetUnlocked(id);
  else
    Log::Error("KavoSet '" + setName + "': the model template has no BrickSetArray");
}

void KavoSet::SaveProgress() {
  FindThisSet();
  PreferenceStore::SetInt(PiecesKey(), currentPieces);
  PreferenceStore::SetFloat(CurrentTimeKey(), static_cast<float>(currentTime));
  PreferenceStore::SetFloat(BestTimeKey(), static_cast<float>(bestTime));
  EventSavingSystem::SaveAll();
  PreferenceStore::Save();
}

void KavoSet::LoadProgress() {
  FindThisSet();
  currentPieces = PreferenceStore::GetInt(PiecesKey(), 0);
  currentTime = WholeSeconds(PreferenceStore::GetFloat(CurrentTimeKey(), 0.0f));
  bestTime = WholeSeconds(PreferenceStore::GetFloat(BestTimeKey(), 0.0f));
  // Needs the handle that FindThisSet set above.
  SyncUnlocked();
}

// Clears the counts in memory and in the store alike; the unlock state is left as it is.
void KavoSet::ResetProgress() {
  FindThisSet();
  currentTime = 0;
  bestTime = 0;
  currentPieces = 0;
  PreferenceStore::DeleteKey(PiecesKey());
  PreferenceStore::DeleteKey(CurrentTimeKey());
  PreferenceStore::DeleteKey(BestTimeKey());
}

}  // namespace kavo

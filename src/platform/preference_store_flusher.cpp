/*
 * Saves changed preferences with a wait measured from the first frame that sees unsaved changes;
 * further changes do not restart it.
 */
#include "platform/preference_store_flusher.h"

#include "platform/preference_store.h"
#include "platform/time.h"

namespace kavo {

void PreferenceStoreFlusher::Flush() {
  // Cleared before saving, so if changes are still unsaved afterwards, the next frame starts a new
  // wait.
  pendingSince_.reset();
  if (PreferenceStore::IsOpen() && PreferenceStore::HasUnsavedChanges())
    PreferenceStore::Save();
}

void PreferenceStoreFlusher::OnFrameEnd() {
  if (!PreferenceStore::IsOpen() || !PreferenceStore::HasUnsavedChanges()) {
    pendingSince_.reset();
    return;
  }
  const double now = Time::RealTimeSinceStartExact();
  if (!pendingSince_) {
    pendingSince_ = now;
    return;
  }
  if (now - *pendingSince_ >= kFlushDelaySeconds)
    Flush();
}

void PreferenceStoreFlusher::OnSceneUnloading() {
  Flush();
}

}  // namespace kavo

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "building/kavo_set.h"
#include "platform/serial/progress_record.h"

namespace kavo {

// What one set's progress file holds, member for member:
// {"id":"7","currentPieces":12,"currentTime":95,"bestTime":0,"currentPieceIndex":12,"currentSpawnIndex":20}
using BrickSetSaveData = serial::ProgressRecord;

// The per-set progress files: "BrickSaves/{id}.json" in the persistent data folder. Every
// write replaces the file atomically, so a crash never leaves half a file.
class BrickProgressManager {
 public:
  static void Save(const std::shared_ptr<KavoSet>& set, std::int32_t currentPieceIndex,
                   std::int32_t currentSpawnIndex);
  // Both indexes are set to the saved piece index (0 when nothing was loaded).
  static bool Load(const std::shared_ptr<KavoSet>& set, std::int32_t& currentPieceIndex,
                   std::int32_t& currentSpawnIndex);
  // As Load, without the indexes.
  static bool LoadLite(const std::shared_ptr<KavoSet>& set);
  // Deletes the file, zeroes the set's progress and writes a file of zeros. ResetUnlock has no
  // effect: a reset never changes whether a set is unlocked.
  static void Reset(const std::shared_ptr<KavoSet>& set, bool ResetUnlock);
  // Writes the file (keeping the progress of an existing one), marks the set unlocked on its
  // template component and saves the profile.
  static void Unlock(const std::shared_ptr<KavoSet>& set);

 private:
  static std::string FolderPath();
  static std::string GetPath(const std::string& id);
  // Reads the set's file. Returns the record when there is a readable one; a file that cannot
  // be read as a record is logged and kept aside, and counts as no file.
  static std::optional<BrickSetSaveData> ReadFile(const std::string& path);
  static bool WriteFile(const std::string& path, const BrickSetSaveData& data, const KavoSet& set);
  // Writes the record kept for the file; it is dropped once written, kept (and retried) if not.
  static bool WriteUnsaved(const std::string& path);
  // Records that could not be written yet, by file.
  static std::map<std::string, BrickSetSaveData>& Unsaved();
  static bool LoadFields(const std::shared_ptr<KavoSet>& set, BrickSetSaveData& data);
  static void SyncUnlocked(KavoSet& set, bool unlocked);
  // Bricks of the set's model, the upper bound of its counts and indexes.
  static std::int32_t BrickCount(const KavoSet& set);
  static void BringIntoRange(const KavoSet& set, BrickSetSaveData& data, const std::string& path);
};

}  // namespace kavo

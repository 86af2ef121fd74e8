/*
 * Keeps one JSON record per set on disk and carries its values to and from the KavoSet and the
 * caller's indexes. Loads go through LoadFields, which checks the id and clamps the numbers before
 * the set changes. Writes first park the record in Unsaved and then try the disk, so after a
 * failed write ReadFile can still return the newest progress from memory. The unlocked flag is not
 * part of this flow: loads and resets copy it from the profile.
 */
#include "building/brick_progress_manager.h"
#include "profile/game_session.h"

#include <algorithm>
#include <limits>
#include <span>

#include "building/brick_catalog.h"
#include "building/brick_set_array.h"
#include "platform/application.h"
#include "platform/damaged_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "profile/event_saving_system.h"

namespace kavo {

std::string BrickProgressManager::FolderPath() {
  return Files::Combine(Application::PersistentDataPath(), "BrickSaves");
}

std::string BrickProgressManager::GetPath(const std::string& id) {
  const std::string folder = FolderPath();
  // In memory only nothing is written, and the folder is not tried at every brick.
  if (!PendingSaves::MemoryOnly() && !Files::DirectoryExists(folder))
    Files::CreateDirectory(folder);
  return Files::Combine(folder, id + ".json");
}

// The map is created on the first call and shared by reference, keyed by the full path that
// GetPath returns.
std::map<std::string, BrickSetSaveData>& BrickProgressManager::Unsaved() {
  static std::map<std::string, BrickSetSaveData> unsaved;
  return unsaved;
}

std::optional<BrickSetSaveData> BrickProgressManager::ReadFile(const std::string& path) {
  // Progress that could not be written yet is the truth, not the older file.
  if (PendingSaves::IsPending(path))
    if (auto it = Unsaved().find(path); it != Unsaved().end())
      return it->second;
  if (!Files::Exists(path))
    return std::nullopt;
  std::string text;
  std::string problem;
  if (!Files::ReadAllText(path, text, problem)) {
    // Not read is not damaged: the file stays, and the set plays from memory.
    DamagedFile::KeepUnread(path, problem);
    return std::nullopt;
  }
  BrickSetSaveData data;  // a missing "id" stays empty and matches no set
  if (BrickSetSaveData::FromJson(text, data, problem))
    return data;
  Log::Error("❌ Файл прогресса повреждён (" + problem + "): " + path);
  // The span only borrows the local text, so it is valid no longer than this call.
  DamagedFile::KeepAside(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return std::nullopt;
}

bool BrickProgressManager::WriteFile(const std::string& path, const BrickSetSaveData& data,
                                     const KavoSet& set) {
  // Stored before the attempt because WriteUnsaved takes only a path and looks the record up here.
  // A newer save for the same path replaces the older one, so a retry writes the latest values.
  Unsaved()[path] = data;
  const bool written = WriteUnsaved(path);
  if (!written && !PendingSaves::MemoryOnly())
    Log::Error("❌ Не удалось записать прогресс набора: " + set.setName);
  return written;
}

// Also serves as the retry callback. With no record left for the path there is nothing to do,
// which counts as success.
bool BrickProgressManager::WriteUnsaved(const std::string& path) {
  auto it = Unsaved().find(path);
  if (it == Unsaved().end())
    return true;
  // In memory-only mode the disk is not touched and the record stays in the map.
  const bool written =
      !PendingSaves::MemoryOnly() && Files::WriteAllText(path, it->second.ToJson());
  if (written)
    Unsaved().erase(it);
  // The callback owns a copy of the path, since the caller's string may be gone by the time it
  // runs. It looks the record up again, because the iterator is invalid after the erase.
  PendingSaves::Report(path, written, [path] { return WriteUnsaved(path); });
  return written;
}

// The result is at least 1, so it is a valid upper bound for the clamp. When neither source knows
// the count, the largest int32 is returned and only negative values get corrected.
std::int32_t BrickProgressManager::BrickCount(const KavoSet& set) {
  if (set.totalPieces > 0)
    return set.totalPieces;
  // BrickArr describes the selected set only, so its size is used just when this very object is
  // selected.
  if (GameSession::Current().build.selectedSet.get() == &set &&
      !GameSession::Current().build.BrickArr.empty())
    return static_cast<std::int32_t>(std::min<std::size_t>(
        GameSession::Current().build.BrickArr.size(), std::numeric_limits<std::int32_t>::max()));
  return std::numeric_limits<std::int32_t>::max();
}

void BrickProgressManager::BringIntoRange(const KavoSet& set, BrickSetSaveData& data,
                                          const std::string& path) {
  // A damaged or hand-edited file must not leave the set stuck: counts and indexes go back
  // into 0 to the number of bricks, times to 0 or more. The next save writes the mended values.
  const std::int32_t bricks = BrickCount(set);
  std::string mended;
  // With 40 bricks, a currentPieces of 55 becomes 40 and adds "currentPieces 55 -> 40" to the
  // message, while -3 becomes 0.
  auto fit = [&mended](const char* name, std::int32_t& value, std::int32_t high) {
    const std::int32_t fitted = std::clamp<std::int32_t>(value, 0, high);
    if (fitted == value)
      return;
    mended += std::string(mended.empty() ? "" : ", ") + name + " " + std::to_string(value) +
              " -> " + std::to_string(fitted);
    value = fitted;
  };
  const std::int32_t anyTime = std::numeric_limits<std::int32_t>::max();
  fit("currentPieces", data.currentPieces, bricks);
  fit("currentTime", data.currentTime, anyTime);
  fit("bestTime", data.bestTime, anyTime);
  fit("currentPieceIndex", data.currentPieceIndex, bricks);
  fit("currentSpawnIndex", data.currentSpawnIndex, bricks);
  if (!mended.empty())
    Log::Warning("Progress file " + path + " held values outside their range: " + mended);
}

void BrickProgressManager::SyncUnlocked(KavoSet& set, bool unlocked) {
  if (!set.set)
    set.FindThisSet();
  // Tested again because the lookup above may leave the handle empty.
  if (BrickSetArray* component = set.set.Get())
    component->Unlocked = unlocked;
  else
    Log::Error("KavoSet '" + set.setName + "': the model template has no BrickSetArray");
}

// The times are taken from the set, so they must be up to date before the call; the set itself is
// not changed.
void BrickProgressManager::Save(const std::shared_ptr<KavoSet>& set, std::int32_t currentPieceIndex,
                                std::int32_t currentSpawnIndex) {
  if (!set) {
    Log::Error("❌ Невозможно сохранить: KavoSet.id пуст");
    return;
  }
  const std::string id = std::to_string(set->id);
  BrickSetSaveData data;
  data.id = id;
  data.currentPieces = currentPieceIndex;
  data.currentTime = set->currentTime;
  data.bestTime = set->bestTime;
  data.currentPieceIndex = currentPieceIndex;
  data.currentSpawnIndex = currentSpawnIndex;
  if (WriteFile(GetPath(id), data, *set))
    Log::Info("✅ Прогресс сохранён: " + set->setName);
}

// The set must not be null; both callers check it first. On failure neither the set nor data is
// changed.
bool BrickProgressManager::LoadFields(const std::shared_ptr<KavoSet>& set, BrickSetSaveData& data) {
  const std::string id = std::to_string(set->id);
  std::optional<BrickSetSaveData> read = ReadFile(GetPath(id));
  if (!read) {
    Log::Info("📭 Сохранение отсутствует для набора: " + set->setName);
    return false;
  }
  if (read->id != id) {
    Log::Error("❌ ID в сохранении не совпадает с текущим набором");
    return false;
  }
  BringIntoRange(*set, *read, GetPath(id));
  SyncUnlocked(*set, EventSavingSystem::IsSetUnlocked(set->id));
  set->currentPieces = read->currentPieces;
  set->currentTime = read->currentTime;
  set->bestTime = read->bestTime;
  data = *read;
  return true;
}

bool BrickProgressManager::Load(const std::shared_ptr<KavoSet>& set,
                                std::int32_t& currentPieceIndex, std::int32_t& currentSpawnIndex) {
  // Zeroed first, so every failing path leaves both indexes at 0.
  currentPieceIndex = 0;
  currentSpawnIndex = 0;
  if (!set) {
    Log::Error("❌ Невозможно загрузить: KavoSet.id пуст");
    return false;
  }
  BrickSetSaveData data;
  if (!LoadFields(set, data))
    return false;
  // Scattering starts again with the copy of the next brick to place.
  currentPieceIndex = data.currentPieceIndex;
  // The saved spawn index is passed over: a record with piece index 12 and spawn index 20 loads as
  // 12 and 12, so copies 12 to 19 are scattered again.
  currentSpawnIndex = data.currentPieceIndex;
  Log::Info("📥 Прогресс загружен: " + set->setName);
  return true;
}

// Fills the set's fields and unlocked flag but leaves the session's indexes alone.
bool BrickProgressManager::LoadLite(const std::shared_ptr<KavoSet>& set) {
  if (!set) {
    Log::Error("❌ Невозможно загрузить: KavoSet.id пуст");
    return false;
  }
  BrickSetSaveData data;
  if (!LoadFields(set, data))
    return false;
  Log::Info("📥 Прогресс загружен: " + set->setName);
  return true;
}

void BrickProgressManager::Reset(const std::shared_ptr<KavoSet>& set, bool ResetUnlock) {
  (void)ResetUnlock;
  if (!set) {
    Log::Error("❌ Невозможно сбросить прогресс: KavoSet или его id не заданы.");
    return;
  }
  const std::string path = GetPath(std::to_string(set->id));
  if (Files::Exists(path)) {
    if (Files::Delete(path))
      Log::Info("♻️ Сохранение удалено: " + set->setName);
  } else {
    Log::Info("ℹ️ Сохранение для '" + set->setName +
              "' отсутствует. Нечего удалять.");
  }
  // Must come before the Save below, which copies both times from the set into the new file.
  set->currentPieces = 0;
  set->currentTime = 0;
  set->bestTime = 0;
  SyncUnlocked(*set, EventSavingSystem::IsSetUnlocked(set->id));
  GameSession::Current().build.SelectedId = 0;
  Save(set, 0, 0);
}

void BrickProgressManager::Unlock(const std::shared_ptr<KavoSet>& set) {
  if (!set) {
    Log::Error("❌ Невозможно разблокировать набор: KavoSet или его id не заданы.");
    return;
  }
  const std::string id = std::to_string(set->id);
  const std::string path = GetPath(id);
  BrickSetSaveData data;
  // The existing progress is kept; its "id" is not compared.
  if (std::optional<BrickSetSaveData> read = ReadFile(path)) {
    data = *read;
  }
  // Stamped over whatever was read, so that LoadFields accepts the record later.
  data.id = id;
  const bool written = WriteFile(path, data, *set);
  // Runs even when the progress file could not be written; that record then waits in Unsaved.
  SyncUnlocked(*set, true);
  EventSavingSystem::SaveAll();
  if (written)
    Log::Info("🔓 Набор '" + set->setName + "' разблокирован и сохранён.");
}

}  // namespace kavo

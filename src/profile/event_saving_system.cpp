#include "profile/event_saving_system.h"

#include <limits>

#include "building/brick_catalog.h"
#include "engagement/daily_quest_manager.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/damaged_file.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "profile/canvas_coin_manager.h"
#include "profile/game_pass_track.h"
#include "profile/saving.h"

namespace kavo {
namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(value < kIntMin ? kIntMin : (value > kIntMax ? kIntMax : value));
}

std::vector<std::string> ListOf(const std::optional<std::vector<std::string>>& ids) {
  return ids ? *ids : std::vector<std::string>();
}

// A damaged or hand-edited file must not leave the economy stuck: balances go back to 0 or more,
// the experience per level to a positive number, the calendar's day into its week. The next save
// writes the mended values. A negative level stays: it means that no profile exists yet.
void BringIntoRange(Saving& s, const std::string& path) {
  std::string mended;
  auto fit = [&mended](const char* name, std::int32_t& value, bool outside, std::int32_t fitted) {
    if (!outside)
      return;
    mended += std::string(mended.empty() ? "" : ", ") + name + " " + std::to_string(value) +
              " -> " + std::to_string(fitted);
    value = fitted;
  };
  fit("_Coins", s._Coins, s._Coins < 0, 0);
  fit("_Packs", s._Packs, s._Packs < 0, 0);
  fit("_AutoBuildPieces", s._AutoBuildPieces, s._AutoBuildPieces < 0, 0);
  fit("_GamePassExpNow", s._GamePassExpNow, s._GamePassExpNow < 0, 0);
  fit("_GamePassExpNeeded", s._GamePassExpNeeded, s._GamePassExpNeeded <= 0, 100);
  fit("_VisitDayIndex", s._VisitDayIndex, s._VisitDayIndex < 0 || s._VisitDayIndex > 6, 0);
  if (!mended.empty())
    Log::Warning("Save file " + path + " held values outside their range: " + mended);
}

void Apply(const Saving& s) {
  EventSavingSystem::Coins = s._Coins;
  EventSavingSystem::Packs = s._Packs;
  EventSavingSystem::AutoBuildPieces = s._AutoBuildPieces;
  EventSavingSystem::LastVisitDate = s._LastVisitDate.value_or("");
  EventSavingSystem::VisitDayIndex = s._VisitDayIndex;
  EventSavingSystem::WeeklyRewardIndex = s._WeeklyRewardIndex;
  EventSavingSystem::LastClaimedRewardDate = s._LastClaimedRewardDate.value_or("");
  EventSavingSystem::ActiveDailyQuestIds = ListOf(s._ActiveDailyQuestIds);
  EventSavingSystem::CompletedActiveQuestIds = ListOf(s._CompletedActiveQuestIds);
  EventSavingSystem::CompletedUniqueQuestIds = ListOf(s._CompletedUniqueQuestIds);
  EventSavingSystem::LastQuestGenerationDate = s._LastQuestGenerationDate.value_or("");
  // Kept whatever its length. A missing or empty array reads as a new game's list (set 0
  // unlocked), so that the collection always has a set to show.
  EventSavingSystem::UnlockedSetList = s._UnlockedSetList && !s._UnlockedSetList->empty()
                                           ? *s._UnlockedSetList
                                           : EventSavingSystem::NewUnlockedSetList();
  EventSavingSystem::PromoClaimed = s._PromoClaimed;
  EventSavingSystem::GamePassLevel = s._GamePassLevel;
  EventSavingSystem::GamePassExpNow = s._GamePassExpNow;
  EventSavingSystem::GamePassExpNeeded = s._GamePassExpNeeded;
}

}  // namespace

std::string EventSavingSystem::SavePath() {
  return Application::PersistentDataPath() + kSaveFileName;
}

void Saving::LoadAll() {
  const std::string path = EventSavingSystem::SavePath();
  // Changes that could not be written yet are the truth: the older file must not undo them.
  if (PendingSaves::IsPending(path)) {
    Log::Warning("Profile not reloaded from " + path +
                 ": the changes that could not be saved yet are kept");
    return;
  }
  if (!Files::Exists(path)) {
    DeleteAll();
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::string problem;
  if (!Files::ReadAllBytes(path, bytes, problem)) {
    // Not read is not damaged: the file stays as it is, and nothing saved may replace it.
    DamagedFile::KeepUnread(path, problem);
    EventSavingSystem::ClearProfile();
    BrickCatalog::ResetSelectedId();
    SaveAll();  // held in memory from now on, so that later reloads keep what the run did
    return;
  }
  Saving loaded;
  if (Decode(bytes, loaded, problem)) {
    BringIntoRange(loaded, path);
    Apply(loaded);
    return;
  }
  // Keep what the player had where the next save cannot reach it, and let them play on.
  Log::Error("❌ Файл сохранения повреждён (" + problem + "), начата новая игра: " + path);
  if (!DamagedFile::KeepAside(path, bytes).empty()) {
    DeleteAll();
  } else {
    // The file could be neither moved nor copied: play on without deleting it.
    EventSavingSystem::ClearProfile();
    BrickCatalog::ResetSelectedId();
  }
}

void Saving::SaveAll() {
  const std::string path = EventSavingSystem::SavePath();
  // A failed save is tried again (with the profile as it is then) until it succeeds.
  auto retry = [] {
    Saving::SaveAll();
    return !PendingSaves::IsPending(EventSavingSystem::SavePath());
  };
  if (PendingSaves::MemoryOnly()) {
    PendingSaves::Report(path, false, retry);
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::string problem;
  if (!EventSavingSystem::Snapshot().Encode(bytes, problem)) {
    Log::Error("❌ Профиль не сохранён (" + problem + ")");
    PendingSaves::Report(path, false, retry);
    return;
  }
  const bool written = Files::WriteAllBytes(path, bytes);
  if (!written)
    Log::Error("❌ Профиль не сохранён: " + path);
  PendingSaves::Report(path, written, retry);
}

void Saving::DeleteAll() {
  Files::Delete(EventSavingSystem::SavePath());
  EventSavingSystem::ClearProfile();
  BrickCatalog::ResetSelectedId();
  SaveAll();
}

Saving EventSavingSystem::Snapshot() {
  Saving s;
  s._Coins = EventSavingSystem::Coins;
  s._Packs = EventSavingSystem::Packs;
  s._AutoBuildPieces = EventSavingSystem::AutoBuildPieces;
  s._UnlockedSetList = EventSavingSystem::UnlockedSetList;
  s._GamePassLevel = EventSavingSystem::GamePassLevel;
  s._LastVisitDate = EventSavingSystem::LastVisitDate;
  s._VisitDayIndex = EventSavingSystem::VisitDayIndex;
  s._WeeklyRewardIndex = EventSavingSystem::WeeklyRewardIndex;
  s._LastClaimedRewardDate = EventSavingSystem::LastClaimedRewardDate;
  s._ActiveDailyQuestIds = EventSavingSystem::ActiveDailyQuestIds;
  s._CompletedActiveQuestIds = EventSavingSystem::CompletedActiveQuestIds;
  s._CompletedUniqueQuestIds = EventSavingSystem::CompletedUniqueQuestIds;
  s._LastQuestGenerationDate = EventSavingSystem::LastQuestGenerationDate;
  s._PromoClaimed = EventSavingSystem::PromoClaimed;
  s._GamePassExpNow = EventSavingSystem::GamePassExpNow;
  s._GamePassExpNeeded = EventSavingSystem::GamePassExpNeeded;
  return s;
}

void EventSavingSystem::LoadAll() {
  Saving::LoadAll();
  LogUnlockedIndices();
}

void EventSavingSystem::SaveAll() {
  Saving::SaveAll();
}

void EventSavingSystem::DeleteAll() {
  Saving::DeleteAll();
}

std::vector<bool> EventSavingSystem::NewUnlockedSetList() {
  std::vector<bool> list(kSetCount, false);
  list[0] = true;
  return list;
}

void EventSavingSystem::SetNewGameValues() {
  LastVisitDate = kLowestDate;
  LastClaimedRewardDate = "";
  VisitDayIndex = 0;
  WeeklyRewardIndex = 0;
  UnlockedSetList = NewUnlockedSetList();
  GamePassLevel = 0;
  GamePassExpNow = 0;
  GamePassExpNeeded = 100;
  Coins = 5;
  Packs = 1;
  AutoBuildPieces = 25;
}

void EventSavingSystem::ClearProfile() {
  SetNewGameValues();
  ActiveDailyQuestIds.clear();
  CompletedActiveQuestIds.clear();
  CompletedUniqueQuestIds.clear();
  LastQuestGenerationDate = "";
  PromoClaimed = false;
}

void EventSavingSystem::NewGame() {
  BrickCatalog::ResetSelectedId();
  SetNewGameValues();
  SaveAll();
}

bool EventSavingSystem::ChangeCounter(std::int32_t& counter, std::int32_t count) {
  const std::int64_t next = static_cast<std::int64_t>(counter) + count;
  // Only a spending that would go below 0 is refused: a gain always applies, also to a balance
  // that is below 0 already.
  if (next < 0 && count < 0)
    return false;
  if (next > kIntMax) {
    // Refused rather than wrapped into a negative balance.
    Log::Error("❌ Счётчик вышел бы за 32 бита: " + std::to_string(counter) + " + " +
               std::to_string(count));
    return false;
  }
  counter = static_cast<std::int32_t>(next);
  SaveAll();
  return true;
}

bool EventSavingSystem::UpdateCoins(std::int32_t count) {
  if (!ChangeCounter(Coins, count))
    return false;
  OnCoinsUpdate.Raise();
  // Five coins fly, whatever the amount.
  if (count >= 0)
    if (CanvasCoinManager* effects = CanvasCoinManager::Instance())
      effects->SpawnCoins(0, 0, 5, 0.06f, 1.5f);
  Log::Info("Coins Update:" + std::to_string(Coins));
  return true;
}

bool EventSavingSystem::UpdatePacks(std::int32_t count) {
  if (!ChangeCounter(Packs, count))
    return false;
  OnPacksUpdate.Raise();
  Log::Info("Packs Update:" + std::to_string(Packs));
  // One icon per pack gained (the manager's own wave size for 0).
  if (count >= 0)
    if (CanvasCoinManager* effects = CanvasCoinManager::Instance())
      effects->SpawnCoins(1, 1, count, 0.1f, 1.5f);
  return true;
}

bool EventSavingSystem::UpdatesAutoBuildPieces(std::int32_t count) {
  if (!ChangeCounter(AutoBuildPieces, count))
    return false;
  OnAutoBuildPiecesUpdate.Raise();
  Log::Info("AutoBuildPieces Update:" + std::to_string(AutoBuildPieces));
  return true;
}

bool EventSavingSystem::UpdateGamePassExperience(std::int32_t count) {
  Log::Info("[GamePass] +" + std::to_string(count) + " experience, " +
            std::to_string(GamePassExpNeeded) + " per level");
  GamePassExpNow = Clamp32(static_cast<std::int64_t>(GamePassExpNow) + count);
  const std::int32_t levelBefore = GamePassLevel;
  if (GamePassExpNeeded <= 0) {
    Log::Error("❌ GamePassExpNeeded должен быть больше 0: " + std::to_string(GamePassExpNeeded));
  } else if (GamePassExpNow >= GamePassExpNeeded) {
    GamePassLevel =
        Clamp32(static_cast<std::int64_t>(GamePassLevel) + GamePassExpNow / GamePassExpNeeded);
    GamePassExpNow %= GamePassExpNeeded;
    // The track's rewards of the levels crossed; each payment saves the new level with it.
    if (GamePassTrack* track = GamePassTrack::Current())
      track->PayReached(levelBefore, GamePassLevel);
    // Once per gain, however many levels it crossed.
    if (DailyQuestManager* quests = DailyQuestManager::Instance())
      quests->UpdateLevels();
  }
  OnGamePassUpdate.Raise();
  SaveAll();
  return true;
}

void EventSavingSystem::OpenNextLevel(std::int32_t levelIndex) {
  (void)levelIndex;
  SaveAll();
}

void EventSavingSystem::SetSelectedLevel(std::int32_t level) {
  (void)level;
  SaveAll();
}

void EventSavingSystem::LogUnlockedIndices() {
  std::string ids;
  for (std::size_t i = 0; i < UnlockedSetList.size(); ++i)
    if (UnlockedSetList[i])
      ids += std::to_string(i) + " ";
  if (ids.empty())
    Log::Info("Нет разблокированных индексов.");
  else
    Log::Info("Разблокированные индексы: " + ids);
}

bool EventSavingSystem::IsSetUnlocked(std::int32_t id) {
  if (id < 0 || id >= kSetCount) {
    Log::Error("❌ Номер набора вне 0–99: " + std::to_string(id));
    return false;
  }
  const auto index = static_cast<std::size_t>(id);
  return index < UnlockedSetList.size() && UnlockedSetList[index];
}

bool EventSavingSystem::SetSetUnlocked(std::int32_t id, bool unlocked) {
  if (id < 0 || id >= kSetCount) {
    Log::Error("❌ Номер набора вне 0–99: " + std::to_string(id));
    return false;
  }
  if (UnlockedSetList.size() < static_cast<std::size_t>(kSetCount))
    UnlockedSetList.resize(kSetCount, false);
  UnlockedSetList[static_cast<std::size_t>(id)] = unlocked;
  return true;
}

void EventSavingSystem::UpdateLastVisitDate() {
  const DateTime now = Clock::Now();
  DateTime last;
  if (!ParseDate(LastVisitDate, last)) {
    // Nothing to count from: the week starts again, as after a long absence.
    Log::Warning("⚠️ Дата последнего визита не читается: \"" +
                 LastVisitDate + "\", неделя начинается заново");
    VisitDayIndex = 0;
  } else {
    const int days = WholeDaysBetween(last, now);
    // Today, or a clock set back: the later visit stays the last one, so that the next real
    // day still follows it.
    if (days <= 0)
      return;
    if (days >= 2)
      VisitDayIndex = 0;
  }
  if (VisitDayIndex > 6 || VisitDayIndex < 0)
    VisitDayIndex = 0;
  LastVisitDate = FormatDate(now);
  SaveAll();
}

bool EventSavingSystem::CheckClaimedRewardToday() {
  if (LastClaimedRewardDate.empty())
    return false;
  DateTime claimed;
  if (!ParseDate(LastClaimedRewardDate, claimed))
    return false;
  // A claim dated after today (the clock went back) still counts: no day is claimed twice.
  return claimed >= Clock::Now().Date();
}

void EventSavingSystem::UpdateLastClaimedRewardDate() {
  MarkClaimedRewardToday();
  SaveAll();
}

void EventSavingSystem::MarkClaimedRewardToday() {
  LastClaimedRewardDate = FormatDate(Clock::Now());
}

void EventSavingSystem::ResetStaticState() {
  Coins = 0;
  Packs = 0;
  AutoBuildPieces = 0;
  UnlockedSetList = std::vector<bool>(kSetCount, false);
  GamePassLevel = -1;
  GamePassExpNow = 0;
  GamePassExpNeeded = 100;
  LastVisitDate.clear();
  VisitDayIndex = 0;
  WeeklyRewardIndex = 0;
  LastClaimedRewardDate.clear();
  ActiveDailyQuestIds.clear();
  CompletedActiveQuestIds.clear();
  CompletedUniqueQuestIds.clear();
  LastQuestGenerationDate.clear();
  PromoClaimed = false;
  OnCoinsUpdate.Clear();
  OnPacksUpdate.Clear();
  OnAutoBuildPiecesUpdate.Clear();
  OnGamePassUpdate.Clear();
}

void EventSavingSystem::OnFirstFrame() {
  LoadAll();
  GameObject& self = gameObject();
  GameObject::KeepAcrossLoads(&self);
  sameObjects = GameObject::Find(self.Name());
  if (sameObjects && sameObjects.Get() != &self)
    Destroy(sameObjects);
  if (GamePassLevel < 0)
    NewGame();
}

}  // namespace kavo

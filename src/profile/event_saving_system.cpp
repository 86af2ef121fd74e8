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

// Callers add in 64 bits, so the sum is still exact here: 2147483647 + 1 comes back as 2147483647.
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

Profile FromSaving(const Saving& s) {
  Profile p;
  p.Coins = s._Coins;
  p.Packs = s._Packs;
  p.AutoBuildPieces = s._AutoBuildPieces;
  p.LastVisitDate = s._LastVisitDate.value_or("");
  p.VisitDayIndex = s._VisitDayIndex;
  p.WeeklyRewardIndex = s._WeeklyRewardIndex;
  p.LastClaimedRewardDate = s._LastClaimedRewardDate.value_or("");
  p.ActiveDailyQuestIds = ListOf(s._ActiveDailyQuestIds);
  p.CompletedActiveQuestIds = ListOf(s._CompletedActiveQuestIds);
  p.CompletedUniqueQuestIds = ListOf(s._CompletedUniqueQuestIds);
  p.LastQuestGenerationDate = s._LastQuestGenerationDate.value_or("");
  // Kept whatever its length. A missing or empty array reads as a new game's list (set 0
  // unlocked), so that the collection always has a set to show.
  p.UnlockedSetList = s._UnlockedSetList && !s._UnlockedSetList->empty()
                          ? *s._UnlockedSetList
                          : EventSavingSystem::NewUnlockedSetList();
  p.PromoClaimed = s._PromoClaimed;
  p.GamePassLevel = s._GamePassLevel;
  p.GamePassExpNow = s._GamePassExpNow;
  p.GamePassExpNeeded = s._GamePassExpNeeded;
  return p;
}

GameSession& Session() {
  return GameSession::Current();
}

const Profile& Current() {
  return GameSession::Current().profile();
}

}  // namespace

std::string EventSavingSystem::SavePath() {
  // The two parts are joined as they stand, so any separator must already be in one of them.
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
    // Saved as one edit, held in memory from now on, so that later reloads keep what the run
    // did.
    EventSavingSystem::ClearProfile();
    BrickCatalog::ResetSelectedId();
    return;
  }
  Saving loaded;
  if (Decode(bytes, loaded, problem)) {
    BringIntoRange(loaded, path);
    Session().ReplaceProfile(FromSaving(loaded));
    return;
  }
  // Keep what the player had where the next save cannot reach it, and let them play on.
  Log::Error("❌ Файл сохранения повреждён (" + problem + "), начата новая игра: " + path);
  if (!DamagedFile::KeepAside(path, bytes).empty()) {
    DeleteAll();
  } else {
    // The file could be neither moved nor copied: play on without deleting it (nor writing
    // over it).
    Profile fresh;
    EventSavingSystem::SetNewGameValues(fresh);
    Session().ReplaceProfile(std::move(fresh));
    BrickCatalog::ResetSelectedId();
  }
}

// Every way out reports under the same path, which is the key that LoadAll and the retry ask
// PendingSaves about.
void Saving::SaveAll() {
  const std::string path = EventSavingSystem::SavePath();
  // A failed save is tried again (with the profile as it is then) until it succeeds.
  auto retry = [] {
    Saving::SaveAll();
    // SaveAll returns nothing, so success is read from whether its own report left the path
    // pending.
    return !PendingSaves::IsPending(EventSavingSystem::SavePath());
  };
  // In this mode nothing is encoded or written, and the save is reported as not done.
  if (PendingSaves::MemoryOnly()) {
    PendingSaves::Report(path, false, retry);
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::string problem;
  // A failed encoding returns before the write, so the file on disk stays as it was.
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
  BrickCatalog::ResetSelectedId();
  EventSavingSystem::ClearProfile();
}

Saving EventSavingSystem::Snapshot() {
  const Profile& p = Current();
  Saving s;
  s._Coins = p.Coins;
  s._Packs = p.Packs;
  s._AutoBuildPieces = p.AutoBuildPieces;
  s._UnlockedSetList = p.UnlockedSetList;
  s._GamePassLevel = p.GamePassLevel;
  s._LastVisitDate = p.LastVisitDate;
  s._VisitDayIndex = p.VisitDayIndex;
  s._WeeklyRewardIndex = p.WeeklyRewardIndex;
  s._LastClaimedRewardDate = p.LastClaimedRewardDate;
  s._ActiveDailyQuestIds = p.ActiveDailyQuestIds;
  s._CompletedActiveQuestIds = p.CompletedActiveQuestIds;
  s._CompletedUniqueQuestIds = p.CompletedUniqueQuestIds;
  s._LastQuestGenerationDate = p.LastQuestGenerationDate;
  s._PromoClaimed = p.PromoClaimed;
  s._GamePassExpNow = p.GamePassExpNow;
  s._GamePassExpNeeded = p.GamePassExpNeeded;
  return s;
}

void EventSavingSystem::LoadAll() {
  Saving::LoadAll();
  LogUnlockedIndices();
}

void EventSavingSystem::SaveAll() {
  Session().Save();
}

void EventSavingSystem::DeleteAll() {
  Saving::DeleteAll();
}

std::vector<bool> EventSavingSystem::NewUnlockedSetList() {
  std::vector<bool> list(kSetCount, false);
  list[0] = true;
  return list;
}

void EventSavingSystem::SetNewGameValues(Profile& p) {
  p.LastVisitDate = kLowestDate;
  p.LastClaimedRewardDate = "";
  p.VisitDayIndex = 0;
  p.WeeklyRewardIndex = 0;
  p.UnlockedSetList = NewUnlockedSetList();
  p.GamePassLevel = 0;
  p.GamePassExpNow = 0;
  p.GamePassExpNeeded = 100;
  p.Coins = 5;
  p.Packs = 1;
  p.AutoBuildPieces = 25;
}

void EventSavingSystem::ClearQuestsAndPromo(Profile& p) {
  p.ActiveDailyQuestIds.clear();
  p.CompletedActiveQuestIds.clear();
  p.CompletedUniqueQuestIds.clear();
  p.LastQuestGenerationDate = "";
  p.PromoClaimed = false;
}

void EventSavingSystem::ClearProfile() {
  Session().Edit([](Profile& p) {
    SetNewGameValues(p);
    ClearQuestsAndPromo(p);
  });
}

void EventSavingSystem::NewGame() {
  BrickCatalog::ResetSelectedId();
  Session().Edit([](Profile& p) { SetNewGameValues(p); });
}

bool EventSavingSystem::ChangeCounter(std::int32_t Profile::*counter, GameSession::Counter event,
                                      std::int32_t count) {
  const std::int32_t now = Current().*counter;
  const std::int64_t next = static_cast<std::int64_t>(now) + count;
  // Only a spending that would go below 0 is refused: a gain always applies, also to a balance
  // that is below 0 already.
  if (next < 0 && count < 0)
    return false;
  if (next > kIntMax) {
    // Refused rather than wrapped into a negative balance.
    Log::Error("❌ Счётчик вышел бы за 32 бита: " + std::to_string(now) + " + " +
               std::to_string(count));
    return false;
  }
  Session().Edit([&](Profile& p) {
    p.*counter = static_cast<std::int32_t>(next);
    Session().MarkUpdated(event);
  });
  return true;
}

bool EventSavingSystem::UpdateCoins(std::int32_t count) {
  if (!ChangeCounter(&Profile::Coins, GameSession::Counter::Coins, count))
    return false;
  // Five coins fly, whatever the amount.
  if (count >= 0)
    if (CanvasCoinManager* effects = CanvasCoinManager::Instance())
      effects->SpawnCoins(0, 0, 5, 0.06f, 1.5f);
  Log::Info("Coins Update:" + std::to_string(Current().Coins));
  return true;
}

bool EventSavingSystem::UpdatePacks(std::int32_t count) {
  if (!ChangeCounter(&Profile::Packs, GameSession::Counter::Packs, count))
    return false;
  Log::Info("Packs Update:" + std::to_string(Current().Packs));
  // One icon per pack gained (the manager's own wave size for 0).
  if (count >= 0)
    if (CanvasCoinManager* effects = CanvasCoinManager::Instance())
      effects->SpawnCoins(1, 1, count, 0.1f, 1.5f);
  return true;
}

bool EventSavingSystem::UpdatesAutoBuildPieces(std::int32_t count) {
  if (!ChangeCounter(&Profile::AutoBuildPieces, GameSession::Counter::AutoBuildPieces, count))
    return false;
  Log::Info("AutoBuildPieces Update:" + std::to_string(Current().AutoBuildPieces));
  return true;
}

bool EventSavingSystem::UpdateGamePassExperience(std::int32_t count) {
  Log::Info("[GamePass] +" + std::to_string(count) + " experience, " +
            std::to_string(Current().GamePassExpNeeded) + " per level");
  bool levelled = false;
  const std::int32_t levelBefore = Current().GamePassLevel;
  Session().Edit([&](Profile& p) {
    Session().MarkUpdated(GameSession::Counter::GamePass);
    p.GamePassExpNow = Clamp32(static_cast<std::int64_t>(p.GamePassExpNow) + count);
    if (p.GamePassExpNeeded <= 0) {
      Log::Error("❌ GamePassExpNeeded должен быть больше 0: " +
                 std::to_string(p.GamePassExpNeeded));
    } else if (p.GamePassExpNow >= p.GamePassExpNeeded) {
      p.GamePassLevel = Clamp32(static_cast<std::int64_t>(p.GamePassLevel) +
                                p.GamePassExpNow / p.GamePassExpNeeded);
      p.GamePassExpNow %= p.GamePassExpNeeded;
      levelled = true;
      // The track's rewards of the levels crossed join this edit: the level and what it pays
      // are saved together.
      if (GamePassTrack* track = GamePassTrack::Current())
        track->PayReached(levelBefore, p.GamePassLevel);
    }
  });
  // Once per gain, however many levels it crossed.
  if (levelled)
    if (DailyQuestManager* quests = DailyQuestManager::Instance())
      quests->UpdateLevels();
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
  const auto& unlocked = Current().UnlockedSetList;
  std::string ids;
  for (std::size_t i = 0; i < unlocked.size(); ++i)
    if (unlocked[i])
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
  const auto& unlocked = Current().UnlockedSetList;
  return index < unlocked.size() && unlocked[index];
}

bool EventSavingSystem::SetSetUnlocked(std::int32_t id, bool unlocked) {
  if (id < 0 || id >= kSetCount) {
    Log::Error("❌ Номер набора вне 0–99: " + std::to_string(id));
    return false;
  }
  Session().Edit([&](Profile& p) {
    if (p.UnlockedSetList.size() < static_cast<std::size_t>(kSetCount))
      p.UnlockedSetList.resize(kSetCount, false);
    p.UnlockedSetList[static_cast<std::size_t>(id)] = unlocked;
  });
  return true;
}

void EventSavingSystem::UpdateLastVisitDate() {
  const DateTime now = Clock::Now();
  const Profile& current = Current();
  std::int32_t day = current.VisitDayIndex;
  DateTime last;
  if (!ParseDate(current.LastVisitDate, last)) {
    // Nothing to count from: the week starts again, as after a long absence.
    Log::Warning("⚠️ Дата последнего визита не читается: \"" +
                 current.LastVisitDate + "\", неделя начинается заново");
    day = 0;
  } else {
    const int days = WholeDaysBetween(last, now);
    // Today, or a clock set back: the later visit stays the last one, so that the next real
    // day still follows it.
    if (days <= 0)
      return;
    if (days >= 2)
      day = 0;
  }
  if (day > 6 || day < 0)
    day = 0;
  Session().Edit([&](Profile& p) {
    p.VisitDayIndex = day;
    p.LastVisitDate = FormatDate(now);
  });
}

bool EventSavingSystem::CheckClaimedRewardToday() {
  const std::string& date = Current().LastClaimedRewardDate;
  if (date.empty())
    return false;
  DateTime claimed;
  if (!ParseDate(date, claimed))
    return false;
  // A claim dated after today (the clock went back) still counts: no day is claimed twice.
  return claimed >= Clock::Now().Date();
}

void EventSavingSystem::UpdateLastClaimedRewardDate() {
  MarkClaimedRewardToday();
}

void EventSavingSystem::MarkClaimedRewardToday() {
  Session().Edit([](Profile& p) { p.LastClaimedRewardDate = FormatDate(Clock::Now()); });
}

void EventSavingSystem::OnFirstFrame() {
  LoadAll();
  GameObject& self = gameObject();
  GameObject::KeepAcrossLoads(&self);
  sameObjects = GameObject::Find(self.Name());
  if (sameObjects && sameObjects.Get() != &self)
    Destroy(sameObjects);
  if (Current().GamePassLevel < 0)
    NewGame();
}

}  // namespace kavo

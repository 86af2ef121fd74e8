#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "profile/game_session.h"
#include "profile/profile.h"
#include "profile/saving.h"

namespace kavo {

// The player profile's operations. The profile itself is the session's (`GameSession`, reached
// through the running world); every change made through the update operations below is one edit
// of it, written at once to the save file ("/GameData1.dat" in the persistent data folder),
// which is the master copy.
//
// The component itself, placed in a scene, loads the profile before its first frame, survives
// scene changes and starts a new game when there is no profile yet.
class EventSavingSystem : public ComponentT<EventSavingSystem> {
 public:
  using SimpleEventHandler = std::function<void()>;

  static constexpr int kSetCount = Profile::kSetCount;
  static constexpr const char* kSaveFileName = "/GameData1.dat";
  static constexpr const char* kLowestDate = "0001-01-01";

  // The object the name lookup found at start.
  Handle<GameObject> sameObjects;

  // Reads the profile from the save file (a missing file gives a fresh profile, written at
  // once; an unreadable one is kept aside first), then logs the unlocked ids.
  static void LoadAll();
  static void SaveAll();
  // The profile as it stands in memory, as the save file would hold it.
  static Saving Snapshot();
  // Full reset: deletes the file, gives every field its new-game value (quest lists and promo
  // flag cleared too), resets the selected set and saves.
  static void DeleteAll();
  // New-game values and save; the quest lists, quest date and promo flag are kept.
  static void NewGame();

  // Add `count` (negative to spend). False, with nothing changed, when a spending would make the
  // result negative (or the result would not fit in 32 bits); a gain always applies.
  static bool UpdateCoins(std::int32_t count);
  static bool UpdatePacks(std::int32_t count);
  static bool UpdatesAutoBuildPieces(std::int32_t count);
  // Adds game-pass experience; each full GamePassExpNeeded points raise the level. Always true.
  static bool UpdateGamePassExperience(std::int32_t count);

  // The calendar's visit: a day or more since the last visit moves LastVisitDate to today and
  // saves; two days or more (or a last visit that cannot be read) restart the week at its
  // first day. A visit on the very next day keeps the day index: only a claim advances it. A
  // clock set back before the last visit leaves it as it is.
  static void UpdateLastVisitDate();
  // True when a calendar claim counts for today: the last claim is today, or later (the clock
  // was set back). Empty or unreadable: false.
  static bool CheckClaimedRewardToday();
  // Records today as the date of the last calendar claim, as one edit.
  static void UpdateLastClaimedRewardDate();
  // The same record; a claim makes it inside the edit that pays the reward, so that both are
  // saved together.
  static void MarkClaimedRewardToday();

  // Both only save the profile; the argument is not used.
  static void OpenNextLevel(std::int32_t levelIndex);
  static void SetSelectedLevel(std::int32_t level);
  static void LogUnlockedIndices();

  // The unlocked flag of a set id; false past the end of the array. An id outside 0 to 99 is
  // logged as an error and reads false.
  static bool IsSetUnlocked(std::int32_t id);
  // Sets a set's flag, growing a short array to its full size, as one edit (inside a caller's
  // edit it joins it). An id outside 0 to 99 is refused (false) with a logged error.
  static bool SetSetUnlocked(std::int32_t id, bool unlocked);

  // The persistent data folder followed by "/GameData1.dat".
  static std::string SavePath();

  // New-game values with the quest lists, quest date and promo flag cleared too (the full
  // reset without its file work), as one edit.
  static void ClearProfile();

  // A new game's unlocked flags: set 0 only.
  static std::vector<bool> NewUnlockedSetList();

  // A new game's values (the quest lists, quest date and promo flag untouched).
  static void SetNewGameValues(Profile& p);

  void OnFirstFrame() override;

 private:
  static void ClearQuestsAndPromo(Profile& p);
  static bool ChangeCounter(std::int32_t Profile::*counter, GameSession::Counter event,
                            std::int32_t count);
};

}  // namespace kavo

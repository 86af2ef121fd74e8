/*
 * Checks the profiles and files of a soak, appending a line of text to the caller's list for what
 * breaks a rule. Step is the one check with memory: it records claimed dates and quests in the
 * object, so one object must be given the steps in the order they happened. The static checks
 * judge only their arguments or the folder named. Dates are compared as text, so a later date must
 * also sort later.
 */
#include "invariants.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ledger.h"
#include "platform/serial/progress_record.h"
#include "profile/event_saving_system.h"

namespace kavo::sim {

namespace {

bool Has(const std::optional<std::vector<std::string>>& list, const std::string& id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

// Level and experience as one number that only grows.
long long Experience(const Saving& s) {
  // The level sits above the low 32 bits, so a level gained outweighs a drop in experience: level
  // 2 with 0 gives 8589934592, level 1 with 500 gives 4294967796.
  return static_cast<long long>(s._GamePassLevel) * (1LL << 32) + s._GamePassExpNow;
}

}  // namespace

void Invariants::Ranges(const Saving& p, std::vector<std::string>& problems) {
  // A balance is checked only if it has a row here; 0 passes.
  const std::pair<const char*, long long> values[] = {
      {"coins", p._Coins},
      {"packs", p._Packs},
      {"pieces", p._AutoBuildPieces},
      {"level", p._GamePassLevel},
      {"exp", p._GamePassExpNow},
      {"exp needed", p._GamePassExpNeeded},
      {"calendar day", p._VisitDayIndex},
      {"calendar week", p._WeeklyRewardIndex},
  };
  for (const auto& [name, value] : values)
    if (value < 0)
      problems.push_back("balance: " + std::string(name) + " is " + std::to_string(value));
}

void Invariants::Step(const Saving& before, const Saving& after,
                      std::vector<std::string>& problems) {
  const std::string claimBefore = before._LastClaimedRewardDate.value_or("");
  const std::string claim = after._LastClaimedRewardDate.value_or("");
  // Only a changed date is a claim, so steps that leave it alone do not count it again.
  if (claim != claimBefore && !claim.empty()) {
    // The repeat is tested first: after claims of A, then B, a return to A is reported as claimed
    // twice, not as out of order.
    if (calendarDates_.count(claim))
      problems.push_back("calendar: the day " + claim + " was claimed twice");
    else if (!latestClaim_.empty() && claim < latestClaim_)
      problems.push_back("calendar: " + claim + " was claimed after " + latestClaim_);
    calendarDates_.insert(claim);
    latestClaim_ = std::max(latestClaim_, claim);
  }
  const std::string questDay = after._LastQuestGenerationDate.value_or("");
  if (after._CompletedActiveQuestIds)
    for (const std::string& id : *after._CompletedActiveQuestIds) {
      // An id already listed counts as a new claim once the generation date differs, because
      // rewards are keyed by day.
      const bool newNow = !Has(before._CompletedActiveQuestIds, id) ||
                          before._LastQuestGenerationDate != after._LastQuestGenerationDate;
      if (!newNow)
        continue;
      if (!quests_.insert({questDay, id}).second)
        problems.push_back("quests: the reward of " + id + " for " + questDay +
                           " was claimed twice");
      // One-time quests are keyed by id alone, so a claim on another day, which passes the check
      // above, is still caught.
      if (Has(after._CompletedUniqueQuestIds, id) && !uniqueQuests_.insert(id).second)
        problems.push_back("quests: the one-time quest " + id + " was claimed again");
    }
}

void Invariants::AfterKill(const Saving& lastSeen, const Saving& beforeLast, const Saving& disk,
                           std::vector<std::string>& problems) {
  // Either of the last two states seen passes whole, since the kill may come before the last one
  // is written. Coins, packs and pieces are not compared below: spending can lower them.
  if (disk == lastSeen || disk == beforeLast)
    return;
  // The action in flight may have moved on from the last state seen, never behind what was
  // earned before it.
  std::vector<std::string> lost;
  if (Experience(disk) < Experience(lastSeen))
    lost.push_back("experience");
  if (lastSeen._PromoClaimed && !disk._PromoClaimed)
    lost.push_back("the promo claim");
  if (UnlockedCount(disk) < UnlockedCount(lastSeen))
    lost.push_back("unlocked sets");
  if (lastSeen._CompletedUniqueQuestIds)
    for (const std::string& id : *lastSeen._CompletedUniqueQuestIds)
      if (!Has(disk._CompletedUniqueQuestIds, id))
        lost.push_back("the quest " + id);
  // No claim reads as an empty string, which sorts before any date.
  if (disk._LastClaimedRewardDate.value_or("") < lastSeen._LastClaimedRewardDate.value_or(""))
    lost.push_back("the calendar claim");
  for (const std::string& what : lost)
    problems.push_back("kill: " + what + " earned before the kill was lost");
}

void Invariants::FilesParse(const std::string& dataDir, std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec))
      continue;
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    const std::string ext = path.extension().string();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // Matched by whole path and ahead of the extension tests, so the save is decoded as a save
    // whatever its extension. The name is appended to dataDir with no separator added here.
    if (path.string() == fs::path(dataDir + EventSavingSystem::kSaveFileName).string()) {
      Saving s;
      if (!Saving::Decode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, s,
                          error))
        problems.push_back("files: " + name + ": " + error);
    } else if (path.parent_path().filename() == "BrickSaves" && ext == ".json") {
      serial::ProgressRecord record;
      if (!serial::ProgressRecord::FromJson(text, record, error))
        problems.push_back("files: BrickSaves/" + name + ": " + error);
    } else if (ext == ".json") {
      if (nlohmann::json::parse(text, nullptr, false).is_discarded())
        problems.push_back("files: " + name + " is not JSON");
    } else if (ext == ".txt") {
      // The log.
    } else {
      problems.push_back("files: " + name + " is not a file the game writes");
    }
  }
}

}  // namespace kavo::sim

/*
 * Moves profiles between memory, save files and one-line JSON, and keeps running 64-bit sums of
 * three counters. Ledger takes a baseline in Start, then See adds the difference between each
 * profile and the one before it, so profiles must arrive in order. OutOfRange reads the sums
 * without changing them.
 */
#include "ledger.h"

#include <limits>

#include "platform/files.h"
#include "profile/event_saving_system.h"

namespace kavo::sim {

Saving ProfileInMemory() {
  return EventSavingSystem::Snapshot();
}

std::string DumpLine(const Saving& profile) {
  // Indent -1 keeps the dump on one line, and line breaks inside strings are escaped. Invalid
  // UTF-8 is replaced, where the default handler would throw.
  return profile.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ReadProfile(const std::string& path, Saving& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!Files::ReadAllBytes(path, bytes)) {
    error = path + ": cannot be read";
    return false;
  }
  if (!Saving::Decode(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool ParseDumpLine(const std::string& line, Saving& out, std::string& error) {
  const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
  if (json.is_discarded()) {
    error = "not JSON";
    return false;
  }
  return Saving::FromJson(json, out, error);
}

Counters CountersOf(const Saving& profile) {
  return {profile._Coins, profile._Packs, profile._AutoBuildPieces};
}

int UnlockedCount(const Saving& profile) {
  int n = 0;
  // A profile without the list counts as 0 unlocked.
  if (profile._UnlockedSetList)
    for (bool unlocked : *profile._UnlockedSetList)
      n += unlocked ? 1 : 0;
  return n;
}

void Ledger::Start(const Saving& profile) {
  expected_ = CountersOf(profile);
  last_ = profile;
}

void Ledger::See(const Saving& profile) {
  if (last_) {
    // Going from 100 coins to 70 adds -30 to the sum.
    const Counters before = CountersOf(*last_), after = CountersOf(profile);
    expected_.coins += after.coins - before.coins;
    expected_.packs += after.packs - before.packs;
    expected_.pieces += after.pieces - before.pieces;
  } else {
    // Without a Start, the first profile seen becomes the baseline.
    expected_ = CountersOf(profile);
  }
  last_ = profile;
}

std::vector<std::string> Ledger::OutOfRange() const {
  std::vector<std::string> out;
  auto check = [&out](const char* name, long long v) {
    if (v < 0 || v > std::numeric_limits<std::int32_t>::max())
      out.push_back(std::string(name) + "=" + std::to_string(v));
  };
  check("coins", expected_.coins);
  check("packs", expected_.packs);
  check("pieces", expected_.pieces);
  return out;
}

}  // namespace kavo::sim

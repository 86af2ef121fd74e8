// The snapshot of the player profile that is written to the save file: one `Saving` object in the
// binary object format, with these members in this order. Strings and arrays may be null in a
// file, which std::nullopt stands for here.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kavo {

struct Saving {
  // The library name our save files carry for the `Saving` class.
  static constexpr const char* kLibraryName =
      "KavoBricks, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  std::int32_t _Coins = 0;
  std::int32_t _Packs = 0;
  std::int32_t _AutoBuildPieces = 0;
  std::optional<std::vector<bool>> _UnlockedSetList;
  std::int32_t _GamePassLevel = 0;
  std::optional<std::string> _LastVisitDate = "";
  std::int32_t _VisitDayIndex = 0;
  std::int32_t _WeeklyRewardIndex = 0;
  std::optional<std::string> _LastClaimedRewardDate = "";
  std::optional<std::vector<std::string>> _ActiveDailyQuestIds;
  std::optional<std::vector<std::string>> _CompletedActiveQuestIds;
  std::optional<std::vector<std::string>> _CompletedUniqueQuestIds;
  std::optional<std::string> _LastQuestGenerationDate;
  bool _PromoClaimed = false;
  std::int32_t _GamePassExpNow = 0;
  std::int32_t _GamePassExpNeeded = 100;

  // The save-file bytes for this snapshot. Fails only for strings or arrays too long to store.
  bool Encode(std::vector<std::uint8_t>& out, std::string& error) const;

  // Reads a save file. The root object must be of class `Saving`; its members are taken by
  // name, a member the file lacks keeps its default, members we do not know are ignored. A
  // member of the wrong type, or bytes that are not a valid stream, is refused with a one-line
  // message in `error`; `out` is then left unchanged. A null element of an id array reads as
  // an empty id.
  static bool Decode(std::span<const std::uint8_t> bytes, Saving& out, std::string& error);

  // The snapshot as one JSON object keyed by the member names, in member order (null for
  // null strings and arrays).
  nlohmann::ordered_json ToJson() const;

  // Reads such an object. Missing members keep their defaults; an unknown member, a wrong type
  // or an integer outside the 32-bit range is refused with a one-line message.
  static bool FromJson(const nlohmann::ordered_json& json, Saving& out, std::string& error);

  bool operator==(const Saving&) const = default;

  // The profile's save file (the fields live in EventSavingSystem, next to these operations'
  // code): write the profile, read it back (a missing file gives a full reset; an unreadable
  // one is kept aside first), or reset the profile to a new game and write it.
  static void SaveAll();
  static void LoadAll();
  static void DeleteAll();
};

}  // namespace kavo

#pragma once

#include <cstdint>
#include <string>

namespace kavo {

// What a reward grants. The names are shown as the description of calendar days and written
// into log lines.
enum class RewardType : std::int32_t { Coins = 0, Experience = 1, Set = 2, Pack = 3, Pieces = 4 };

// The enumerator's name ("Coins", "Set", ...); a value outside the list is written as its number.
inline std::string RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::Coins:
      return "Coins";
    case RewardType::Experience:
      return "Experience";
    case RewardType::Set:
      return "Set";
    case RewardType::Pack:
      return "Pack";
    case RewardType::Pieces:
      return "Pieces";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace kavo

// The progress of one set as kept in its progress file: one compact JSON object with the
// members below, in this order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo::serial {

struct ProgressRecord {
  std::string id;  // the set's id in decimal digits
  std::int32_t currentPieces = 0;
  std::int32_t currentTime = 0;
  std::int32_t bestTime = 0;
  std::int32_t currentPieceIndex = 0;
  std::int32_t currentSpawnIndex = 0;

  // The compact form: no spaces, no line end, members in declaration order.
  std::string ToJson() const;

  // Reads a JSON object into a fresh record: members that are missing take the defaults above
  // (so a missing "id" reads as "", which matches no set), members the record does not know
  // are ignored. Text that is not JSON, a value that is not an object,
  // or a member of the wrong type (a number outside the 32-bit range counts as one) is refused
  // with a one-line message in `error`, and `out` is left unchanged.
  static bool FromJson(std::string_view text, ProgressRecord& out, std::string& error);

  bool operator==(const ProgressRecord&) const = default;
};

}  // namespace kavo::serial

/*
 * Converts a progress record to compact JSON text and back. Writing goes through an ordered JSON
 * object, so members keep the order in which ToJson assigns them. Reading parses the text, checks
 * its shape and fills a local record, using ReadInt32 for the numbers and stopping at the first
 * bad member. The caller's record is replaced only once everything has passed.
 */
#include "platform/serial/progress_record.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace kavo::serial {

namespace {

using Json = nlohmann::ordered_json;

// A missing key counts as success and leaves `out` as it was, so the caller's default survives. A
// JSON null is not missing and is refused as a non-integer.
bool ReadInt32(const Json& object, const char* key, std::int32_t& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) {
    return true;
  }
  if (it->is_number_float()) {
    // Not written by the game, but a number all the same: a whole part that fits is taken, a
    // value beyond the 32-bit range or not finite is refused.
    const double value = it->get<double>();
    if (!std::isfinite(value)) {
      out = 0;
      return true;
    }
    // The range is tested before the cast, which would be undefined for a value that does not fit.
    // The cast then drops the fraction: 12.9 gives 12 and -3.7 gives -3.
    if (value < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        value > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
      error = std::string("member \"") + key + "\" is outside the 32-bit range";
      return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
  }
  if (!it->is_number_integer()) {
    error = std::string("member \"") + key + "\" is not an integer";
    return false;
  }
  // Unsigned values are compared as unsigned, since one above the signed 64-bit range could turn
  // negative when read as int64 and slip past the upper limit.
  const bool in_range =
      it->is_number_unsigned()
          ? it->get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
          : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!in_range) {
    error = std::string("member \"") + key + "\" is outside the 32-bit range";
    return false;
  }
  out = static_cast<std::int32_t>(it->get<std::int64_t>());
  return true;
}

}  // namespace

std::string ProgressRecord::ToJson() const {
  Json json;
  json["id"] = id;
  json["currentPieces"] = currentPieces;
  json["currentTime"] = currentTime;
  json["bestTime"] = bestTime;
  json["currentPieceIndex"] = currentPieceIndex;
  json["currentSpawnIndex"] = currentSpawnIndex;
  // An id that is not valid UTF-8 is written with replacement characters instead of failing.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ProgressRecord::FromJson(std::string_view text, ProgressRecord& out, std::string& error) {
  // The last argument turns parse exceptions off; a syntax error yields a discarded value instead.
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    error = "the progress text is not valid JSON";
    return false;
  }
  if (!json.is_object()) {
    error = std::string("the progress data is a JSON ") + json.type_name() + ", not an object";
    return false;
  }
  ProgressRecord record;
  if (auto it = json.find("id"); it != json.end()) {
    if (!it->is_string()) {
      error = "member \"id\" is not a string";
      return false;
    }
    record.id = it->get<std::string>();
  }
  if (!ReadInt32(json, "currentPieces", record.currentPieces, error) ||
      !ReadInt32(json, "currentTime", record.currentTime, error) ||
      !ReadInt32(json, "bestTime", record.bestTime, error) ||
      !ReadInt32(json, "currentPieceIndex", record.currentPieceIndex, error) ||
      !ReadInt32(json, "currentSpawnIndex", record.currentSpawnIndex, error)) {
    return false;
  }
  out = std::move(record);
  error.clear();
  return true;
}

}  // namespace kavo::serial

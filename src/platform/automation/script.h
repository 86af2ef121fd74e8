#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/date_time.h"
#include "platform/input/key.h"

namespace kavo {

// One line of a play script (see docs/scripts.md).
struct ScriptCommand {
  enum class Op {
    Tap,
    Drag,
    Type,
    Key,
    Wait,
    Frames,
    Until,
    ClockSet,
    ClockAdd,
    Screenshot,
    ExpectText,
    ExpectVisible,
    ExpectHidden,
    Log,
    Quit,
  };
  Op op = Op::Log;
  int line = 0;
  std::string path;                // object path (tap, until, expect-*)
  std::optional<glm::vec2> point;  // tap X Y; drag start
  glm::vec2 to{0.0f};              // drag end
  double seconds = 0.0;            // drag, wait, until (timeout), clock ADD in h, m or s
  double days = 0.0;               // clock ADD in d: local days, by the zone's rules
  std::uint64_t frames = 0;
  bool hidden = false;                  // until PATH hidden
  std::string text;                     // type, key, expect-text, log, screenshot file
  DateTime when;                        // clock SET, local time
  std::optional<int> utcOffsetMinutes;  // clock SET with an explicit offset
};

// A parsed play script: one command a line; blank lines and lines starting with '#' are
// skipped.
class Script {
 public:
  // How long `until` waits when the line gives no timeout.
  static constexpr double kDefaultUntilSeconds = 10.0;
  // The longest a single line may take, so that no script runs for ever: `wait` (game time),
  // `until` (real time) and `drag` (real time).
  static constexpr double kMaxWaitSeconds = 3600.0;
  static constexpr double kMaxUntilSeconds = 600.0;
  static constexpr double kMaxDragSeconds = 60.0;

  // False with "FILE:LINE: what is wrong" in `error` when a line does not parse.
  static bool Parse(std::string_view text, const std::string& fileName, Script& out,
                    std::string& error);
  // Reads and parses a file; a file that cannot be read is a parse error too.
  static bool Load(const std::string& path, Script& out, std::string& error);

  // The keys `key NAME` knows.
  static const std::vector<std::string>& KeyNames();
  // The game's key of a name `key` knows (lower case), if it is one; "backspace", "home",
  // "end" and "delete" are keys of the focused input field only.
  static std::optional<Key> GameKey(const std::string& name);

  // A clock time as `clock SET` and `--clock` take it: "yyyy-MM-ddTHH:mm:ss" local time, or
  // with "Z" or "±HH:MM" after it (then `utcOffsetMinutes` holds the offset). False otherwise,
  // with the reason in `error` worded to follow the command's or flag's name ("takes a time
  // like ...").
  static bool ParseClockTime(const std::string& text, DateTime& local,
                             std::optional<int>& utcOffsetMinutes, std::string& error);

  const std::string& FileName() const { return fileName_; }
  const std::vector<ScriptCommand>& Commands() const { return commands_; }

 private:
  std::string fileName_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace kavo

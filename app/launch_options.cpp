/*
 * Turns the command line into a LaunchOptions in one pass from left to right, then refuses flags
 * that do not go together. A repeated flag overwrites its earlier value, and the first bad one
 * stops the pass with the error text set. What was stored before that point stays in the result,
 * so it is for use only when ParseLaunchOptions returns true.
 */
#include "launch_options.h"

#include <charconv>
#include <string>

#include "platform/automation/script.h"

namespace kavo {

namespace {
// Accepts the text only when the whole of it is one number that fits T. from_chars stops at the
// first character it cannot use, so "60fps" reads 60 but leaves ptr short of the end and is
// refused. That case has already written to out, which is why callers parse into a local first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

std::string LaunchUsage() {
  return "usage: kavo [--data-dir DIR] [--headless] [--frames N] [--seed N] [--window WxH]\n"
         "            [--screenshot FILE] [--build-set ID] [--script FILE] [--verbose]\n"
         "            [--no-vsync] [--autoplay] [--debug] [--clock TIME]\n"
         "       kavo --version | --help\n"
         "  --data-dir DIR     persistent data folder (also KAVO_DATA_DIR)\n"
         "  --headless         run without a window at a fixed step\n"
         "  --frames N         stop after N frames\n"
         "  --seed N           seed of the random source\n"
         "  --window WxH       window size in pixels (default 540x960)\n"
         "  --screenshot FILE  write the last frame as a PNG (with --frames, default 60)\n"
         "  --build-set ID     open the build scene with the set of this id (default: the menu)\n"
         "  --script FILE      play a script of taps, waits and checks (docs/scripts.md); exit 0\n"
         "                     when every line held, 1 when one failed, 2 when it does not parse\n"
         "  --verbose          print every log line, not only warnings and errors\n"
         "  --no-vsync         do not wait for the display (frames stay at its rate)\n"
         "  --autoplay         build the set to the end by itself, then quit\n"
         "  --debug            show the developer's debug panel (also KAVO_DEBUG=1)\n"
         "  --clock TIME       start the game's clock at a local time (2026-05-01T10:00:00, in\n"
         "                     the time zone's rules, or with Z or +03:00 after it); it runs on\n"
         "                     with the frames\n"
         "  --version          print the game's version and exit\n"
         "The full log is written to log.txt in the data folder.\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument as it is, even one that starts with dashes, and moves i past it so
    // that the loop does not read it as a flag. As the last argument, --frames finds nothing after
    // it and fails.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    // Only noted here: the rest is still parsed, so a bad flag after --help is an error.
    if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--version") {
      out.version = true;
    } else if (flag == "--headless") {
      out.headless = true;
    } else if (flag == "--no-vsync") {
      out.vsync = false;
    } else if (flag == "--autoplay") {
      out.autoplay = true;
    } else if (flag == "--verbose") {
      out.verbose = true;
    } else if (flag == "--debug") {
      out.debug = true;
    } else if (flag == "--data-dir") {
      if (!value(v))
        return false;
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
      out.dataDir = v;
    } else if (flag == "--frames") {
      std::uint64_t n = 0;
      if (!value(v))
        return false;
      // Zero is refused because main takes a frame count of 0 to mean a run without a limit.
      if (!ParseNumber(v, n) || n == 0) {
        error = "--frames takes a whole number above 0, not '" + v + "'";
        return false;
      }
      out.frames = n;
    } else if (flag == "--seed") {
      std::uint32_t n = 0;
      if (!value(v))
        return false;
      // The unsigned 32-bit type sets the range: -1 and 4294967296 both fail to parse.
      if (!ParseNumber(v, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
        return false;
      }
      out.seed = n;
    } else if (flag == "--screenshot") {
      if (!value(v))
        return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      out.screenshot = v;
    } else if (flag == "--build-set") {
      int id = 0;
      if (!value(v))
        return false;
      // Only the range is tested here; main looks the id up in the catalog once the engine has
      // started.
      if (!ParseNumber(v, id) || id < 0 || id > 99) {
        error = "--build-set takes a set id from 0 to 99, not '" + v + "'";
        return false;
      }
      out.buildSet = id;
    } else if (flag == "--script") {
      if (!value(v))
        return false;
      if (v.empty()) {
        error = "--script needs a file name";
        return false;
      }
      out.script = v;
    } else if (flag == "--clock") {
      if (!value(v))
        return false;
      DateTime when;
      std::optional<int> offset;
      std::string why;
      if (!Script::ParseClockTime(v, when, offset, why)) {
        error = "--clock " + why;
        return false;
      }
      out.clock = when;
      // Assigned even when empty, so a second --clock without an offset clears the first one's.
      out.clockOffsetMinutes = offset;
    } else if (flag == "--window") {
      if (!value(v))
        return false;
      // For "540x960" x is 3, giving "540" and "960". The text is split at the first x, so
      // "540x960x2" leaves "960x2", which ParseNumber refuses, as it does the empty half of
      // "540x".
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--window takes a size like 540x960 (64 to 8192 pixels a side), not '" + v + "'";
        return false;
      }
      out.windowWidth = w;
      out.windowHeight = h;
      out.windowGiven = true;
    } else {
      error = "unknown flag '" + flag + "'";
      return false;
    }
  }
  // Tested after the loop, so the order of the flags does not matter.
  if (out.screenshot && out.script) {
    error = "--screenshot does not go with --script; use the script's screenshot command";
    return false;
  }
  if (out.screenshot && out.headless) {
    error = "--screenshot needs a window; leave out --headless";
    return false;
  }
  return true;
}

bool DebugPanelWanted(const LaunchOptions& options, const char* environment) {
  // The null test must come first, as a std::string cannot be made from null. Other values, such
  // as "true", do not count.
  return options.debug || (environment && std::string(environment) == "1");
}

}  // namespace kavo

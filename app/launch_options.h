#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace kavo {

// What the command line asks of one run of the game.
struct LaunchOptions {
  std::optional<std::string> dataDir;
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::uint32_t> seed;
  std::optional<std::string> screenshot;
  std::optional<int> buildSet;
  std::optional<std::string> script;
  // --clock: the local time the game's clock starts at, and its offset when one was given
  // (else the time zone's rules apply).
  std::optional<DateTime> clock;
  std::optional<int> clockOffsetMinutes;
  int windowWidth = 540;
  int windowHeight = 960;
  // Whether --window gave the size (else the size the player last left the window at).
  bool windowGiven = false;
  bool vsync = true;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  // Information lines on the terminal too (warnings and errors always go there).
  bool verbose = false;
  // The developer's debug panel in both scenes (also KAVO_DEBUG=1).
  bool debug = false;
};

// Parses the flags; on a bad flag returns false with a one-line message.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error);
std::string LaunchUsage();
// Whether the debug panel is wanted: the flag, or the environment's KAVO_DEBUG set to 1
// (`environment` is its value, null when unset).
bool DebugPanelWanted(const LaunchOptions& options, const char* environment);

}  // namespace kavo

#include "launch_options.h"

#include <charconv>

namespace kavo {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

std::string LaunchUsage() {
  return "usage: kavo [--data-dir DIR] [--headless] [--frames N] [--seed N]\n"
         "  --data-dir DIR  persistent data folder (also KAVO_DATA_DIR)\n"
         "  --headless      run without a window at a fixed step\n"
         "  --frames N      stop after N frames\n"
         "  --seed N        seed of the random source\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--headless") {
      out.headless = true;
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
      if (!ParseNumber(v, n) || n == 0) {
        error = "--frames takes a whole number above 0, not '" + v + "'";
        return false;
      }
      out.frames = n;
    } else if (flag == "--seed") {
      std::uint32_t n = 0;
      if (!value(v))
        return false;
      if (!ParseNumber(v, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
        return false;
      }
      out.seed = n;
    } else {
      error = "unknown flag '" + flag + "'";
      return false;
    }
  }
  return true;
}

}  // namespace kavo

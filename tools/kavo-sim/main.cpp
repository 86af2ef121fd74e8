// kavo-sim: the game played headless by a simulated player.
//
//   kavo-sim --data-dir DIR --set ID [--seed N] [--max-seconds S] [--clock TIME]
//       builds one set (see set_mode.cpp)
//   kavo-sim --days N [--data-dir DIR] [--minutes M] [--seed S] [--clock-jumps]
//            [--kill-rate P] [--report DIR] [--clock TIME]
//       plays N days of the whole game, checking the profile after each (see soak_run.h)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/automation/script.h"
#include "platform/version.h"
#include "set_mode.h"
#include "soak_run.h"

namespace {

constexpr const char* kUsage =
    "usage: kavo-sim --data-dir DIR --set ID [--seed N] [--max-seconds S] [--clock TIME]\n"
    "       kavo-sim --days N [--data-dir DIR] [--minutes M] [--seed S] [--clock-jumps]\n"
    "                [--kill-rate P] [--report DIR] [--clock TIME]\n"
    "       kavo-sim --version | --help";

// Returns the exit status for bad arguments, so that main can report and leave in one statement.
int Usage(const std::string& message) {
  std::fprintf(stderr, "kavo-sim: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

// Accepts whatever strtod does, so "1e2" reads as 100. On failure `out` keeps its old value.
bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
  if (text.empty())
    return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // Text left after the number, as in "12x", is refused. The negated comparison also refuses
  // "nan".
  if (errno != 0 || *end != '\0' || !(v >= lo && v <= hi))
    return false;
  out = v;
  return true;
}

// Casting drops the fraction, so 2.5 becomes 2 and no longer matches. The value must fit a long
// long, which is why callers test the range first.
bool Whole(double v) {
  return static_cast<double>(static_cast<long long>(v)) == v;
}

}  // namespace

int main(int argc, char** argv) {
  bool days = false;
  // A first pass over the arguments picks the mode before any value is checked, so --days may
  // stand anywhere, and --help or --version answers even beside a bad flag.
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::printf("%s\n", kUsage);
      return 0;
    }
    if (flag == "--version") {
      std::printf("%s\n", kavo::Version::Line("kavo-sim").c_str());
      return 0;
    }
    days = days || flag == "--days";
  }
  // RunOneSet parses the whole command line again with its own flags; --set and --max-seconds are
  // unknown to the loop below.
  if (!days)
    return kavo::sim::RunOneSet(argc, argv);

  kavo::sim::SoakOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // This flag takes no value, so it is handled before the check for one; otherwise it would be
    // refused as the last argument.
    if (flag == "--clock-jumps") {
      options.clockJumps = true;
      continue;
    }
    if (i + 1 >= argc)
      return Usage("missing value after " + flag);
    // Stepping `i` here consumes the value, even one that starts with dashes. A repeated flag
    // overwrites the earlier setting.
    const std::string value = argv[++i];
    double v = 0;
    if (flag == "--days") {
      if (!ParseNumber(value, 1, 3650, v) || !Whole(v))
        return Usage("--days takes 1 to 3650");
      options.days = static_cast<int>(v);
    } else if (flag == "--data-dir") {
      options.dataDir = value;
    } else if (flag == "--minutes") {
      if (!ParseNumber(value, 0.5, 600, v))
        return Usage("--minutes takes 0.5 to 600");
      options.minutes = v;
    } else if (flag == "--seed") {
      // The upper limit is the largest 32-bit unsigned number, which a double holds exactly, so
      // the cast below cannot overflow.
      if (!ParseNumber(value, 0, 4294967295.0, v) || !Whole(v))
        return Usage("--seed takes a whole number");
      options.seed = static_cast<std::uint32_t>(v);
    } else if (flag == "--kill-rate") {
      if (!ParseNumber(value, 0, 1, v))
        return Usage("--kill-rate takes a chance from 0 to 1");
      options.killRate = v;
    } else if (flag == "--report") {
      options.reportDir = value;
    } else if (flag == "--clock") {
      kavo::DateTime when;
      std::string why;
      if (!kavo::Script::ParseClockTime(value, when, options.clockOffsetMinutes, why))
        return Usage("--clock " + why);
      options.clock = when;
    } else {
      return Usage("unknown flag " + flag);
    }
  }
  // Reached only when every argument was accepted, so a bad command line starts no soak.
  return kavo::sim::RunSoak(options);
}

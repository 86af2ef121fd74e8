#pragma once

// What a save costs beside the floor under any replace-the-file save: the same bytes written to
// a temporary file and renamed over the target, nothing more.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kavo {

using BenchClock = std::chrono::steady_clock;

inline double MicrosSince(BenchClock::time_point start) {
  return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

// Mean microseconds of writing `bytes` to a temporary file and renaming it over a target in
// `folder`.
inline double WriteAndRenameFloorMicros(const std::string& folder, const std::string& bytes) {
  const std::string target = folder + "/floor.bin";
  const std::string temp = target + ".tmp";
  constexpr int kRounds = 400;
  const BenchClock::time_point start = BenchClock::now();
  for (int i = 0; i < kRounds; ++i) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
  }
  return MicrosSince(start) / kRounds;
}

// The mean of the timed work, the floor, their ratio and the target, as counters.
inline void ReportAgainstFloor(benchmark::State& state, double totalMicros, double floorMicros,
                               double targetMicros) {
  const double mean =
      state.iterations() > 0 ? totalMicros / static_cast<double>(state.iterations()) : 0.0;
  state.counters["mean_us"] = mean;
  state.counters["floor_us"] = floorMicros;
  state.counters["ratio_to_floor"] = floorMicros > 0.0 ? mean / floorMicros : 0.0;
  state.counters["target_us"] = targetMicros;
}

}  // namespace kavo

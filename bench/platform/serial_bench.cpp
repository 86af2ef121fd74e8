// Save-file codecs: encoding and decoding a full profile, against the raw cost of producing the
// same number of bytes; and the per-brick progress record.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/serial/progress_record.h"
#include "profile/saving.h"

namespace {

// A full profile: 100 set flags and three quest-id lists of 20 ids each.
kavo::Saving FullProfile() {
  kavo::Saving s;
  s._Coins = 12345;
  s._Packs = 3;
  s._AutoBuildPieces = 25;
  // The list must be given a value before it is dereferenced below. Every second flag is then set,
  // 50 of the 100.
  s._UnlockedSetList = std::vector<bool>(100);
  for (int i = 0; i < 100; i += 2) {
    (*s._UnlockedSetList)[i] = true;
  }
  s._GamePassLevel = 12;
  s._LastVisitDate = "2024-05-01";
  s._LastClaimedRewardDate = "2024-04-30";
  s._LastQuestGenerationDate = "2024-05-01";
  // Each list likewise gets an empty vector before the pushes. The first two receive the same ids,
  // quest_0 to quest_19, and the unique list gets quest_100 to quest_119.
  for (auto* list :
       {&s._ActiveDailyQuestIds, &s._CompletedActiveQuestIds, &s._CompletedUniqueQuestIds}) {
    *list = std::vector<std::string>{};
    for (int i = 0; i < 20; ++i) {
      (*list)->push_back("quest_" +
                         std::to_string(list == &s._CompletedUniqueQuestIds ? 100 + i : i));
    }
  }
  s._GamePassExpNow = 40;
  return s;
}

// Gives the decode benchmark and both raw copies the same input, so their byte rates can be
// compared directly.
std::vector<std::uint8_t> Encoded() {
  std::vector<std::uint8_t> bytes;
  std::string error;
  FullProfile().Encode(bytes, error);
  return bytes;
}

// The profile is built before timing, and the output vector and error string are declared outside
// the loop, so building and freeing them is not counted in each iteration.
void BM_SavingEncode(benchmark::State& state) {
  const kavo::Saving s = FullProfile();
  std::vector<std::uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    s.Encode(bytes, error);
    benchmark::DoNotOptimize(bytes.data());
  }
  // The size is read after the loop, from the last encoding; the profile is const, so one size
  // stands for every iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SavingEncode);

// A new Saving is made in each iteration, so that no decode starts from the fields of the one
// before; its construction and destruction are timed too.
void BM_SavingDecode(benchmark::State& state) {
  const auto bytes = Encoded();
  std::string error;
  for (auto _ : state) {
    kavo::Saving s;
    benchmark::DoNotOptimize(kavo::Saving::Decode(bytes, s, error));
    benchmark::DoNotOptimize(s._Coins);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavingDecode);

// The floor: copying the same number of bytes into a fresh buffer, at once and byte by byte.
void BM_RawWriteCopy(benchmark::State& state) {
  const auto source = Encoded();
  for (auto _ : state) {
    // This allocates and zero-fills the buffer before the copy, so the floor includes both.
    std::vector<std::uint8_t> out(source.size());
    std::memcpy(out.data(), source.data(), source.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_RawWriteCopy);

void BM_RawWriteBytewise(benchmark::State& state) {
  const auto source = Encoded();
  for (auto _ : state) {
    // Nothing is reserved, so the time includes the reallocations as the vector grows, besides the
    // check on each push.
    std::vector<std::uint8_t> out;
    for (std::uint8_t b : source) {
      out.push_back(b);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_RawWriteBytewise);

void BM_ProgressToJson(benchmark::State& state) {
  kavo::serial::ProgressRecord r{"7", 12, 95, 0, 12, 20};
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.ToJson());
  }
}
BENCHMARK(BM_ProgressToJson);

// The text comes from ToJson once, before timing, so only parsing and the fresh record are
// measured.
void BM_ProgressFromJson(benchmark::State& state) {
  const std::string text = kavo::serial::ProgressRecord{"7", 12, 95, 0, 12, 20}.ToJson();
  std::string error;
  for (auto _ : state) {
    kavo::serial::ProgressRecord r;
    benchmark::DoNotOptimize(kavo::serial::ProgressRecord::FromJson(text, r, error));
  }
}
BENCHMARK(BM_ProgressFromJson);

}  // namespace

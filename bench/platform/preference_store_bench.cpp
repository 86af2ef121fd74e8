/*
 * Times saving a key-value store of 201 keys: 50 sets with three keys each, 45 quest counters, one
 * string and five settings. The store is reached through static calls, so it is opened on a fresh
 * temporary folder, filled before timing and closed before that folder is removed. No value
 * changes between iterations, so each one saves the same content.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace {

// One save of a store the size the game reaches: settings, quest counters, the copies of
// each set's progress and purchase flags, about 200 keys in all.
void BM_PreferenceStoreSave(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kavo-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so from here on `folder` holds the name of the
  // directory really made.
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  kavo::Log::SetEcho(false);
  kavo::PreferenceStore::Open(folder);
  for (int id = 0; id < 50; ++id) {
    std::string prefix = "KavoSet_" + std::to_string(id);
    kavo::PreferenceStore::SetInt(prefix + "_CurrentPieces", id * 7);
    kavo::PreferenceStore::SetFloat(prefix + "_CurrentTime", static_cast<float>(id) * 1.5f);
    kavo::PreferenceStore::SetFloat(prefix + "_BestTime", static_cast<float>(id) * 3.25f);
  }
  for (int i = 0; i < 45; ++i) {
    kavo::PreferenceStore::SetInt("quest_" + std::to_string(i), i);
  }
  kavo::PreferenceStore::SetString("LastWeeklySchedule", "2024-05-01T10:20:30.1234567Z");
  for (const char* key : {"TheFirstLaunch", "MusicVolume", "SoundVolume", "Theme", "Language"}) {
    kavo::PreferenceStore::SetInt(key, 1);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(kavo::PreferenceStore::Save());
  }
  kavo::PreferenceStore::Close();
  // With an error code, a failed removal does not throw out of the benchmark.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMicrosecond);

}  // namespace

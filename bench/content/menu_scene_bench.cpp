#include <benchmark/benchmark.h>

#include "bench_data_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "profile/event_saving_system.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/logo_appearance.h"
#include "shell/main_menu_manager.h"
#include "shell/options.h"
#include "shell/tab_group_manager.h"

namespace {

using namespace kavo;

constexpr std::size_t kSets = 30;

// The game's assets with a catalog of at least kSets sets: the real one when it is that large,
// otherwise the real sets repeated under new ids, in a temporary copy of the assets folder.
class BigCatalogAssets {
 public:
  BigCatalogAssets() {
    const std::filesystem::path real = ContentLoader::AssetsDir();
    nlohmann::json catalog;
    std::ifstream in(real / "sets/catalog.json");
    catalog = nlohmann::json::parse(in, nullptr, false);
    if (!catalog.is_object() || !catalog["sets"].is_array() || catalog["sets"].empty())
      return;
    if (catalog["sets"].size() >= kSets) {
      ok_ = true;
      return;
    }
    std::string folder =
        (std::filesystem::temp_directory_path() / "kavo-bench-assets-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
      return;
    path_ = folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(real, ec))
      if (entry.path().filename() != "sets")
        std::filesystem::create_directory_symlink(entry.path(), path_ / entry.path().filename(),
                                                  ec);
    std::filesystem::create_directory(path_ / "sets", ec);
    const nlohmann::json originals = catalog["sets"];
    nlohmann::json sets = nlohmann::json::array();
    for (std::size_t id = 0; id < kSets; ++id) {
      nlohmann::json set = originals[id % originals.size()];
      set["id"] = id;
      set["setName"] = set.value("setName", std::string("Set")) + " " + std::to_string(id);
      sets.push_back(set);
    }
    catalog["sets"] = sets;
    std::ofstream(path_ / "sets/catalog.json") << catalog.dump();
    ContentLoader::SetAssetsDirForTests(path_.string());
    ok_ = true;
  }
  ~BigCatalogAssets() {
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    ContentLoader::ResetCache();
    std::error_code ec;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ec);
  }
  BigCatalogAssets(const BigCatalogAssets&) = delete;
  BigCatalogAssets& operator=(const BigCatalogAssets&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

void ResetRun() {
  ContentLoader::ResetCache();
}

void RegisterScenes() {
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
}

// One frame of the menu once every tab has been opened, every set (30 or more) unlocked, the logo
// gone and the collection shown again (headless: no drawing).
void BM_MenuFrameEveryTabBuilt(benchmark::State& state) {
  BenchDataFolder folder;
  BigCatalogAssets assets;
  if (!folder.Ok() || !assets.Ok()) {
    state.SkipWithError("no temporary folder or no catalog");
    return;
  }
  ResetRun();
  {
    // The profile on disk before the game starts, written by a game of its own.
    Engine setup(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    SceneManager::Register(0, [] {});
    setup.Start(0);
    for (std::int32_t id = 0; id < EventSavingSystem::kSetCount; ++id)
      EventSavingSystem::SetSetUnlocked(id, true);
    EventSavingSystem::SaveAll();
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  RegisterScenes();
  engine.Start(0);
  engine.Run(300);  // the logo plays and removes itself
  auto group = GameObject::Find("TabGroup")->GetComponent<TabGroupManager>();
  for (const auto& tab : group->tabs) {
    group->ShowTab(tab.name);
    engine.Run(3);
  }
  group->ShowTab("Collection");
  engine.Run(3);
  for (auto _ : state)
    engine.RunFrame();
  state.counters["sets"] = static_cast<double>(ContentLoader::Sets().size());
  engine.Shutdown();
  ResetRun();
}
BENCHMARK(BM_MenuFrameEveryTabBuilt)->Unit(benchmark::kMicrosecond);

// From nothing to the first drawn menu frame: the content read, the persistent services and the
// scene built, the profile and the settings loaded (a later launch).
void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
  BenchDataFolder folder;
  BigCatalogAssets assets;
  if (!folder.Ok() || !assets.Ok()) {
    state.SkipWithError("no temporary folder or no catalog");
    return;
  }
  for (auto _ : state) {
    // Only the reset and the shutdown are kept off the clock; engine construction, scene
    // registration, the start and one frame are measured. The data folder is shared by all
    // iterations, while the content cache is emptied each time, so the catalog has to be read
    // again.
    state.PauseTiming();
    ResetRun();
    state.ResumeTiming();
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    RegisterScenes();
    engine.Start(0);
    engine.RunFrame();
    state.PauseTiming();
    engine.Shutdown();
    state.ResumeTiming();
  }
  ResetRun();
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The set-authoring tool's packer on sources of 2,000 and 20,000 voxels, and loading the whole
// content (catalog, every model made into templates) the way the game does at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "content/brick_packer.h"
#include "content/content_loader.h"
#include "content/voxel_source.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace {

using namespace kavo;

// A round, layered source like the models of the collection: a dome of about `voxels` cells in
// three colours, plate and brick layers taking turns.
std::string DomeSource(int voxels) {
  const int radius = static_cast<int>(std::cbrt(voxels * 3.0 / (2.0 * 3.14159)) + 0.5);
  const int size = 2 * radius + 1;
  std::string text = "name Dome\ncolor R Red\ncolor W White\ncolor B Blue\n";
  for (int layer = 0; layer < radius; ++layer) {
    text += layer % 2 ? "layer brick\n" : "layer plate\n";
    const double r = std::sqrt(std::max(0.0, double(radius * radius - layer * layer)));
    for (int z = 0; z < size; ++z) {
      std::string row;
      for (int x = 0; x < size; ++x) {
        const double d = std::hypot(x - radius, z - radius);
        row += d > r ? '.' : "RWB"[(x / 3 + z / 4 + layer) % 3];
      }
      text += row + "\n";
    }
  }
  return text;
}

void BM_KavoModelBuild(benchmark::State& state) {
  const std::string text = DomeSource(static_cast<int>(state.range(0)));
  VoxelSource probe;
  std::vector<std::string> errors;
  VoxelSource::Parse(text, probe, errors);
  std::size_t bricks = 0;
  for (auto _ : state) {
    VoxelSource source;
    std::vector<std::string> problems;
    VoxelSource::Parse(text, source, problems);
    const BrickPacker::Result result = BrickPacker::Pack(source);
    const std::string model = BrickPacker::ModelText(BrickPacker::ModelJson(source, result));
    bricks = result.bricks.size();
    benchmark::DoNotOptimize(model.data());
  }
  state.counters["voxels"] = probe.VoxelCount();
  state.counters["bricks"] = static_cast<double>(bricks);
}
BENCHMARK(BM_KavoModelBuild)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Start-up: the catalog and every set's model and box templates, from the files.
void BM_LoadWholeContent(benchmark::State& state) {
  BenchDataFolder folder;
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  std::size_t sets = 0, bricks = 0;
  for (auto _ : state) {
    // The last round's templates go at the end of a frame, as in the game, so that every round
    // loads into a world of the same size.
    state.PauseTiming();
    ContentLoader::ResetCache();
    engine.RunFrame();
    state.ResumeTiming();
    const auto& all = ContentLoader::Sets();
    sets = all.size();
    bricks = 0;
    for (const auto& set : all)
      bricks += static_cast<std::size_t>(set->totalPieces);
  }
  engine.Shutdown();
  ContentLoader::ResetCache();
  state.counters["sets"] = static_cast<double>(sets);
  state.counters["bricks"] = static_cast<double>(bricks);
}
BENCHMARK(BM_LoadWholeContent)->Unit(benchmark::kMillisecond);

}  // namespace

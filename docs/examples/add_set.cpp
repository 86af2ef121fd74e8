// How to add a set to the catalog: a small "Lantern" with its model, its box and its names.
//
// A set is a source, a model, a box picture and one catalog entry:
//
//   assets/sources/lantern.txt       the model as layers of coloured cells (docs/kavo-model.md)
//   kavo-model build assets/sources/lantern.txt -o assets/models/lantern.json
//                                    packs the cells into real pieces: the model file
//   scripts/make_images.py --only boxes
//                                    renders the finished model onto the box front,
//                                    assets/images/boxes/lantern.png
//   assets/sets/catalog.json         one entry with the next free id (ids count up from 0), the
//                                    names in six languages, the rewards, category and quality
//   kavo-content check               must print "no problems": CI runs it over assets/
//
// This program does the same on a copy of the game's assets, calling what the two tools call
// (the box picture is a copy of another set's, as rendering needs a window), and then loads
// the catalog as the game does to show that the new set has its model and its box.
//
//   example_add_set ASSETS_DIR       status 0 when every check holds

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/brick_set_array.h"
#include "content/brick_packer.h"
#include "content/content_checker.h"
#include "content/voxel_source.h"
#include "example_assets.h"

namespace {

using namespace kavo;
using kavo::examples::Expect;

// --- assets/sources/lantern.txt ----------------------------------------------------------------
// Layers from the bottom up; rows from the back to the front, columns from left to right.
const char* kLanternSource = R"(name Lantern
color D Dark Brown
color Y Yellow
color R Red
layer plate
DDDD
DDDD
DDDD
DDDD
layer brick
.YY.
YYYY
YYYY
.YY.
layer brick
.YY.
YRRY
YRRY
.YY.
layer plate
DDDD
DDDD
DDDD
DDDD
)";

// What kavo-model build does: parse, check the colours against the catalog, pack, write.
bool BuildModel(const std::string& sourceText, const std::string& modelPath) {
  VoxelSource source;
  std::vector<std::string> errors;
  VoxelSource::Parse(sourceText, source, errors);
  for (const auto& [letter, colour] : source.palette)
    if (!ContentLoader::Colors().count(colour))
      errors.push_back("the colour '" + colour + "' is not in the catalog");
  BrickPacker::Result result;
  if (errors.empty()) {
    result = BrickPacker::Pack(source);
    errors = result.errors;
  }
  for (const std::string& e : errors)
    std::printf("  lantern.txt:%s\n", e.c_str());
  if (!errors.empty())
    return false;
  std::fputs(BrickPacker::Summary(source, result).c_str(), stdout);
  return Files::WriteAllText(modelPath,
                             BrickPacker::ModelText(BrickPacker::ModelJson(source, result)));
}

// The catalog entry: the next id, the model and the box picture, the names in the interface's
// six languages (EN, RU, ES, PT, FR, DE), what completing the set gives.
nlohmann::json LanternEntry(int id) {
  return {{"id", id},
          {"setName", "Lantern"},
          {"model", "models/lantern.json"},
          {"boxColor", "Yellow"},
          {"boxArt", "images/boxes/lantern.png"},
          {"rewardPoints", 25},
          {"rewardPointsNext", 10},
          {"duplicateBoxCoinReward", 15},
          {"lvlExperience", 20},
          {"category", "Pop"},
          {"quality", "Common"},
          {"displayName", {"Lantern", "Фонарик", "Farolillo", "Lanterna", "Lanterne", "Laterne"}}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: example_add_set ASSETS_DIR\n");
    return 2;
  }
  examples::ScratchFolder scratch("kavo-example-set");
  const std::string assets = scratch.Sub("assets");
  std::filesystem::copy(argv[1], assets, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(scratch.Sub("data"));

  int id = -1;
  {
    examples::HeadlessGame game(assets, scratch.Sub("data"));
    Files::WriteAllText(assets + "/sources/lantern.txt", kLanternSource);
    Expect(BuildModel(kLanternSource, assets + "/models/lantern.json"),
           "the source packs into models/lantern.json");

    std::filesystem::copy_file(assets + "/images/boxes/cottage.png",
                               assets + "/images/boxes/lantern.png");
    nlohmann::json catalog;
    Expect(ContentLoader::ReadJson("sets/catalog.json", catalog) && catalog.contains("sets"),
           "the catalog reads");
    if (!catalog.contains("sets") || !catalog["sets"].is_array())
      return 1;
    id = static_cast<int>(catalog["sets"].size());
    catalog["sets"].push_back(LanternEntry(id));
    Files::WriteAllText(assets + "/sets/catalog.json", catalog.dump(1));
  }

  // kavo-content check ASSETS_DIR
  const auto problems = ContentChecker(assets).Check();
  for (const std::string& problem : problems)
    std::printf("  %s\n", problem.c_str());
  Expect(problems.empty(), "the content check accepts the copy with the lantern");

  // The game's catalog, read from the copy: the set is there with a model template of its
  // pieces (the order they are built in is on its BrickSetArray) and a closed box.
  {
    examples::HeadlessGame game(assets, scratch.Sub("data"));
    SceneManager::Register(0, [] {});
    game.engine().Start(0);
    ContentLoader::Sets();  // reads the catalog once per running world
    auto set = ContentLoader::SetById(id);
    Expect(set != nullptr, "the catalog has the lantern as set " + std::to_string(id));
    if (!set)
      return 1;
    Expect(set->displayName[1] == "Фонарик", "its Russian name is Фонарик");
    Expect(
        set->modelPrefab && set->totalPieces > 0 && set->modelPrefab->GetComponent<BrickSetArray>(),
        "its model has " + std::to_string(set->totalPieces) + " pieces to build");
    Expect(static_cast<bool>(set->boxPrefab), "it has a box to open");
  }
  return examples::failures == 0 ? 0 : 1;
}

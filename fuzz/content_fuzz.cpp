// Feeds arbitrary bytes to the game's content readers as one file of a copy of the assets
// folder: the content check reads the whole folder the way the game does, and the game's own
// loaders read the file's kind. Whatever the file holds, each reader ends with content or with
// problems listed, never with a crash, a hang or a sanitizer report.
//
// KAVO_FUZZ_KIND picks the file: "catalog", "model", "services", or "scene" and "tables", where
// the first byte of the input picks one of the folder's files of that kind.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_checker.h"
#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/engagement_tables.h"
#include "content/game_settings.h"
#include "fuzz_folder.h"
#include "platform/world.h"
#include "profile/reward_list.h"

#ifndef KAVO_FUZZ_KIND
#error "KAVO_FUZZ_KIND names the kind of content file to fuzz"
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKind = KAVO_FUZZ_KIND;

struct Assets {
  // The loaders keep what they read as templates of a world.
  kavo::World world;
  kavo::fuzz::FuzzFolder folder{std::string("content-") + KAVO_FUZZ_KIND};
  std::map<std::string, std::string> originals;  // data files, relative path -> text
  std::vector<std::string> candidates;           // the files this kind may replace

  Assets() {
    // Only the data files: pictures and sounds are checked as files, not read here. Two models
    // stand for all of them (the check reads every model, which would make each input slow);
    // the sets whose model is missing are reported and left out, as in the game.
    const fs::path source = KAVO_SOURCE_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json")
        continue;
      const std::string relative = fs::relative(entry.path(), source).generic_string();
      if (relative.rfind("models/", 0) == 0 && relative != "models/duck.json" &&
          relative != "models/castle.json")
        continue;
      std::string text;
      if (!kavo::Files::ReadAllText(entry.path().string(), text))
        std::abort();
      originals[relative] = text;
      Restore(relative);
      if (Fits(relative))
        candidates.push_back(relative);
    }
    if (candidates.empty())
      std::abort();
    // The folder's order is the file system's: sort so that the first byte of a corpus entry
    // picks the same file everywhere.
    std::sort(candidates.begin(), candidates.end());
    kavo::ContentLoader::SetAssetsDirForTests(folder.Path());
  }

  static bool Fits(const std::string& relative) {
    if (kKind == "catalog")
      return relative == "sets/catalog.json";
    if (kKind == "model")
      return relative == "models/duck.json";
    if (kKind == "services")
      return relative == "scenes/services.json";
    if (kKind == "scene")
      return relative.rfind("scenes/", 0) == 0 && relative != "scenes/services.json";
    return relative.rfind("tables/", 0) == 0 || relative == "settings.json";
  }

  void Restore(const std::string& relative) const {
    const std::string& text = originals.at(relative);
    folder.Put(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
};

void ReadWithGameLoaders(kavo::World& world) {
  kavo::ContentLoader::ResetCache();
  kavo::EconomyTables::ResetCache();
  kavo::GameSettings::ResetCache();
  // The templates of the last input go at the end of a frame, as in the game.
  world.EndOfFrame();
  if (kKind == "catalog" || kKind == "model") {
    for (const auto& set : kavo::ContentLoader::Sets())
      if (!set)
        std::abort();
  } else if (kKind == "tables") {
    kavo::RewardList packs, pass;
    kavo::EconomyTables::LoadPacks(packs);
    kavo::EconomyTables::LoadGamePass(pass);
    kavo::EconomyTables::Shop shop;
    kavo::EconomyTables::LoadShop(shop, 0);
    std::vector<kavo::PromoEntry> codes;
    kavo::EconomyTables::LoadPromoCodes(codes);
    kavo::EngagementTables::Quests();
    kavo::EngagementTables::CalendarWeeks();
    kavo::GameSettings::AdAppKey();
    kavo::GameSettings::SimulatedAds();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Assets assets;
  std::size_t pick = 0;
  if (assets.candidates.size() > 1 && size > 0) {
    pick = data[0] % assets.candidates.size();
    ++data;
    --size;
  }
  const std::string& file = assets.candidates[pick];
  kavo::Log::Clear();
  assets.folder.Put(file, data, size);
  kavo::ContentChecker(assets.folder.Path()).Check();
  ReadWithGameLoaders(assets.world);
  assets.Restore(file);
  return 0;
}
